// The game's own screen of the online board, as the games service opens it: the component on the
// object "OnlineBoard" derives from this, so the services reach it without the front end's class.
#pragma once

namespace zintaro {

class BoardScreen {
public:
    virtual ~BoardScreen() = default;
    virtual void openBoard() = 0;
};

}  // namespace zintaro
