// One runner: its lane, its sideways glide and turn, and its fall on a collision with an obstacle.
#pragma once

#include <array>

#include "platform/engine.h"

namespace zintaro {

class Personaje : public engine::ComponentOf<Personaje> {
public:
    static constexpr const char* kTypeName = "Personaje";

    float velDesplazamiento = 0.0f;
    float velGiro = 0.0f;
    bool vivo = true;
    // The obstacle that brought this runner down (not a listed field: the run's state is the same).
    engine::Ref<engine::GameObject> derribadoPor;
    // The shared lane table itself, never a copy.
    const std::array<float, 3>* carriles = nullptr;
    float distanciaX = 0.0f;
    float sigDistancia = 0.0f;
    int carrilActual = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<Personaje> companero;  // "compañero"

    void InicializarComoIzq();
    void InicializarComoDer();
    void cambiarCarrilIzq();
    void cambiarCarrilDer();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onCollisionEnter(engine::GameObject& other) override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void colocarEnCarril(int carril);
    bool companeroVivo() const;
};

}  // namespace zintaro
