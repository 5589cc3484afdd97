// Placeholder until the runner lands.
#include "app/game_main.h"

namespace zintaro::app {
int gameMain(int, char**) { return 0; }
}
