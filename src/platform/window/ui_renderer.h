// The UI pass over the 3D view: images as rounded rectangles, labels as text, buttons lit when the
// pointer is over them and darkened while pressed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/ui/ui_layout.h"
#include "platform/window/gl.h"
#include "platform/window/text_cache.h"

namespace engine {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The labels are drawn in the fonts given (readFontFiles).
    bool create(FontFiles fonts);
    // Only the shapes' program, quad and white texture, no text: a renderer that only primes.
    bool createShapes();
    // Draws a rectangle of size nought, which covers no pixel, in the state of the real draws: the GL
    // driver then has made what the first of them needs (platform/window/driver_warm_up.h).
    void prime();
    // Draws the layout over the bound framebuffer; hovered and pressed are the buttons under the pointer,
    // focused the one whose ring the keys show (null when none is shown).
    void draw(const ui_layout::Layout& layout, int width, int height, const Button* hovered, const Button* pressed,
              const Button* focused = nullptr);

    // Drawing that is no canvas's (the kits' screens over the game), between beginShapes and endShapes.
    void beginShapes(int width, int height);
    // A rectangle with rounded corners; a radius of half the smaller side makes a circle.
    void fill(const ui_layout::PixelRect& rect, const Color& color, float radius = 0.0f);
    // One line of text in a box, centred across it vertically; returns the text's width in pixels
    // (0 without a font). `line` keeps the line's texture from frame to frame (see TextCache).
    float text(std::uint32_t line, const std::string& text, int pixelSize, bool bold, const Color& color,
               const ui_layout::PixelRect& box, Label::Align align);
    // The width in pixels that text() would give a line at this size (0 without a font).
    float measure(const std::string& text, int pixelSize, bool bold) {
        return haveText_ ? static_cast<float>(text_.width(text, pixelSize, bold)) : 0.0f;
    }
    void endShapes();
    // Draw calls since the last call of this, which starts the count again.
    int takeDrawCalls() { return std::exchange(drawCalls_, 0); }

private:
    void quad(const ui_layout::PixelRect& rect, const Color& color, float radius, GLuint texture);
    // A label's texture with its text at `at` (whole pixels, bottom-left, in the text's size).
    void textQuad(const ui_layout::PixelRect& at, const TextCache::Text& t, const Color& color);
    // The focus ring: a light band round the button with a dark edge outside it, drawn just before the
    // button's face so that the face covers its middle; as wide in pixels at every size of screen.
    void focusRing(const ui_layout::Element& e);

    GLuint program_ = 0;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0;
    // Bound under the shapes, so that they draw with the same sampler state as the text (one compiled
    // variant of the program in a software GL instead of two).
    GLuint white_ = 0;
    struct {
        GLint screen, rect, color, radius, textured, texture;
    } uniforms_{};
    TextCache text_;
    bool haveText_ = false;
    int drawCalls_ = 0;
};

}  // namespace engine
