// Copying the chosen characters' models onto the runners and switching them to the run's animations.
#include "characters/personajes_en_juego.h"

#include <cassert>
#include <string>

#include "characters/animaciones_inicio.h"
#include "characters/home_pair.h"
#include "characters/personaje_data.h"
#include "common/stored_keys.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/storage/settings.h"

namespace zintaro {

bool PersonajesEnJuego::characterAvailable(int id) const { return PersonajeData(id).UnLocked(); }

namespace {
const engine::Vec3 kUnderRunner{0.0f, -0.5f, 0.0f};
}  // namespace

void PersonajesEnJuego::storedPair() {
    const std::int32_t storedLeft = engine::settings::getInt(keys::kSelCharIdLeft);
    const std::int32_t storedRight = engine::settings::getInt(keys::kSelCharIdRight);
    // The pair the home screen showed, by the selector's own repairs: a fresh install, which has stored
    // none yet, runs the default pair. Nothing is stored here; the selector stores its choice.
    homePairIds(storedLeft, storedRight, static_cast<std::int32_t>(_Personajes.size()), _Indice_I, _Indice_D);
    if ((storedLeft != 0 || storedRight != 0) && (_Indice_I != storedLeft || _Indice_D != storedRight))
        engine::log::warning("characters: stored pair " + std::to_string(storedLeft) + " and " +
                             std::to_string(storedRight) + " is not a pair of the roster; running " +
                             std::to_string(_Indice_I) + " and " + std::to_string(_Indice_D));
}

void PersonajesEnJuego::onCreate() {
    // The two built-in characters are always in the list; a run scene without them is broken data.
    assert(!_Personajes.empty());
    storedPair();

    engine::World& world = engine::World::current();
    const engine::Template& left = _Personajes[static_cast<std::size_t>(_Indice_I)];
    const engine::Template& right = _Personajes[static_cast<std::size_t>(_Indice_D)];
    _Personaje_Izq = world.instantiate(left, left.position, left.rotation);
    _Personaje_Der = world.instantiate(right, right.position, right.rotation);

    _Personaje_Izq->setParent(_Jugador_Izq.get(), true);
    _Personaje_Der->setParent(_Jugador_Der.get(), true);

    _Personaje_Izq->get<engine::Animator>()->setController(_Animator_Controler);
    _Personaje_Der->get<engine::Animator>()->setController(_Animator_Controler);

    _Personaje_Izq->removeComponent<animacionesInicio>();
    _Personaje_Der->removeComponent<animacionesInicio>();

    _Personaje_Izq->setLocalPosition(kUnderRunner);
    _Personaje_Der->setLocalPosition(kUnderRunner);
}

void PersonajesEnJuego::listFields(engine::Fields& f) const {
    f.add("_Jugador_Izq", _Jugador_Izq);
    f.add("_Jugador_Der", _Jugador_Der);
    f.add("_Animator_Controler", _Animator_Controler ? _Animator_Controler->name.c_str() : nullptr);
    f.add("_Personajes", _Personajes);
    f.add("_Personaje_Izq", _Personaje_Izq);
    f.add("_Personaje_Der", _Personaje_Der);
    f.add("_Indice_I", _Indice_I);
    f.add("_Indice_D", _Indice_D);
}

}  // namespace zintaro
