// Copying the chosen characters' models onto the runners and switching them to the run's animations.
#include "characters/personajes_en_juego.h"

#include <cassert>
#include <string>

#include "characters/animaciones_inicio.h"
#include "characters/personaje_data.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace zintaro {

bool PersonajesEnJuego::characterAvailable(int id) const { return PersonajeData(id).UnLocked(); }

namespace {
const engine::Vec3 kUnderRunner{0.0f, -0.5f, 0.0f};
}  // namespace

std::int32_t PersonajesEnJuego::storedRosterId(const char* key) const {
    const std::int32_t stored = engine::settings::getInt(key);
    if (stored >= 0 && static_cast<std::size_t>(stored) < _Personajes.size()) return stored;
    engine::log::warning(std::string("characters: stored ") + key + " " + std::to_string(stored) +
                         " is not in the roster; using 0");
    return 0;
}

void PersonajesEnJuego::onCreate() {
    // The two built-in characters are always in the list; a run scene without them is broken data.
    assert(!_Personajes.empty());
    _Indice_I = storedRosterId("selCharIdLeft");
    _Indice_D = storedRosterId("selCharIdRight");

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
