// The zintaro program: parses the command line and runs the game.
#include "app/game_main.h"

int main(int argc, char** argv) { return zintaro::app::gameMain(argc, argv); }
