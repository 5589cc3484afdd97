// The pose table of the game's runners and defenders: the flags the animation drivers set and never
// clear win over the state name, since the game's controllers have no transitions of their own.
#include "art/art.h"

namespace zintaro::art {

std::vector<engine::presentation::PoseRule> poses() {
    using engine::presentation::Pose;
    using Signal = engine::presentation::PoseRule::Signal;
    return {
        {"Caida", Signal::Flag, Pose::FallForward},
        {"CaidaEspaldas", Signal::Flag, Pose::FallBackward},
        {"Lamento", Signal::Flag, Pose::Lament},
        {"Win", Signal::Flag, Pose::Celebrate},
        {"Tirarse", Signal::Flag, Pose::SlideTackle},
        // The home screen's pair: flags of their own controller, keeping the ball up and passing it.
        {"Malabares", Signal::Flag, Pose::Juggle},
        {"Toque", Signal::Flag, Pose::Kick},
        {"Idle", Signal::Stopped, Pose::Idle},
        {"Pase", Signal::Amount, Pose::Pass},
        {"Patada", Signal::Amount, Pose::Pass},
        {"CorrerConBalon", Signal::Flag, Pose::RunWithBall},
    };
}

}  // namespace zintaro::art
