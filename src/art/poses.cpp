// The pose table of the game's runners and defenders: the flags the animation drivers set and never
// clear win over the state name, since the game's controllers have no transitions of their own.
#include "art/art.h"

namespace zintaro::art {

std::vector<engine::presentation::PoseRule> poses() {
    using Signal = engine::presentation::PoseRule::Signal;
    return {
        {"Caida", Signal::Flag, FallForward},
        {"CaidaEspaldas", Signal::Flag, FallBackward},
        {"Lamento", Signal::Flag, Lament},
        {"Win", Signal::Flag, Celebrate},
        {"Tirarse", Signal::Flag, SlideTackle},
        // The home screen's pair: flags of their own controller, keeping the ball up and passing it.
        {"Malabares", Signal::Flag, Juggle},
        {"Toque", Signal::Flag, Kick},
        {"Idle", Signal::Stopped, Idle},
        {"Pase", Signal::Amount, Pass},
        {"Patada", Signal::Amount, Pass},
        {"CorrerConBalon", Signal::Flag, RunWithBall},
    };
}

}  // namespace zintaro::art
