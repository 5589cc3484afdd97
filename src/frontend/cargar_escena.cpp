// Loading the scene a back control leads to.
#include "frontend/cargar_escena.h"

namespace zintaro {

void CargarEscena::Cargar() { engine::scene::load(escena); }

void CargarEscena::listFields(engine::Fields& f) const { f.add("escena", escena); }

void CargarEscena::listOperations(engine::Operations& ops) { ops.add("Cargar", [this] { Cargar(); }); }

}  // namespace zintaro
