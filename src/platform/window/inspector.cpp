// The inspector's choice of object and the text it shows for it, apart from drawing, so that both
// can be checked without a window.
#include "platform/window/inspector.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

namespace inspector {

namespace {

// Turns the live object tree into a flat order to step through, and the selected object into lines
// of text cut to a width. A key press rebuilds that order from the world before the selection
// moves, so the raw pointers in it are not relied on from one press to the next. The selection is
// held both as an object and as an index: the object is looked up first, and the index serves when
// it is gone.
bool continuesCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Depth first, a parent before its children. A destroyed child is skipped together with everything
// below it.
void addTree(GameObject* object, std::vector<GameObject*>& order) {
    order.push_back(object);
    for (GameObject* child : object->children())
        if (!child->isDestroyed()) addTree(child, order);
}

// Reuses the lines of the previous call, so their strings keep their storage. Growing the vector
// can move its elements: a returned reference holds only until the next call.
Line& nextLine(std::vector<Line>& lines, std::size_t& used, Line::Kind kind) {
    if (used == lines.size()) lines.emplace_back();
    Line& line = lines[used++];
    line.kind = kind;
    line.text.clear();
    return line;
}

}  // namespace

// Counts code points, not bytes, so a cut never splits a UTF-8 sequence. With maxChars 4, "abcdef"
// has keepBytes 3 at 'd' and is cut at 'e' to "abc…", four characters again; text that fits is
// left alone, and 0 empties it.
void fitToLine(std::string& text, std::size_t maxChars) {
    std::size_t chars = 0, keepBytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuesCodePoint(text[i])) continue;
        ++chars;
        // The bytes of the first maxChars - 1 characters stay when the text is cut.
        if (chars == maxChars) keepBytes = i;
        if (chars > maxChars) {
            text.resize(maxChars == 0 ? 0 : keepBytes);
            if (maxChars > 0) text += "\u2026";
            return;
        }
    }
}

// The compact dump keeps the value on one line, and its replace handler substitutes invalid UTF-8
// where the default would throw.
void writeFieldLine(std::string& out, std::string_view name, const trace::Json& value, std::size_t maxChars) {
    out.assign(name);
    out += ": ";
    // Texts as the game holds them, not as JSON escapes: a Spanish label reads as Spanish.
    out += value.dump(-1, ' ', false, trace::Json::error_handler_t::replace);
    fitToLine(out, maxChars);
}

std::string fieldLine(std::string_view name, const trace::Json& value, std::size_t maxChars) {
    std::string out;
    writeFieldLine(out, name, value, maxChars);
    return out;
}

void describe(const GameObject& object, std::size_t maxChars, std::vector<Line>& lines) {
    std::size_t used = 0;
    Line& path = nextLine(lines, used, Line::Kind::Object);
    path.text = object.path();
    fitToLine(path.text, maxChars);
    writeFieldLine(nextLine(lines, used, Line::Kind::Detail).text, "active", object.activeInHierarchy(), maxChars);
    writeFieldLine(nextLine(lines, used, Line::Kind::Detail).text, "pos", fieldValue(object.position()), maxChars);
    for (const auto& component : object.components()) {
        if (component->isRemoved()) continue;
        Line& type = nextLine(lines, used, Line::Kind::Component);
        type.text = component->typeName();
        if (!component->enabled) type.text += " (disabled)";
        fitToLine(type.text, maxChars);
        Fields fields;
        component->listFields(fields);
        for (const auto& [name, value] : fields.json().items())
            writeFieldLine(nextLine(lines, used, Line::Kind::Field).text, name, value, maxChars);
    }
    // Drops what a longer earlier description left over: 12 lines before and 9 now removes the
    // last 3.
    lines.resize(used);
}

void listObjects(const World& world, std::vector<GameObject*>& order) {
    order.clear();
    for (const auto& object : world.objects())
        if (!object->parent() && !object->isDestroyed()) addTree(object.get(), order);
}

// Taller than wide, the panel takes the full width; otherwise a third, so 1920 by 1080 gives 640.
ui_layout::PixelRect panelFor(Vec2 screenPixels) {
    const float width = screenPixels.y > screenPixels.x ? screenPixels.x : std::floor(screenPixels.x / 3.0f);
    return {Vec2(0.0f), Vec2(width, screenPixels.y)};
}

}  // namespace inspector

bool Inspector::takeKeyDown(SDL_Keycode code, bool shift, bool repeat, const World& world) {
    if (code == SDLK_F1) {
        // A held F1 toggles once, yet its repeats are still consumed.
        if (!repeat) open_ = !open_;
        if (open_) resolveSelection(world);
        return true;
    }
    if (!open_) return false;
    switch (code) {
        case SDLK_TAB: step(world, shift ? -1 : 1); return true;
        case SDLK_PAGEDOWN: step(world, 1); return true;
        case SDLK_PAGEUP: step(world, -1); return true;
        default: return false;
    }
}

bool Inspector::takeKeyUp(SDL_Keycode code) const {
    if (code == SDLK_F1) return true;
    return open_ && (code == SDLK_TAB || code == SDLK_PAGEDOWN || code == SDLK_PAGEUP);
}

void Inspector::resolveSelection(const World& world) {
    inspector::listObjects(world, order_);
    if (order_.empty()) {
        selectedIndex_ = 0;
        selected_ = nullptr;
        return;
    }
    const auto found = std::find(order_.begin(), order_.end(), selected_.get());
    if (selected_.get() && found != order_.end()) {
        selectedIndex_ = static_cast<int>(found - order_.begin());
        return;
    }
    // The selected object is gone (destroyed, or a new scene): the one now in its place.
    selectedIndex_ = std::clamp(selectedIndex_, 0, static_cast<int>(order_.size()) - 1);
    selected_ = order_[static_cast<std::size_t>(selectedIndex_)];
}

void Inspector::step(const World& world, int by) {
    resolveSelection(world);
    const int count = static_cast<int>(order_.size());
    if (count == 0) return;
    // The remainder of a negative number is negative in C++, hence the added count: from 0 back by
    // one among five gives -1, then 4.
    selectedIndex_ = ((selectedIndex_ + by) % count + count) % count;
    selected_ = order_[static_cast<std::size_t>(selectedIndex_)];
}

}  // namespace engine
