// Asking for the display name: the text field opened, its text shown as it grows, the name sent with
// PUT /v1/me/name, and the service's refusal told in the player's language.
#include "frontend/name_entry.h"

#include <nlohmann/json.hpp>

#include "common/stored_keys.h"
#include "frontend/online_board.h"
#include "services/online/online_json.h"
#include "services/online/online_session.h"

namespace zintaro {

namespace {
const engine::Color kTyped{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kPlaceholder{1.0f, 1.0f, 1.0f, 0.45f};

std::string refusalText(const std::string& why) {
    if (why == "taken") return onlineText("nameTakenText", "This name is taken: try another");
    if (why == "length") return onlineText("nameLengthText", "A name has 3 to 16 characters");
    if (why == "not_allowed") return onlineText("nameNotAllowedText", "This name is not allowed");
    if (why == "offline") return onlineText("boardOfflineText", "The board cannot be reached now");
    return onlineText("nameCharactersText", "Use letters, digits, single spaces and - _ .");
}
}  // namespace

std::string nameRefusal(int status, const std::string& reason, const std::string& error) {
    if (status == 409 || reason == "taken") return "taken";
    if (reason == "length" || reason == "not_allowed") return reason;
    if (!reason.empty()) return "characters";
    // A service of before the reasons: its words.
    if (error.find("3 to 16") != std::string::npos) return "length";
    if (error.find("not allowed") != std::string::npos) return "not_allowed";
    return "characters";
}

NameEntry::~NameEntry() {
    if (opened_) engine::text_input::end();
}

bool NameEntry::isOpen() const { return panel && panel->activeSelf(); }

void NameEntry::open(OnlineBoard& then) {
    board = then;
    if (!panel) return then.show();
    panel->setActive(true);
    outcome.clear();
    if (message) message->text.clear();
    engine::text_input::begin(onlineText("namePlaceholderText", "Your name"), kLongest);
    opened_ = true;
}

void NameEntry::Aceptar() {
    if (engine::text_input::typing()) engine::text_input::finish();
}

void NameEntry::Omitir() {
    engine::settings::setInt(keys::kOnlineNameAsked, 1);
    close(true);
}

void NameEntry::close(bool openBoard) {
    if (opened_) engine::text_input::end();
    opened_ = false;
    if (panel) panel->setActive(false);
    if (openBoard)
        if (OnlineBoard* b = board.get()) b->show();
}

void NameEntry::refuse(const std::string& why) {
    outcome = why;
    if (message) message->text = refusalText(why);
    // Typing goes on from the refused name, so that a small change is all it takes.
    const std::string kept = sent;
    engine::text_input::begin(onlineText("namePlaceholderText", "Your name"), kLongest);
    engine::text_input::replace(kept);
}

void NameEntry::send(const std::string& name) {
    sent = name;
    if (engine::text_input::characterCount(name) < kShortest) return refuse("length");
    online::OnlineSession* session = online::OnlineSession::current();
    if (!session) return refuse("offline");
    outcome = "sending";
    const nlohmann::json body = {{"name", name}};
    std::weak_ptr<int> alive = alive_;
    session->ask("PUT", "/v1/me/name", body.dump(), [this, alive](const engine::network::HttpResponse& r) {
        if (alive.expired()) return;
        if (r.status == 200) {
            outcome = "accepted";
            engine::settings::setInt(keys::kOnlineNameAsked, 1);
            engine::log::info("online: the display name is set");
            return close(true);
        }
        if (!r.answered() || r.status >= 500 || r.status == 429) return refuse("offline");
        const nlohmann::json doc = nlohmann::json::parse(r.body, nullptr, false);
        refuse(nameRefusal(r.status, online::jsonText(doc, "reason"), online::jsonText(doc, "error")));
    });
}

void NameEntry::onFrame() {
    if (!isOpen() || !opened_) return;
    // Keys that reach the game while the field is open (a pad, the script; a window's keyboard writes
    // into the field itself): Enter confirms, the back key gives up.
    if (engine::input::keyDown(engine::input::Key::Enter)) engine::text_input::finish();
    if (engine::input::keyDown(engine::input::Key::Escape)) engine::text_input::cancel();
    if (engine::Label* l = field.get()) {
        // While the name is on its way the field is closed and shows what was sent.
        const bool closed = engine::text_input::status() == engine::text_input::Status::Closed;
        const std::string& typed = closed ? sent : engine::text_input::text();
        const bool empty = typed.empty() && engine::text_input::typing();
        std::string shown = empty ? engine::text_input::placeholder() : typed;
        // A caret while typing.
        if (engine::text_input::typing() && !empty) shown += "_";
        if (l->text != shown) l->text = shown;
        l->color = empty ? kPlaceholder : kTyped;
    }
    if (engine::text_input::finished()) {
        const std::string name = engine::text_input::text();
        engine::text_input::end();
        send(name);
    } else if (engine::text_input::cancelled()) {
        Omitir();
    }
}

void NameEntry::listFields(engine::Fields& f) const {
    f.add("panel", panel);
    f.add("field", field);
    f.add("message", message);
    f.add("open", isOpen());
    f.add("outcome", outcome);
    f.add("typed", engine::text_input::text());
}

void NameEntry::listOperations(engine::Operations& ops) {
    ops.add("Aceptar", [this] { Aceptar(); });
    ops.add("Omitir", [this] { Omitir(); });
}

}  // namespace zintaro
