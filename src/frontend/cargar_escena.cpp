// Loading the scene a back control leads to.
#include "frontend/cargar_escena.h"

namespace zintaro {

void CargarEscena::Cargar() { engine::scene::load(escena); }

void CargarEscena::onFrame() {
    if (conTeclaAtras && engine::input::keyDown(engine::input::Key::Escape)) Cargar();
}

void CargarEscena::listFields(engine::Fields& f) const {
    f.add("escena", escena);
    f.add("conTeclaAtras", conTeclaAtras);
}

void CargarEscena::listOperations(engine::Operations& ops) {
    ops.add("Cargar", [this] { Cargar(); });
}

}  // namespace zintaro
