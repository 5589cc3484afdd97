// The end of a run on screen: the continue offer and the game-over screen, each with its one clear
// action large at the bottom, where the thumb is, on a wide screen and on a tall one alike.
//
// Game over: "Play again" at the bottom; above it a row of labelled icons (home, characters, share,
// ranking, achievements); everything else in the "More" panel that the "More" button at the top right
// opens and closes. The offer: its two choices at the bottom, the panel with its countdown at the top.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;
class BotonesServicioJuegos;

namespace end_screens {

struct ContinueOffer {
    engine::GameObject& offer;
    engine::Image& back;
    engine::Button& retry;
    engine::Button& noThanks;
    engine::Image& bar;
};

// The "More" panel: open while its object is active; `box` holds its buttons.
struct MorePanel {
    engine::FoldingPanel& panel;
    engine::GameObject& box;
    engine::Button& open;   // "More", on the game-over screen
    engine::Button& close;  // on the panel, where "More" is
};

struct GameOverScreen {
    engine::GameObject& over;
    engine::Image& title;
    engine::Label& best;
    engine::Label& newRecord;
    engine::Label& finalShadow;
    engine::Label& finalScore;
    engine::Button& playAgain;
    engine::Button& select;
    engine::Button& tutorial;
    engine::Button& moreGames;
    engine::Button& ranking;
    engine::Button& achievements;
    engine::Button& share;
    engine::Button& close;
    MorePanel more;
};

ContinueOffer continueOffer(engine::World& w, engine::GameObject& canvas, ControladorJuego& game);
GameOverScreen gameOverScreen(engine::World& w, engine::GameObject& canvas, ControladorJuego& game,
                              BotonesServicioJuegos& gamesService);

// The places in the "More" panel's grid, in reading order.
enum class MoreSlot { CopyRun, PasteRun, Ghost, Watch, WhatHappened, Tutorial, MoreGames };
// A button of the "More" panel, in its place (made under the panel's box).
engine::Button& moreButton(engine::World& w, const MorePanel& more, MoreSlot slot, const char* name,
                           engine::Component& target, const char* operation, const char* key, const char* english);
// The line that says what a sharing button did, under the panel's grid.
void placeMoreMessage(engine::Label& message);
// "What happened?" on the offer, under its panel.
void placeOfferWhatHappened(engine::Button& button);

}  // namespace end_screens
}  // namespace zintaro
