// The continue offer and the game-over screen of the scene "gameplay", laid out for the thumb.
#include "scenes/end_screens.h"

#include "art/icons.h"
#include "play/animator_controllers.h"
#include "run/controlador_juego.h"
#include "run/more_options.h"
#include "scenes/scene_ui.h"
#include "services/games_service_buttons.h"
#include "services/online/online_run_line.h"

namespace zintaro::end_screens {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using scene_ui::button;
using scene_ui::element;
using scene_ui::fullLayer;
using scene_ui::image;
using scene_ui::label;
using scene_ui::place;
using scene_ui::placeInPortrait;

constexpr Vec2 kTop(0.5f, 1.0f), kCentre(0.5f), kBottom(0.5f, 0.0f), kBottomLeft(0.0f, 0.0f), kBottomRight(1.0f, 0.0f),
    kTopLeft(0.0f, 1.0f), kTopRight(1.0f, 1.0f);

// The main action's place: the bottom right on a wide screen (the right thumb), the bottom across a tall one.
constexpr Vec2 kMainWide(412.0f, 116.0f), kMainTall(640.0f, 116.0f);
constexpr Vec2 kMainWideAt(-40.0f, 36.0f), kMainTallAt(0.0f, 36.0f);
// The corner of "More" and of the panel's "Close".
constexpr Vec2 kCornerWide(200.0f, 80.0f), kCornerTall(180.0f, 90.0f), kCornerAt(-24.0f, -24.0f);
// The row of icons over the main action.
constexpr Vec2 kIconWide(132.0f, 104.0f), kIconTall(128.0f, 116.0f);
constexpr float kIconGapWide = 8.0f, kIconGapTall = 6.0f, kRowGap = 16.0f;
constexpr int kIcons = 5, kIconsNearest = 3;

const Color kPlain(0.92f, 0.93f, 0.96f, 1.0f);
const Color kInk(0.1f, 0.13f, 0.2f, 1.0f);

engine::Label& fixedText(World& w, const char* key, GameObject& parent, const char* english, float fontSize,
                         Vec2 offset = {}) {
    return scene_ui::fixedText(w, key, parent, Vec2(0.5f), offset, english, fontSize);
}

void mainAction(engine::Button& b) {
    place(b, kBottomRight, kBottomRight, kMainWideAt);
    placeInPortrait(b, kBottom, kBottom, kMainTallAt, kMainTall);
}

void cornerButton(engine::Button& b) {
    place(b, kTopRight, kTopRight, kCornerAt);
    placeInPortrait(b, kTopRight, kTopRight, kCornerAt, kCornerTall);
}

// A labelled icon of the row: its picture in the upper part, its name under it.
engine::Button& iconButton(World& w, const char* name, GameObject& parent, int index, engine::Component& target,
                           const char* operation, const char* key, const char* english, art::Icon icon) {
    engine::Button& b = button(w, name, parent, kBottomRight, kIconWide, {}, target, operation, key, english, 20.0f,
                               std::nullopt, kPlain);
    // The caption sits at the bottom of the face, the icon over it.
    for (GameObject* child : b.object().children())
        if (engine::UIRect* r = child->get<engine::UIRect>()) {
            r->anchor = kBottom;
            r->size.y = 30.0f;
            child->setLocalPosition(engine::Vec3(0.0f, 20.0f, 0.0f));
        }
    GameObject& holder = element(w, "icono", b.object(), kTop, Vec2(art::kIconSide), Vec2(0.0f, -40.0f));
    art::drawIcon(w, holder, icon, kInk, kPlain);
    // Wide: right-aligned over the main action, clear of the fall in the middle of the picture: the
    // first three next to it, the last two over them.
    const bool lower = index < kIconsNearest;
    const int fromRight = lower ? kIconsNearest - 1 - index : kIcons - 1 - index;
    const float up = lower ? 0.0f : kIconWide.y + kIconGapWide;
    place(b, kBottomRight, kBottomRight,
          Vec2(kMainWideAt.x - static_cast<float>(fromRight) * (kIconWide.x + kIconGapWide),
               kMainWideAt.y + kMainWide.y + kRowGap + up));
    // Tall: centred across the screen over the main action.
    const float across = static_cast<float>(index - kIcons / 2) * (kIconTall.x + kIconGapTall);
    placeInPortrait(b, kBottom, kBottom, Vec2(across, kMainTallAt.y + kMainTall.y + kRowGap), kIconTall);
    return b;
}

MorePanel morePanel(World& w, GameObject& over, engine::Button& open, MoreOptions& options) {
    GameObject& layer = fullLayer(w, "panelMas", over);
    engine::FoldingPanel& panel = layer.add<engine::FoldingPanel>();
    engine::Image& dim = image(w, "fondoMas", layer, kCentre, Vec2(1280.0f, 720.0f), {}, Color(0.0f, 0.0f, 0.0f, 0.6f));
    dim.object().get<engine::UIRect>()->stretch = true;
    dim.cornerRadius = 0.0f;
    engine::Image& box = image(w, "cajaMas", layer, kCentre, Vec2(1000.0f, 470.0f), Vec2(0.0f, -30.0f),
                               Color(0.06f, 0.16f, 0.1f, 0.96f));
    box.cornerRadius = 24.0f;
    placeInPortrait(box, kCentre, kCentre, Vec2(0.0f, 0.0f), Vec2(680.0f, 700.0f));
    engine::Label& title = fixedText(w, "moreText", box.object(), "More", 44.0f, Vec2(0.0f, 190.0f));
    placeInPortrait(title, kCentre, kCentre, Vec2(0.0f, 295.0f));
    engine::Button& close = button(w, "botonCerrarMas", layer, kTopRight, kCornerWide, {}, options, "closePanel",
                                   "closeText", "Close", 28.0f, std::nullopt, kPlain);
    cornerButton(close);
    return {panel, box.object(), open, close};
}

}  // namespace

ContinueOffer continueOffer(World& w, GameObject& canvas, ControladorJuego& game) {
    GameObject& offer = fullLayer(w, "_Ver_video_Parent", canvas);
    offer.add<engine::Animator>().setController(controladores::menuVerVideo());
    // A clear layer over the screen that carries the panel and the way to decline, so that all of it
    // comes and goes with it.
    engine::Image& offerBack = image(w, "fondoRetry", offer, kCentre, Vec2(1280.0f, 720.0f), {}, Color(0.0f));
    offerBack.object().get<engine::UIRect>()->stretch = true;
    // At the top the question and the time left to answer it; the answers at the bottom.
    engine::Image& offerPanel =
        image(w, "panelRetry", offerBack.object(), kTop, Vec2(640.0f, 170.0f), {}, Color(0.08f, 0.2f, 0.12f, 0.92f));
    place(offerPanel, kTop, kTop, Vec2(0.0f, -110.0f));
    placeInPortrait(offerPanel, kTop, kTop, Vec2(0.0f, -110.0f), Vec2(660.0f, 190.0f));
    fixedText(w, "continueQuestion", offerPanel.object(), "Continue?", 56.0f, Vec2(0.0f, 30.0f));
    GameObject& barAnchor = element(w, "timeBar", offer, kTop, Vec2(520.0f, 22.0f), Vec2(-260.0f, -235.0f));
    barAnchor.get<engine::UIRect>()->pivot = Vec2(0.0f, 0.5f);  // shrinks toward its left end
    barAnchor.get<engine::UIRect>()->portrait =
        engine::UIRect::Placement{kTop, Vec2(520.0f, 26.0f), Vec2(0.0f, 0.5f), Vec2(-260.0f, -250.0f)};
    engine::Image& bar = barAnchor.add<engine::Image>();
    bar.color = Color(0.98f, 0.78f, 0.12f, 1.0f);
    bar.setScale(engine::Vec3(1.0f));

    engine::Button& retry = button(w, "botonRetry", offer, kBottomRight, kMainWide, {}, game, "continuar",
                                   "watchVideoText", "Watch a video", 34.0f);
    mainAction(retry);
    // Declining is as plain as accepting: the game-over screen comes at once, as when the bar runs out.
    // Wide: at the other thumb; tall: right over the video.
    engine::Button& noThanks = button(w, "botonNoGracias", offerBack.object(), kBottomLeft, Vec2(360.0f, 110.0f), {},
                                      game, "NoGracias", "noThanksText", "No thanks", 32.0f, std::nullopt, kPlain);
    place(noThanks, kBottomLeft, kBottomLeft, Vec2(24.0f, 36.0f));
    placeInPortrait(noThanks, kBottom, kBottom, Vec2(0.0f, kMainTallAt.y + kMainTall.y + kRowGap),
                    Vec2(kMainTall.x, 96.0f));
    return {offer, offerBack, retry, noThanks, bar};
}

void placeOfferWhatHappened(engine::Button& b) {
    place(b, kTopLeft, kTopLeft, Vec2(40.0f, -40.0f));
    placeInPortrait(b, kTop, kTop, Vec2(0.0f, -330.0f), Vec2(400.0f, 96.0f));
}

GameOverScreen gameOverScreen(World& w, GameObject& canvas, ControladorJuego& game,
                              BotonesServicioJuegos& gamesService) {
    GameObject& over = fullLayer(w, "_Game_over_Parent", canvas);
    over.add<engine::Animator>().setController(controladores::menuGameOver());
    engine::Image& title =
        image(w, "gameover", over, Vec2(0.5f, 0.88f), Vec2(560.0f, 110.0f), {}, Color(0.85f, 0.12f, 0.12f, 1.0f));
    placeInPortrait(title, kTop, kCentre, Vec2(0.0f, -180.0f), Vec2(560.0f, 90.0f));
    fixedText(w, "gameOverText", title.object(), "Game over", 64.0f);
    // The best and the distance side by side under the title.
    engine::Label& best =
        label(w, "recordActual", over, Vec2(0.5f, 0.7f), Vec2(-160.0f, 0.0f), "", 44.0f, Color(1.0f), 300.0f);
    placeInPortrait(best, kTop, kCentre, Vec2(-180.0f, -305.0f), Vec2(340.0f, 62.0f));
    fixedText(w, "bestText", best.object(), "Best", 30.0f, Vec2(0.0f, 46.0f));
    // A run past the best says so: a gold shine behind the words, which pop in and beat.
    engine::Label& newRecord = scene_ui::fixedText(w, "newRecordText", best.object(), Vec2(0.5f), Vec2(0.0f, -50.0f),
                                                   "New record!", 34.0f, Color(1.0f, 0.86f, 0.2f, 1.0f), 300.0f);
    engine::Image& shine = newRecord.object().add<engine::Image>();
    shine.color = Color(1.0f, 0.7f, 0.1f, 0.0f);
    shine.cornerRadius = 24.0f;
    newRecord.object().add<NewRecordCheer>().glow = shine;
    newRecord.object().setActive(false);
    engine::Label& finalShadow = label(w, "SombrapuntuacionFinal", over, Vec2(0.5f, 0.7f), Vec2(163.0f, -3.0f), "",
                                       64.0f, Color(0, 0, 0, 0.6f), 300.0f);
    placeInPortrait(finalShadow, kTop, kCentre, Vec2(183.0f, -308.0f), Vec2(340.0f, 90.0f));
    engine::Label& finalScore =
        label(w, "puntuacionFinal", over, Vec2(0.5f, 0.7f), Vec2(160.0f, 0.0f), "", 64.0f, Color(1.0f), 300.0f);
    placeInPortrait(finalScore, kTop, kCentre, Vec2(180.0f, -305.0f), Vec2(340.0f, 90.0f));
    fixedText(w, "distanceText", finalScore.object(), "Distance", 30.0f, Vec2(0.0f, 58.0f));
    // Online, what the service says of the run: checking it, its rank today, or why it was refused.
    engine::Label& onlineLine =
        label(w, "lineaEnLinea", over, Vec2(0.5f, 0.7f), Vec2(0.0f, -120.0f), "", 30.0f, Color(1.0f), 620.0f);
    placeInPortrait(onlineLine, kTop, kCentre, Vec2(0.0f, -440.0f), Vec2(660.0f, 44.0f));
    onlineLine.object().add<online::OnlineRunLine>().texto = &onlineLine;

    engine::Button& playAgain =
        button(w, "play", over, kBottomRight, kMainWide, {}, game, "juega", "playAgainText", "Play again", 44.0f);
    mainAction(playAgain);
    engine::Button& close = iconButton(w, "cerrar", over, 0, game, "salir", "homeText", "Home", art::Icon::Home);
    engine::Button& select =
        iconButton(w, "select", over, 1, game, "selector", "charactersText", "Characters", art::Icon::Characters);
    engine::Button& share =
        iconButton(w, "share", over, 2, game, "AnalyticsShare", "shareText", "Share", art::Icon::Share);
    engine::Button& ranking =
        iconButton(w, "ranking", over, 3, gamesService, "MostrarRanking", "rankingText", "Ranking", art::Icon::Ranking);
    engine::Button& achievements = iconButton(w, "logros", over, 4, gamesService, "mostrarLogros", "achievementsText",
                                              "Achievements", art::Icon::Achievements);

    // "More" before its panel, so that the open panel lies over it and its "Close" takes the corner.
    MoreOptions& options = over.add<MoreOptions>();
    engine::Button& openMore = button(w, "botonMas", over, kTopRight, kCornerWide, {}, options, "togglePanel",
                                      "moreText", "More", 28.0f, std::nullopt, kPlain);
    cornerButton(openMore);
    MorePanel more = morePanel(w, over, openMore, options);
    options.juego = game;
    options.boton = openMore.object();
    options.panel = more.panel;

    engine::Button& tutorial =
        moreButton(w, more, MoreSlot::Tutorial, "tuto", game, "tutorial", "tutorialText", "Tutorial");
    engine::Button& moreGames =
        moreButton(w, more, MoreSlot::MoreGames, "moregames", game, "ShowMoreGames", "moreGamesText", "More games");
    more.panel.close();
    return {over,     title,     best,    newRecord,    finalShadow, finalScore, playAgain, select,
            tutorial, moreGames, ranking, achievements, share,       close,      more};
}

engine::Button& moreButton(World& w, const MorePanel& more, MoreSlot slot, const char* name, engine::Component& target,
                           const char* operation, const char* key, const char* english) {
    const int i = static_cast<int>(slot);
    // Wide: three a row; tall: two.
    const Vec2 wideAt(static_cast<float>(i % 3 - 1) * 320.0f, 95.0f - static_cast<float>(i / 3) * 100.0f);
    const Vec2 tallAt(static_cast<float>(i % 2) * 330.0f - 165.0f, 190.0f - static_cast<float>(i / 2) * 130.0f);
    engine::Button& b =
        button(w, name, more.box, kCentre, Vec2(300.0f, 86.0f), wideAt, target, operation, key, english, 28.0f);
    placeInPortrait(b, kCentre, kCentre, tallAt, Vec2(310.0f, 110.0f));
    return b;
}

void placeMoreMessage(engine::Label& message) {
    place(message, kCentre, kCentre, Vec2(0.0f, -185.0f));
    placeInPortrait(message, kCentre, kCentre, Vec2(0.0f, -300.0f), Vec2(620.0f, 56.0f));
}

}  // namespace zintaro::end_screens
