// The run modes of this launch.
#include "replay/run_modes.h"

namespace zintaro {

RunModes& runModes() {
    static RunModes modes;
    return modes;
}

}  // namespace zintaro
