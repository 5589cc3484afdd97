// The UI pass over the 3D view: images as rounded rectangles, labels as text, buttons lit when the
// pointer is over them and darkened while pressed.
#pragma once

#include <epoxy/gl.h>

#include "platform/window/text_cache.h"
#include "platform/window/ui_layout.h"

namespace engine {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool create();
    // Draws the layout over the bound framebuffer; hovered and pressed are the buttons under the pointer.
    void draw(const ui_layout::Layout& layout, int width, int height, const Button* hovered, const Button* pressed);

private:
    void quad(const ui_layout::PixelRect& rect, const Color& color, float radius, GLuint texture);

    GLuint program_ = 0;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0;
    struct {
        GLint screen, rect, color, radius, textured, texture;
    } uniforms_{};
    TextCache text_;
    bool haveText_ = false;
};

}  // namespace engine
