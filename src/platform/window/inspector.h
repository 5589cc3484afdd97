// The in-game inspector: F1 shows, over the game, the public fields of one object of the current
// world at a time, exactly as each component lists them for the dump; Tab steps through the objects.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/trace.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/ui_renderer.h"

namespace engine {

class GameObject;
class World;

namespace inspector {

// Cuts the text to at most maxChars characters (UTF-8 code points), the last one an ellipsis when cut.
void fitToLine(std::string& text, std::size_t maxChars);
// "name: value" with the value as its compact JSON, fitted to one line of maxChars.
std::string fieldLine(std::string_view name, const trace::Json& value, std::size_t maxChars);
// The same into `out`, whose storage is kept.
void writeFieldLine(std::string& out, std::string_view name, const trace::Json& value, std::size_t maxChars);

struct Line {
    enum class Kind { Object, Detail, Component, Field };
    Kind kind = Kind::Field;
    std::string text;
};
// The object's lines, each fitted to maxChars: path, active flag and world position, then each
// component's type followed by its fields. `lines` is reused from frame to frame.
void describe(const GameObject& object, std::size_t maxChars, std::vector<Line>& lines);

// Every object of the world not destroyed, active or not: roots in creation order, each followed
// by its children depth first. `order` is reused from frame to frame.
void listObjects(const World& world, std::vector<GameObject*>& order);

// Where the panel goes on a screen of `screenPixels` (pixels from the bottom-left): the left third,
// or the whole width on a screen taller than wide.
ui_layout::PixelRect panelFor(Vec2 screenPixels);

// A colour that a screenshot can be checked against.
inline const Color kPanel{0.04f, 0.05f, 0.10f, 0.82f};

}  // namespace inspector

class Inspector {
public:
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }

    // F1 toggles; while open, Tab / PageDown step forward and Shift+Tab / PageUp back (held, they
    // repeat). True when the key is the inspector's, so that it is not the game's as well. No other
    // key is ever taken.
    bool takeKeyDown(SDL_Keycode code, bool shift, bool repeat, const World& world);
    bool takeKeyUp(SDL_Keycode code) const;

    // Draws the panel for the selected object, read afresh, when open.
    void draw(UiRenderer& ui, const World& world, Vec2 screenPixels);

    // The selection's place among the world's objects, from 0 (as of the last draw or step); the
    // header shows it from 1.
    int selectedIndex() const { return selectedIndex_; }
    int objectCount() const { return static_cast<int>(order_.size()); }

private:
    // Finds the selected object again, as objects come and go: by reference, else by its place.
    void resolveSelection(const World& world);
    void step(const World& world, int by);

    bool open_ = false;
    Ref<GameObject> selected_;
    int selectedIndex_ = 0;
    std::vector<GameObject*> order_;
    std::vector<inspector::Line> lines_;
    std::string header_;
};

}  // namespace engine
