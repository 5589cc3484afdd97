// Muting the run scene's sound sources when the sound switch is off.
#include "run/sonido_fondo.h"

#include <array>

#include "common/object_names.h"

namespace zintaro {

// Finds the objects by name at the moment of the call and passes over a name that isn't found or
// an object without a source. It only switches sources off, so a second call brings nothing back.
void sonidoFondo::cambiaSonido() {
    static constexpr std::array<const char*, 5> kSilenced = {names::kMainCamera, names::kControladorInputs,
                                                             names::kControladorJuegoo, names::kControladorPersonajes,
                                                             names::kRunCues};
    for (const char* name : kSilenced)
        if (engine::GameObject* o = engine::scene::find(name))
            if (engine::AudioSource* source = o->get<engine::AudioSource>()) source->enabled = false;
}

void sonidoFondo::onCreate() {
    if (engine::AudioSource* music = object().get<engine::AudioSource>()) music->group = engine::SoundGroup::Music;
}

// The object outlives scene loads, so both flags carry over into the next scene.
void sonidoFondo::onStart() { engine::scene::keepAcrossLoads(object()); }

void sonidoFondo::onFrame() {
    // True in conSinSonido means the sound is on.
    if (unaVez && !conSinSonido && engine::scene::currentName() == "gameplay") {
        cambiaSonido();
        // Stops the lookups from running every frame; a later run scene is silenced only if unaVez
        // is true again.
        unaVez = false;
    }
}

void sonidoFondo::listFields(engine::Fields& f) const {
    f.add("conSinSonido", conSinSonido);
    f.add("unaVez", unaVez);
}

void sonidoFondo::listOperations(engine::Operations& ops) {
    ops.add("cambiaSonido", [this] { cambiaSonido(); });
}

}  // namespace zintaro
