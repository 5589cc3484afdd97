// The home menu over a run played for show: it looks and sits as on the home screen, and a press on
// any of its buttons ends the show and is carried out on the home screen.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

// Builds the show's controller and the home menu over the run scene, and hides the run's own score
// and pause button under it.
void buildAttractOverlay(engine::World& w, ControladorJuego& game);

}  // namespace zintaro
