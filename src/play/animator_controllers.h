// The run's animation controllers: runners, ball, defenders, and the continue and game-over holders.
#pragma once

#include <memory>

#include "platform/animation/animation.h"

namespace zintaro::controladores {

using Controller = std::shared_ptr<const engine::AnimatorController>;

// Runners: "Correr" first; falls, lament and running with the ball.
const Controller& corredor();
// The ball: rolling at a runner's feet, or loose between them.
const Controller& pelota();
// Defenders: running, the slide tackle and the celebration.
const Controller& defensa();
// The continue offer's holder: hidden until "menuVer".
const Controller& menuVerVideo();
// The game-over screen's holder: hidden until "menuGameover".
const Controller& menuGameOver();

}  // namespace zintaro::controladores
