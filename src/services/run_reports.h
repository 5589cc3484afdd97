// What the run's game-over screen tells the games service: distance, total, characters and the score.
#pragma once

namespace zintaro {

// For the run controller's Retry(): reports the distance and total-distance achievements, the
// character achievements and submits `metres` to the leaderboard, through the surviving games-service
// component. Does nothing when there is none (a run started straight into "gameplay").
void reportRunToGamesService(int metres, int totalMetres);

}  // namespace zintaro
