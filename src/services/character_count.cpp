// Counting characters for the achievements: the line-up loader's model list and fresh roster entries.
#include "services/character_count.h"

#include "characters/personaje_data.h"
#include "platform/engine.h"

namespace zintaro {

int lineUpLength() {
    engine::GameObject* holder = engine::scene::find("ControladorPersonajes");
    if (!holder) return 0;
    for (const auto& component : holder->components()) {
        if (component->isRemoved() || std::string_view(component->typeName()) != "PersonajesEnJuego") continue;
        // The loader lists `_Personajes` once, one entry per model, which is all the count needs.
        engine::Fields fields;
        component->listFields(fields);
        const auto it = fields.json().find("_Personajes");
        return it != fields.json().end() && it->is_array() ? static_cast<int>(it->size()) : 0;
    }
    return 0;
}

bool characterAvailable(int id) { return PersonajeData(id).UnLocked(); }

}  // namespace zintaro
