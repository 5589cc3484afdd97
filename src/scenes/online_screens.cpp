// The online screens, built hidden over the scene: a dimmed backdrop that covers what is under it, a
// card, its texts and its buttons.
#include "scenes/online_screens.h"

#include "common/object_names.h"
#include "frontend/name_entry.h"
#include "frontend/online_board.h"
#include "frontend/online_notice.h"
#include "localisation/i18n.h"
#include "replay/ghost_run.h"
#include "scenes/scene_ui.h"
#include "services/online/online_session.h"

namespace zintaro::online_screens {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using namespace scene_ui;

// The backdrop lets the scene show through at 0.62 opacity, while the card below is fully opaque
// so that its texts stay readable over whatever is under it.
const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.62f};
const Color kCard{0.08f, 0.13f, 0.24f, 1.0f};
const Color kTitle{1.0f, 0.86f, 0.2f, 1.0f};
const Color kField{0.02f, 0.05f, 0.1f, 1.0f};
const Color kRefusal{1.0f, 0.55f, 0.45f, 1.0f};
const Color kQuiet{0.82f, 0.86f, 0.95f, 1.0f};
const Color kSecondary{0.72f, 0.76f, 0.84f, 1.0f};

// A layer over the whole screen whose backdrop takes every press, and the card in its middle.
GameObject& card(World& w, const char* name, GameObject& canvas, Vec2 size, GameObject*& layerOut) {
    GameObject& layer = fullLayer(w, name, canvas);
    // Made before the card's face, so it is drawn under it. The layer's name is the prefix:
    // "onlineBoardPanel" gives "onlineBoardPanelFondo" and "onlineBoardPanelTarjeta".
    engine::Image& backdrop = w.create(std::string(name) + "Fondo", &layer).add<engine::Image>();
    backdrop.object().add<engine::UIRect>().stretch = true;
    backdrop.color = kBackdrop;
    engine::Image& face = image(w, (std::string(name) + "Tarjeta").c_str(), layer, Vec2(0.5f), size, {}, kCard);
    face.cornerRadius = 28.0f;
    // Hiding the layer hides the backdrop and the card with everything later built on it, so
    // callers can fill the card without it showing.
    layer.setActive(false);
    // The caller needs both objects: the returned face is the parent for its texts and buttons,
    // and the layer is what its component keeps as `panel`.
    layerOut = &layer;
    return face.object();
}

void board(World& w, GameObject& canvas, NameEntry& nameEntry) {
    GameObject* layer = nullptr;
    GameObject& c = card(w, "onlineBoardPanel", canvas, Vec2(720.0f, 790.0f), layer);
    // Upright, a phone has room for a taller card.
    placeInPortrait(*c.get<engine::Image>(), Vec2(0.5f), Vec2(0.5f), {}, Vec2(780.0f, 1000.0f));
    // The component sits on its own object under the canvas, not inside the hidden layer, so it
    // stays active while the panel is not shown.
    OnlineBoard& b = w.create(names::kOnlineBoard, &canvas).add<OnlineBoard>();
    b.panel = *layer;
    b.nameEntry = nameEntry;
    // The two screens refer to each other, which is why the name entry has to be built first and
    // handed in here.
    nameEntry.board = b;

    fixedText(w, "boardTitleText", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -44.0f), "Online board", 42.0f, kTitle);
    const char* keys[] = {"boardAllText", "boardTodayText", "boardWeekText"};
    const char* english[] = {"All time", "Today", "This week"};
    for (int i = 0; i < 3; ++i) {
        // The tabs stand at x = -225, 0 and 225; at 210 wide they leave gaps of 15. The index is
        // also the value passed to "Pestana", so the order of `keys`, `english` and `b.tabs` must
        // stay the same.
        engine::Button& tab = button(w, (std::string("boardTab") + std::to_string(i)).c_str(), c, Vec2(0.5f, 1.0f),
                                     Vec2(210.0f, 70.0f), Vec2(-225.0f + 225.0f * static_cast<float>(i), -124.0f), b,
                                     "Pestana", keys[i], english[i], 26.0f, i);
        b.tabs[i] = *tab.object().get<engine::Image>();
    }
    for (int i = 0; i < OnlineBoard::kRows; ++i) {
        // Rows go down in steps of 40 from -202, so row 2 is at -282; bands 36 high leave 4
        // between neighbours.
        const float y = -202.0f - 40.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        engine::Image& band = image(w, ("boardBand" + n).c_str(), c, Vec2(0.5f, 1.0f), Vec2(640.0f, 36.0f),
                                    Vec2(0.0f, y), Color(1.0f, 1.0f, 1.0f, 0.06f));
        band.cornerRadius = 10.0f;
        // The texts of a row are children of the card, not of the band, so switching the band on
        // or off leaves them as they are.
        band.object().setActive(false);
        OnlineBoard::Row row;
        row.band = band;
        // The three columns share the 640 band without touching: rank spans -305 to -195, name
        // -190 to 170 and metres 175 to 315. Widening one means moving its neighbours.
        row.rank =
            label(w, ("boardRank" + n).c_str(), c, Vec2(0.5f, 1.0f), Vec2(-250.0f, y), "", 24.0f, Color(1.0f), 110.0f);
        row.rank->align = engine::Label::Align::Left;
        row.name =
            label(w, ("boardName" + n).c_str(), c, Vec2(0.5f, 1.0f), Vec2(-10.0f, y), "", 24.0f, Color(1.0f), 360.0f);
        row.name->align = engine::Label::Align::Left;
        row.metres =
            label(w, ("boardMetres" + n).c_str(), c, Vec2(0.5f, 1.0f), Vec2(245.0f, y), "", 24.0f, Color(1.0f), 140.0f);
        row.metres->align = engine::Label::Align::Right;
        // Pushed in drawing order, so `rows[i]` is the i-th line from the top.
        b.rows.push_back(row);
    }
    // The message and the player's rank below take the same spot, 135 above the card's bottom
    // edge; both start empty, and text in both at once would overlap.
    b.message = label(w, "boardMessage", c, Vec2(0.5f, 0.0f), Vec2(0.0f, 135.0f), "", 26.0f, kQuiet, 640.0f);
    b.message->object().get<engine::UIRect>()->size.y = 70.0f;
    b.yourRank = label(w, "boardYourRank", c, Vec2(0.5f, 0.0f), Vec2(0.0f, 135.0f), "", 28.0f, kTitle, 640.0f);
    b.raceButton = button(w, "boardRaceButton", c, Vec2(0.5f, 0.0f), Vec2(360.0f, 76.0f), Vec2(-150.0f, 62.0f), b,
                          "CorrerArriba", "raceAboveText", "Race the one above", 24.0f);
    // The caption names the entry raced: the board sets it once it knows the entry.
    if (engine::Label* caption = b.raceButton->object().getInChildren<engine::Label>()) {
        // The translation component would otherwise compete with the board for this caption's
        // text.
        caption->object().removeComponent<I18N>();
        b.raceText = *caption;
    }
    b.raceButton->object().setActive(false);
    button(w, "boardCloseButton", c, Vec2(0.5f, 0.0f), Vec2(220.0f, 76.0f), Vec2(200.0f, 62.0f), b, "Cerrar",
           "boardCloseText", "Close", 28.0f);
}

// Builds the name card and returns its component, which the board needs for the link between the
// two.
NameEntry& nameEntry(World& w, GameObject& canvas) {
    GameObject* layer = nullptr;
    GameObject& c = card(w, "nameEntryPanel", canvas, Vec2(660.0f, 440.0f), layer);
    // Upright, in the upper part of the screen: a phone's keyboard comes up over the lower.
    placeInPortrait(*c.get<engine::Image>(), Vec2(0.5f, 0.7f), Vec2(0.5f), {});
    NameEntry& n = w.create("NameEntry", &canvas).add<NameEntry>();
    n.panel = *layer;
    fixedText(w, "nameTitleText", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -55.0f), "Your name on the board", 38.0f, kTitle);
    fixedText(w, "nameHintText", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -105.0f),
              "3 to 16 letters or digits; other players see it", 22.0f, kSecondary);
    // The box comes before the label at the same offset, so the typed name is drawn over it; 500
    // of text in a 540 box leaves 20 at each side.
    image(w, "nameFieldBox", c, Vec2(0.5f, 1.0f), Vec2(540.0f, 84.0f), Vec2(0.0f, -185.0f), kField).cornerRadius =
        14.0f;
    n.field = label(w, "nameField", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -185.0f), "", 40.0f, Color(1.0f), 500.0f);
    n.message = label(w, "nameMessage", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -262.0f), "", 24.0f, kRefusal, 600.0f);
    // The `std::nullopt` fills the place where the tabs pass their index: "Omitir" gets no value,
    // and the greyer face colour can follow.
    button(w, "nameSkipButton", c, Vec2(0.5f, 0.0f), Vec2(240.0f, 76.0f), Vec2(-140.0f, 62.0f), n, "Omitir",
           "nameSkipText", "Not now", 28.0f, std::nullopt, Color(0.62f, 0.66f, 0.74f, 1.0f));
    button(w, "nameSaveButton", c, Vec2(0.5f, 0.0f), Vec2(240.0f, 76.0f), Vec2(140.0f, 62.0f), n, "Aceptar",
           "nameSaveText", "Save", 30.0f);
    return n;
}

// The card offers just two ways on, "Apagar" and "Continuar"; its backdrop keeps presses from
// reaching the scene meanwhile.
void notice(World& w, GameObject& canvas) {
    GameObject* layer = nullptr;
    GameObject& c = card(w, "onlineNoticePanel", canvas, Vec2(680.0f, 560.0f), layer);
    OnlineNotice& n = w.create("OnlineNotice", &canvas).add<OnlineNotice>();
    n.panel = *layer;
    fixedText(w, "noticeTitleText", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f), "Playing online", 42.0f, kTitle);
    engine::Label& body =
        fixedText(w, "noticeBodyText", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -215.0f),
                  "To rank your runs on the shared board, the game sends the game's server your finished runs, the "
                  "display name you choose, and daily totals of game events. Nothing personal: no e-mail, no contacts, "
                  "no location.",
                  27.0f, kQuiet, 600.0f);
    // The taller box makes room for the wrapped paragraph: centred at -215, it runs from -100 to
    // -330, below the title and clear of the buttons, whose top is at -450.
    body.object().get<engine::UIRect>()->size.y = 230.0f;
    body.bold = false;
    button(w, "noticeOffButton", c, Vec2(0.5f, 0.0f), Vec2(280.0f, 80.0f), Vec2(-155.0f, 70.0f), n, "Apagar",
           "noticeOffText", "Switch Online off", 24.0f, std::nullopt, Color(0.62f, 0.66f, 0.74f, 1.0f));
    button(w, "noticeContinueButton", c, Vec2(0.5f, 0.0f), Vec2(280.0f, 80.0f), Vec2(155.0f, 70.0f), n, "Continuar",
           "noticeContinueText", "Go on", 32.0f);
}

}  // namespace

// Returns the label for the ghost race, or null when there is no online session, so a caller must
// check before using it.
engine::Label* build(World& w) {
    // Offline the scene carries none of it: the board is then the local games service's own screen.
    if (!online::OnlineSession::current()) return nullptr;
    GameObject& c = canvas(w, "OnlineCanvas");
    // The sign-in badge's canvas has order 100 and so lies over these screens.
    c.get<engine::Canvas>()->sortOrder = 50;
    // Only shown: like the ghost, left out of a recorded run's checks (the board and the note are the
    // player's, not the run's).
    c.setTag(GhostRun::kTag);
    NameEntry& n = nameEntry(w, c);
    board(w, c, n);
    // Under the distance, while a board entry's ghost is raced.
    engine::Label& racing =
        label(w, "ghostRaceLabel", c, Vec2(0.5f, 1.0f), Vec2(0.0f, -205.0f), "", 26.0f, kTitle, 640.0f);
    // Made last on this canvas, so the notice is drawn over the other screens and the race label.
    notice(w, c);
    // The label belongs to the world's object, not to this function, so the pointer holds as long
    // as the scene keeps that object.
    return &racing;
}

}  // namespace zintaro::online_screens
