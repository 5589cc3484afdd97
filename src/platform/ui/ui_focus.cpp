// The focus of the keys and pads: the buttons that can take it, moving it spatially and in reading order,
// pressing it, and its ring's showing.
#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/ui/text_input.h"

namespace engine::ui_focus {

namespace {

const WorldState::Registration<State> kFocusPart;

State& live() { return WorldState::current().part<State>(); }

void forget() {
    for (Ref<Button>& r : live().history) r = nullptr;
}

// The ring hides; the trace says so.
void hideRing() {
    State& s = live();
    if (s.ringShown && trace::enabled()) {
        trace::Event e("focus");
        e["hidden"] = true;
        trace::emit(e);
    }
    s.ringShown = false;
    s.traced = nullptr;
}

using input::Key;

Vec2 centreOf(const ui_layout::PixelRect& r) { return r.position + 0.5f * r.size; }

// The buttons a tap could press, back to front, into `found`.
void findCandidates(const ui_layout::Layout& layout, std::vector<Candidate>& found) {
    found.clear();
    for (const ui_layout::Element& e : layout.elements) {
        if (e.button.handle().slot == 0 || e.rect.size.x <= 0.0f || e.rect.size.y <= 0.0f) continue;
        Button* button = e.button.get();
        if (!button || !button->isLive() || !button->interactable || button->operation().empty()) continue;
        // Covered where a finger would go: a panel or another button lies in front of its middle.
        const Vec2 centre = centreOf(e.rect);
        if (ui_layout::buttonAt(layout, centre) != button) continue;
        found.push_back({button, centre, e.rect.size});
    }
}

const Candidate* find(const std::vector<Candidate>& all, const Button* button) {
    for (const Candidate& c : all)
        if (c.button == button) return &c;
    return nullptr;
}

// The largest button not over the play, else the largest of all; the first made of equals.
const Candidate* mainButton(const std::vector<Candidate>& all) {
    const Candidate* best = nullptr;
    for (const Candidate& c : all) {
        if (!best) {
            best = &c;
            continue;
        }
        const bool playBest = best->button->overPlay, playC = c.button->overPlay;
        if (playBest != playC) {
            if (playBest) best = &c;
            continue;
        }
        if (c.size.x * c.size.y > best->size.x * best->size.y) best = &c;
    }
    return best;
}

// The focus moves to a button of the same screen: it takes the focused one's place.
void moveTo(const Candidate& c) {
    State& s = live();
    s.history[0] = c.button;
    s.lastCentre = c.centre;
    s.lastSize = c.size;
}

// A panel opens over the screen: its button is put in front, the one under it kept for its closing.
void push(Button& button) {
    State& s = live();
    if (s.history[0].get() == &button) return;
    std::move_backward(s.history.begin(), s.history.end() - 1, s.history.end());
    s.history[0] = &button;
}

// The screen's focused button is gone: the ones after it come forward.
void dropFront(std::size_t count) {
    State& s = live();
    std::move(s.history.begin() + static_cast<std::ptrdiff_t>(count), s.history.end(), s.history.begin());
    for (std::size_t i = s.history.size() - count; i < s.history.size(); ++i) s.history[i] = nullptr;
}

// The button standing where the focused one stood, of its size: its twin shown in its place.
const Candidate* inItsPlace(const std::vector<Candidate>& all) {
    const State& s = live();
    for (const Candidate& c : all)
        if (glm::all(glm::lessThan(glm::abs(c.centre - s.lastCentre), Vec2(2.0f))) &&
            glm::all(glm::lessThan(glm::abs(c.size - s.lastSize), Vec2(2.0f))))
            return &c;
    return nullptr;
}

// The focused candidate: the focused button while it is there, else its twin in its place, else the
// latest remembered button still there, else the main one. A screen of nothing but buttons over the
// play hides the ring until Tab asks for it.
const Candidate* settle(const std::vector<Candidate>& all) {
    State& s = live();
    const Candidate* found = find(all, s.history[0].get());
    if (!found && s.history[0].handle().slot != 0) found = inItsPlace(all);
    for (std::size_t i = 1; !found && i < s.history.size(); ++i) {
        found = find(all, s.history[i].get());
        if (found) dropFront(i);
    }
    if (!found) {
        found = mainButton(all);
        if (found && found->button->overPlay) hideRing();
    }
    if (found) moveTo(*found);
    return found;
}

// The nearest button in a direction (screen pixels from the bottom-left): straight ahead counts less
// than off to the side, so the arrows move along rows and columns.
const Candidate* nearestToward(const std::vector<Candidate>& all, const Candidate& from, Vec2 direction) {
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (&c == &from || c.button->overPlay) continue;
        const Vec2 to = c.centre - from.centre;
        const float ahead = glm::dot(to, direction);
        if (ahead <= 1.0f) continue;
        const float aside = std::abs(to.x * direction.y - to.y * direction.x);
        const float score = ahead + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    return best;
}

// Reading order: rows from the top (buttons whose middles lie within half a height of a row's first
// share it), each row from the left.
std::vector<const Candidate*> readingOrder(const std::vector<Candidate>& all) {
    std::vector<const Candidate*> order;
    for (const Candidate& c : all) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Candidate* a, const Candidate* b) { return a->centre.y > b->centre.y; });
    for (std::size_t row = 0; row < order.size();) {
        std::size_t end = row + 1;
        while (end < order.size() && order[row]->centre.y - order[end]->centre.y < 0.5f * order[row]->size.y) ++end;
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(row),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Candidate* a, const Candidate* b) { return a->centre.x < b->centre.x; });
        row = end;
    }
    return order;
}

const Candidate* neighbourInOrder(const std::vector<Candidate>& all, const Candidate& from, int by) {
    const std::vector<const Candidate*> order = readingOrder(all);
    const auto at = std::find(order.begin(), order.end(), &from);
    const int count = static_cast<int>(order.size());
    const int index = static_cast<int>(at - order.begin());
    return order[static_cast<std::size_t>(((index + by) % count + count) % count)];
}

// The ring came to a button: shown on it, or moved to it.
void traceRing() {
    State& s = live();
    Button* at = s.history[0].get();
    if (!s.ringShown || !at || at == s.traced.get()) return;
    s.traced = at;
    if (!trace::enabled()) return;
    trace::Event e("focus");
    e["object"] = at->object().name();
    trace::emit(e);
}

bool anyTouchBegan() {
    for (int i = 0; i < input::touchCount(); ++i)
        if (input::touch(i).phase == input::TouchPhase::Began) return true;
    return false;
}

bool arrowDown(Vec2& direction) {
    const struct {
        Key key;
        Vec2 direction;
    } arrows[] = {
        {Key::Up, {0.0f, 1.0f}}, {Key::Down, {0.0f, -1.0f}}, {Key::Left, {-1.0f, 0.0f}}, {Key::Right, {1.0f, 0.0f}}};
    for (const auto& a : arrows) {
        if (input::keyDown(a.key)) {
            direction = a.direction;
            return true;
        }
    }
    return false;
}

bool anyNotOverPlay(const std::vector<Candidate>& all) {
    return std::any_of(all.begin(), all.end(), [](const Candidate& c) { return !c.button->overPlay; });
}

}  // namespace

void State::sceneLoading() {
    for (Ref<Button>& r : history) r = nullptr;
    traced = nullptr;
}

bool wantsLayout() {
    if (live().ringShown) return true;
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Tab, Key::BackTab, Key::Enter, Key::Space})
        if (input::keyDown(k)) return true;
    return false;
}

void frame(const World& world) {
    // While a text field is open, Enter, Space, the arrows and Tab are the field's.
    if (text_input::typing() || !wantsLayout()) return;
    State& s = live();
    const Vec2 screen(static_cast<float>(input::screenWidth()), static_cast<float>(input::screenHeight()));
    ui_layout::build(world, screen, s.layout, input::screenDensity());
    step(s.layout);
}

void step(const ui_layout::Layout& layout) {
    State& s = live();
    if (anyTouchBegan()) {
        pointerUsed();
        return;
    }
    findCandidates(layout, s.candidates);
    const std::vector<Candidate>& all = s.candidates;
    if (all.empty()) return;
    const Candidate* current = settle(all);
    traceRing();
    const bool arrowsOn = anyNotOverPlay(all);
    Vec2 direction(0.0f);
    const bool arrow = arrowDown(direction) && arrowsOn;
    const bool tab = input::keyDown(Key::Tab), backTab = input::keyDown(Key::BackTab);
    const bool press = (input::keyDown(Key::Enter) || input::keyDown(Key::Space)) && (arrowsOn || s.ringShown);
    if (!arrow && !tab && !backTab && !press) return;
    if (!s.ringShown) {
        // The first press only shows where the focus is.
        s.ringShown = true;
        traceRing();
        return;
    }
    const Candidate* next = current;
    if (arrow) {
        if (const Candidate* c = nearestToward(all, *current, direction)) next = c;
    } else if (tab || backTab) {
        next = neighbourInOrder(all, *current, tab ? 1 : -1);
    }
    if (next != current) moveTo(*next);
    traceRing();
    if (press && !arrow && !tab && !backTab) current->button->click();
}

Button* focused() { return live().history[0].get(); }
bool ringShown() { return live().ringShown; }
void focus(Button& button) {
    push(button);
    traceRing();
}

void pointerUsed() {
    hideRing();
    // The next key press starts again on the screen's main button.
    forget();
}

bool arrowsNavigate(const ui_layout::Layout& layout) {
    std::vector<Candidate>& found = live().candidates;
    findCandidates(layout, found);
    return anyNotOverPlay(found);
}

}  // namespace engine::ui_focus
