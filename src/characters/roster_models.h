// The character models, index = roster id, shared by the selector's previews and the run's line-up.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/core/world.h"
#include "platform/render/render.h"

namespace zintaro {

// One template per roster id: its length is the roster's size N. Ids 0 and 1 are the built-in
// characters; every id from 2 to N - 1 has its data file "XMLDatosPersonajes/Character_<id>".
// Each root carries an Animator (playing the menu idle controller until the run replaces it),
// the `animacionesInicio` picker and a Figure dressed as that character.
const std::vector<engine::Template>& characterModels();

// Dresses a figure as the character of that roster id (clamped to the roster), without making a model.
void dressAs(std::size_t rosterId, engine::Figure& figure);

// The controller a model plays in the menus: one idle state and the parameter "NumeroRamdom"
// that `animacionesInicio` sets (0 to 3, one idle animation each).
std::shared_ptr<const engine::AnimatorController> menuIdleController();

}  // namespace zintaro
