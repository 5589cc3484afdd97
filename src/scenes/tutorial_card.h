// The card before a beginner's tutorial: why it comes ("Let's practise passing first"), the run's
// distance, and a button to go on to it.
#pragma once

#include "platform/engine.h"
#include "run/controlador_juego.h"

namespace zintaro::run_parts {

void tutorialCard(engine::World& w, engine::GameObject& canvas, ControladorJuego& game);

}  // namespace zintaro::run_parts
