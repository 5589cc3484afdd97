// The run's line-up: dresses the left and the right runner as the two characters the player chose.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/character_roster.h"
#include "platform/animation/animation.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace zintaro {

// Sits on "ControladorPersonajes" in the run scene and acts once, when it is created, so that the
// runners find their character's animator before their first frame. Its model list is the roster
// as far as the run is concerned: N = _Personajes.size(); the games service counts characters through it.
class PersonajesEnJuego : public engine::ComponentOf<PersonajesEnJuego>, public CharacterRoster {
public:
    static constexpr const char* kTypeName = "PersonajesEnJuego";

    engine::Ref<engine::GameObject> _Jugador_Izq;
    engine::Ref<engine::GameObject> _Jugador_Der;
    std::shared_ptr<const engine::AnimatorController> _Animator_Controler;
    std::vector<engine::Template> _Personajes;
    engine::Ref<engine::GameObject> _Personaje_Izq;
    engine::Ref<engine::GameObject> _Personaje_Der;
    std::int32_t _Indice_I = 0;
    std::int32_t _Indice_D = 0;

    void onCreate() override;
    void listFields(engine::Fields& f) const override;

    int lineUpLength() const override { return static_cast<int>(_Personajes.size()); }
    bool characterAvailable(int id) const override;

private:
    // Sets the two indices to the stored pair as the home screen shows it (with a warning when the list
    // no longer has a stored id, as when it was shortened since the choice was stored).
    void storedPair();
};

}  // namespace zintaro
