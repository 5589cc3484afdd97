// Entry point of the game program, callable from tests.
#pragma once

namespace zintaro::app {
int gameMain(int argc, char** argv);
}
