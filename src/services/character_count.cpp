// Counting characters for the achievements: the run's line-up list and fresh roster entries.
#include "services/character_count.h"

#include "characters/personaje_data.h"
#include "characters/personajes_en_juego.h"
#include "platform/engine.h"

namespace zintaro {

int lineUpLength() {
    engine::GameObject* holder = engine::scene::find("ControladorPersonajes");
    const PersonajesEnJuego* lineUp = holder ? holder->get<PersonajesEnJuego>() : nullptr;
    return lineUp ? static_cast<int>(lineUp->_Personajes.size()) : 0;
}

bool characterAvailable(int id) { return PersonajeData(id).UnLocked(); }

}  // namespace zintaro
