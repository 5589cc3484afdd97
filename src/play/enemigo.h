// One obstacle: approaches the runners along its lane, slides in at its level's volume, returns to the pool.
#pragma once

#include <optional>

#include "platform/engine.h"

namespace zintaro {

class Enemigo : public engine::ComponentOf<Enemigo> {
public:
    static constexpr const char* kTypeName = "Enemigo";

    float distSeguridad = 0.0f;
    float velocidad = 0.0f;
    bool yaFrenado = false;
    engine::Ref<engine::GameObject> controlaEnemigos;
    engine::Vec3 moverA{0.0f};
    // The point a look-ahead ray hit; no rule casts that ray, so it stays empty.
    std::optional<engine::Vec3> deteccion;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> controlador;
    int _Tirarse_valor = 0;

    void onStart() override;
    void onFixedStep() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void listFields(engine::Fields& f) const override;
};

// The pace level each slide volume belongs to, in the order the volumes are tested.
struct VolumenDeslizamiento {
    const char* tag;
    float nivel;
};
inline constexpr VolumenDeslizamiento kVolumenesDeslizamiento[] = {
    {"tirarse", 2.0f},  {"tirarse2", 3.0f},  {"tirarse3", 4.0f},
    {"tirarse4", 4.5f}, {"tirarse5", 4.75f}, {"tirarse6", 5.0f},
};

}  // namespace zintaro
