// The run scene "gameplay" and the templates it shares with other scenes.
#pragma once

#include "platform/core/world.h"

namespace zintaro {

void registerGameplayScene(engine::World& world);

// The carried-run-state object; its copy is "No se destruye(Clone)".
const engine::Template& plantillaNoSeDestruye();
// The background-music object with the sound switch; its copy is "Musica de fondo(Clone)".
const engine::Template& plantillaMusicaDeFondo();
// The obstacles: a defender "Enem1" and a cone "Cono Prefab".
const engine::Template& plantillaEnem1();
const engine::Template& plantillaConoPrefab();

}  // namespace zintaro
