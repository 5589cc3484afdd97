// Building blocks of the scenes' interfaces: canvases, panels, labels, translated texts and buttons.
#pragma once

#include <optional>

#include "platform/engine.h"

namespace zintaro::scene_ui {

// The front-end canvases lay out a square of this many UI units, which fits a landscape screen and a
// portrait phone alike at about the same scale; elements anchored to an edge stay at that edge.
inline constexpr engine::Vec2 kReferenceSize{800.0f, 800.0f};
// The run scenes lay out a landscape screen.
inline constexpr engine::Vec2 kRunReferenceSize{1280.0f, 720.0f};

inline const engine::Color kButtonYellow{0.98f, 0.78f, 0.12f, 1.0f};
inline const engine::Color kButtonText{0.1f, 0.1f, 0.12f, 1.0f};
inline const engine::Color kPanelDark{0.05f, 0.12f, 0.08f, 0.78f};

engine::GameObject& canvas(engine::World& w, const char* name, engine::Vec2 referenceSize = kReferenceSize);
// An element placed at an anchor point of its parent (0..1 from the bottom-left), offset in UI units.
engine::GameObject& element(engine::World& w, const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                            engine::Vec2 size, engine::Vec2 offset = {});
// An element spread over the whole of its parent.
engine::GameObject& fullLayer(engine::World& w, const char* name, engine::GameObject& parent);
engine::Label& label(engine::World& w, const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                     engine::Vec2 offset, const char* text, float fontSize, engine::Color color = engine::Color(1.0f),
                     float width = 600.0f);
// A fixed text: its object is named after its translation key, the English text stays until translated.
engine::Label& fixedText(engine::World& w, const char* key, engine::GameObject& parent, engine::Vec2 anchor,
                         engine::Vec2 offset, const char* english, float fontSize,
                         engine::Color color = engine::Color(1.0f), float width = 600.0f);
engine::Image& image(engine::World& w, const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                     engine::Vec2 size, engine::Vec2 offset, engine::Color color, const char* sprite = "");
// The width a button's caption may take: clear of the button's edges, so a long word shrinks to fit
// inside it rather than touching them.
float captionWidth(float buttonWidth);
// A yellow button bound to an operation, with its translated caption.
engine::Button& button(engine::World& w, const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                       engine::Vec2 size, engine::Vec2 offset, engine::Component& target, const char* operation,
                       const char* key, const char* english, float fontSize = 30.0f,
                       std::optional<int> argument = std::nullopt, engine::Color face = kButtonYellow);
// Where an element stands: anchored at a point of its parent, its own point `pivot` offset from it.
void place(engine::Component& element, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 offset);
// Where it stands instead on a screen taller than wide; the size stays unless one is given.
void placeInPortrait(engine::Component& element, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 offset,
                     std::optional<engine::Vec2> size = std::nullopt);

// A button whose caption is a symbol, not a text to translate (arrows).
engine::Button& symbolButton(engine::World& w, const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                             engine::Vec2 size, engine::Vec2 offset, engine::Component& target, const char* operation,
                             const char* symbol);

}  // namespace zintaro::scene_ui
