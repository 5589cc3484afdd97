// The online board's screen: two reads of the chosen board (its top, and about the player's entry),
// merged into rows; the player's own row marked; the entry above raced from its run's file.
#include "frontend/online_board.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "common/stored_keys.h"
#include "frontend/name_entry.h"
#include "localisation/i18n_dictionary.h"
#include "services/online/online_json.h"
#include "services/online/online_orders.h"
#include "services/online/online_session.h"
#include "services/online/online_status.h"

namespace zintaro {

namespace {

using json = nlohmann::json;
using engine::network::HttpResponse;

const engine::Color kOwnBand{0.98f, 0.78f, 0.12f, 0.9f};
const engine::Color kBand{1.0f, 1.0f, 1.0f, 0.06f};
const engine::Color kOwnText{0.1f, 0.1f, 0.12f, 1.0f};
const engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kTabOn{0.98f, 0.78f, 0.12f, 1.0f};
const engine::Color kTabOff{0.25f, 0.32f, 0.45f, 1.0f};

struct Entry {
    // Entries from the service have a rank of 1 or more; -1 marks the row of dots that showBoard
    // puts in.
    int rank = 0;
    std::string name;
    int metres = 0;
    // Names the run's file in the request made by CorrerArriba. 0 counts as no run, so such an
    // entry offers no race.
    std::int64_t run = 0;
};

// Narrows to int, which suits ranks, metres and sizes. Run numbers skip this helper and stay 64
// bits wide.
int integer(const json& doc, const char* key) { return static_cast<int>(online::jsonInteger(doc, key)); }

// Gives an empty list when "entries" is not an array, so a broken answer shows as a board without
// rows.
std::vector<Entry> entriesOf(const json& doc) {
    std::vector<Entry> out;
    const json& entries = online::jsonField(doc, "entries");
    if (!entries.is_array()) return out;
    for (const json& e : entries) {
        const Entry entry{integer(e, "rank"), online::jsonText(e, "name"), integer(e, "metres"),
                          online::jsonInteger(e, "run")};
        // Ranks of 0 or below are dropped, which also keeps -1 free for the dots.
        if (entry.rank > 0) out.push_back(entry);
    }
    return out;
}

// Replaces the first "{slot}" only and returns the text unchanged when there is none. A
// translation may therefore leave a number out, and calls can be nested, one for each slot.
std::string withNumber(std::string text, const char* slot, int value) {
    const std::string mark = std::string("{") + slot + "}";
    if (const std::size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), std::to_string(value));
    return text;
}

}  // namespace

// The English text stands in when the dictionary has no entry for the key.
std::string onlineText(const char* key, const char* english) {
    const auto text = I18NDictionary::Get(key);
    return text ? *text : std::string(english);
}

bool OnlineBoard::isOpen() const { return panel && panel->activeSelf(); }

// Either opens the board or hands over to the name entry, which calls show() itself once the name
// is settled or skipped.
void OnlineBoard::Abrir() {
    online::OnlineSession* session = online::OnlineSession::current();
    // The name is asked once, before the first board: only when the service holds none yet.
    const online::OnlineStatus* status = online::findOnlineStatus();
    // A missing status counts as unnamed, so the stored "asked" key is what keeps the question
    // from coming back.
    const bool named = status && !status->name.empty();
    if (session && !named && engine::settings::getInt(keys::kOnlineNameAsked) != 1 && nameEntry) {
        nameEntry->open(*this);
        return;
    }
    show();
}

void OnlineBoard::show() {
    if (!panel) return;
    panel->setActive(true);
    // Goes through the tab's own path, so each opening reads the board again, on the tab last
    // chosen.
    Pestana(tab);
}

void OnlineBoard::Cerrar() {
    // Makes the number held by board reads still on their way out of date, so their answers are
    // dropped instead of filling a closed panel.
    ++request_;
    loading = false;
    if (panel) panel->setActive(false);
}

void OnlineBoard::Pestana(int index) {
    // The index comes from outside and later indexes kBoards and tabs, so it is held to 0..2: -1
    // becomes 0 and 7 becomes 2.
    tab = std::clamp(index, 0, 2);
    for (int i = 0; i < 3; ++i)
        if (engine::Image* t = tabs[i].get()) t->color = i == tab ? kTabOn : kTabOff;
    fetch();
}

// Besides the labels, it forgets the player's row and the entry above, so neither the glow nor the
// race button can act on the previous board.
void OnlineBoard::clearRows() {
    for (Row& r : rows) {
        for (engine::Ref<engine::Label>* l : {&r.rank, &r.name, &r.metres})
            if (engine::Label* label = l->get()) label->text.clear();
        if (engine::Image* band = r.band.get()) band->object().setActive(false);
    }
    ownRow = -1;
    aboveRun = 0;
    aboveName.clear();
    aboveRank = 0;
    if (raceButton) raceButton->object().setActive(false);
    if (yourRank) yourRank->text.clear();
}

void OnlineBoard::showMessage(const std::string& text) {
    if (message) message->text = text;
}

void OnlineBoard::fetch() {
    // Done before the checks below, so a refusal message does not stand over rows from another
    // tab.
    clearRows();
    online::OnlineSession* session = online::OnlineSession::current();
    if (!session) {
        state = "offline";
        return showMessage(onlineText("boardNeedsServerText", "The online board needs the game's server"));
    }
    if (engine::settings::getInt(keys::kOnlineOff) == 1) {
        state = "off";
        return showMessage(onlineText("onlineSwitchedOffText", "Online is switched off in the settings"));
    }
    loading = true;
    state.clear();
    showMessage(onlineText("boardLoadingText", "Loading the board…"));
    // Each read takes a new number. If tab 0 asks as 4 and tab 1 then asks as 5, the answer to 4
    // finds request_ at 5 and is ignored, whichever arrives first.
    const int asked = ++request_;
    const std::string board = std::string("/v1/boards/") + kBoards[tab];
    // An answer can come after this component is gone. The callbacks test this before anything
    // else, because even reading request_ needs a live object.
    std::weak_ptr<int> alive = alive_;
    session->ask("GET", board + "?view=top&limit=" + std::to_string(kTopRows), "",
                 [this, alive, asked, session, board](const HttpResponse& top) {
                     if (alive.expired() || asked != request_) return;
                     if (top.status != 200) {
                         loading = false;
                         state = "offline";
                         return showMessage(onlineText("boardOfflineText", "The board cannot be reached now"));
                     }
                     // The second read is sent only after the first succeeds. If it fails the
                     // board is still shown, from the top alone, with an empty second body.
                     session->ask("GET", board + "?view=around&limit=" + std::to_string(kAroundRows), "",
                                  [this, alive, asked, topBody = top.body](const HttpResponse& around) {
                                      if (alive.expired() || asked != request_) return;
                                      loading = false;
                                      showBoard(topBody, around.status == 200 ? around.body : std::string());
                                  });
                 });
}

void OnlineBoard::showBoard(const std::string& topBody, const std::string& aroundBody) {
    // With exceptions switched off, a body that does not parse, such as the empty one after a
    // failed second read, gives a discarded value instead of throwing.
    const json top = json::parse(topBody, nullptr, false);
    const json around = json::parse(aroundBody, nullptr, false);
    state = "shown";
    boardSize = integer(top, "size");
    // 0 means that the player has no entry on this board; the tests below rely on it.
    ownRank = integer(online::jsonField(top, "me"), "rank");

    // The top, then (when they do not follow on) the entries about the player's, a row of dots between.
    std::vector<Entry> shown = entriesOf(top);
    const int lastTop = shown.empty() ? 0 : shown.back().rank;
    std::vector<Entry> about = entriesOf(around);
    // Removes entries the top already lists. With a top ending at 10 and 8 to 12 about the player,
    // 11 and 12 remain.
    std::erase_if(about, [lastTop](const Entry& e) { return e.rank <= lastTop; });
    // The dots appear only for a real gap: after a top ending at 10, 11 follows on directly, while
    // 40 gets a row of dots before it.
    if (!about.empty() && about.front().rank > lastTop + 1) shown.push_back({-1, "", 0, 0});
    shown.insert(shown.end(), about.begin(), about.end());
    // The scene has a fixed number of rows, so entries beyond them are cut from the end and the
    // loop below stays within `rows`.
    if (shown.size() > rows.size()) shown.resize(rows.size());

    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Entry& e = shown[i];
        Row& r = rows[i];
        // The row is matched by rank, not by name. The dots' -1 can never match, since ownRank
        // must be above 0.
        const bool own = ownRank > 0 && e.rank == ownRank;
        const bool dots = e.rank < 0;
        if (own) ownRow = static_cast<int>(i);
        if (engine::Label* l = r.rank.get()) {
            l->text = dots ? "…" : "#" + std::to_string(e.rank);
            l->color = own ? kOwnText : kText;
        }
        if (engine::Label* l = r.name.get()) {
            l->text = dots ? "" : e.name;
            l->color = own ? kOwnText : kText;
            l->bold = own;
        }
        if (engine::Label* l = r.metres.get()) {
            l->text = dots ? "" : std::to_string(e.metres) + " m";
            l->color = own ? kOwnText : kText;
        }
        if (engine::Image* band = r.band.get()) {
            band->object().setActive(!dots);
            band->color = own ? kOwnBand : kBand;
        }
        // Needs a rank of at least 2, as the leader has nobody above. At rank 12 the entry ranked
        // 11 is kept for the race button, provided it is among the rows shown.
        if (ownRank > 1 && e.rank == ownRank - 1) {
            aboveRun = e.run;
            aboveName = e.name;
            aboveRank = e.rank;
        }
    }

    if (shown.empty()) {
        showMessage(onlineText("boardEmptyText", "No runs on this board yet: finish a run to be the first"));
    } else if (ownRank == 0) {
        showMessage(onlineText("boardNotOnText", "Finish a run to get on the board"));
    } else {
        showMessage("");
    }
    if (yourRank && ownRank > 0) {
        const char* key = ownRank == 1 ? "boardFirstText" : "boardYourRankText";
        // The leader's English line has no {rank}, so the inner call leaves it alone and only
        // {size} is filled.
        yourRank->text = withNumber(withNumber(onlineText(key, ownRank == 1 ? "You lead the board ({size} players)"
                                                                            : "You are #{rank} of {size}"),
                                               "rank", ownRank),
                                    "size", boardSize);
    }
    if (raceButton && aboveRun != 0) {
        raceButton->object().setActive(true);
        if (raceText)
            raceText->text =
                withNumber(onlineText("raceAboveText", "Race #{rank}"), "rank", aboveRank) + " " + aboveName;
    }
}

// Fetches the run of the entry above and starts the gameplay scene against it. Without a session
// or a run to race, the press does nothing.
void OnlineBoard::CorrerArriba() {
    online::OnlineSession* session = online::OnlineSession::current();
    if (!session || aboveRun == 0) return;
    loading = true;
    showMessage(onlineText("boardLoadingText", "Loading the board…"));
    std::weak_ptr<int> alive = alive_;
    // Name and rank are copied because clearRows may empty the fields before the answer arrives.
    const std::string who = aboveName;
    const int rank = aboveRank;
    session->ask("GET", "/v1/runs/" + std::to_string(aboveRun) + "/file", "",
                 [this, alive, who, rank](const HttpResponse& r) {
                     if (alive.expired()) return;
                     loading = false;
                     if (r.status != 200) {
                         return showMessage(onlineText("boardOfflineText", "The board cannot be reached now"));
                     }
                     // Handed over before the scene is loaded, since this component's own copy of
                     // the answer does not outlast the callback.
                     online::setRacedRun({r.body, who, rank});
                     engine::log::info("online: racing the run of #" + std::to_string(rank) + " on the board");
                     engine::settings::setInt(keys::kAlreadyAddedMeters, 0);
                     engine::scene::load("gameplay");
                 });
}

// Pulses the band of the player's row. It does nothing while the panel is closed or the player has
// no row on show.
void OnlineBoard::onFrame() {
    if (!isOpen() || ownRow < 0 || ownRow >= static_cast<int>(rows.size())) return;
    engine::Image* band = rows[static_cast<std::size_t>(ownRow)].band.get();
    if (!band) return;
    if (engine::settings::getInt(keys::kReducedMotion) == 1) {
        band->color = kOwnBand;
        return;
    }
    // Uses unscaled time, so the glow does not depend on the game's time scale.
    glow_ += engine::time::unscaledDeltaTime();
    band->color = kOwnBand;
    // Alpha swings between 0.6 and 1.0, one full pulse taking about 2.5 seconds (2π / 2.5). With
    // reduced motion it stays at the band colour's own 0.9.
    band->color.a = 0.8f + 0.2f * std::sin(glow_ * 2.5f);
}

void OnlineBoard::listFields(engine::Fields& f) const {
    f.add("panel", panel);
    f.add("tab", tab);
    f.add("board", std::string(kBoards[tab]));
    f.add("open", isOpen());
    f.add("loading", loading);
    f.add("state", state);
    f.add("ownRank", ownRank);
    f.add("ownRow", ownRow);
    f.add("boardSize", boardSize);
    // Narrowed for this listing only; the request for the run's file uses the full value.
    f.add("aboveRun", static_cast<int>(aboveRun));
    f.add("aboveName", aboveName);
}

void OnlineBoard::listOperations(engine::Operations& ops) {
    ops.add("Abrir", [this] { Abrir(); });
    ops.add("Cerrar", [this] { Cerrar(); });
    ops.addWithInt("Pestana", [this](int i) { Pestana(i); });
    ops.add("CorrerArriba", [this] { CorrerArriba(); });
}

}  // namespace zintaro
