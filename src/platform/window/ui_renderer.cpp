// UI drawing: one unit quad placed by uniforms, a rounded-rectangle distance for images, text textures.
#include "platform/window/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/window/gl_program.h"

namespace engine {

namespace {

// A rounded image's pixel takes its place from the centre and the half size of the rectangle inside its
// corners' arcs, worked out at the corners; a texture's pixel its coordinate. A whole vector and a pair,
// as the copies' and the sky's pixels take theirs: a software GL builds a routine per layout of a pixel
// shader's inputs at each launch, and these share one.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec2 uScreen;
uniform vec4 uRect;
uniform float uRadius;
out vec4 vShape;
out vec2 vUv;
void main() {
    vec2 pixel = uRect.xy + aCorner * uRect.zw;
    vec2 halfSize = uRect.zw * 0.5;
    float r = min(uRadius, min(halfSize.x, halfSize.y));
    vShape = vec4((aCorner - 0.5) * uRect.zw, halfSize - vec2(r));
    vUv = vec2(aCorner.x, 1.0 - aCorner.y);
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The distance d is below nought inside the rounded rectangle and above it outside, and alpha
// falls from 1 to 0 over one pixel across the edge. For a 100 by 40 rectangle of radius 10,
// vShape.zw is (40, 10). The middle of the right edge (50, 0) gives q = (10, -10), d = 0 and alpha
// 0.5; the bare corner (50, 20) gives d of about 4.1, so nothing shows. The radius must be capped
// here just as in the vertex shader, or the arcs would miss the edges.
constexpr const char* kFragment = R"(
in vec4 vShape;
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform float uTextured;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 colour = uColor;
    if (uTextured > 0.5) {
        colour *= texture(uTexture, vUv);
    } else {
        float r = min(uRadius, min(uRect.z, uRect.w) * 0.5);
        vec2 q = abs(vShape.xy) - vShape.zw;
        float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
        colour.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    outColor = colour;
}
)";

Color lighten(Color c, float amount) { return Color(glm::mix(Vec3(c), Vec3(1.0f), amount), c.a); }
Color darken(Color c, float amount) { return Color(Vec3(c) * (1.0f - amount), c.a); }

}  // namespace

// The GL context must still be current; WindowBackend's destructor resets its renderer before
// deleting the context. Names still nought, from a create that failed or never ran, are skipped.
UiRenderer::~UiRenderer() {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (program_) glDeleteProgram(program_);
    if (white_) glDeleteTextures(1, &white_);
}

// Only a failure of the shapes is a failure. Without a usable font haveText_ stays false, and
// labels and text() then draw nothing while images still appear.
bool UiRenderer::create(FontFiles fonts) {
    if (!createShapes()) return false;
    haveText_ = text_.open(std::move(fonts));
    return true;
}

void UiRenderer::prime() {
    // The screen is 1 by 1 rather than nought because the vertex shader divides by uScreen.
    beginShapes(1, 1);
    quad(ui_layout::PixelRect{}, Color(1.0f), 0.0f, 0);
    endShapes();
    // Keeps the priming draw out of the count that takeDrawCalls reports.
    drawCalls_ = 0;
}

bool UiRenderer::createShapes() {
    program_ = gl::buildProgram("ui", kVertex, kFragment);
    if (!program_) return false;
    // The values are assigned by position, so their order must be that of the struct's members in
    // the header.
    uniforms_ = {glGetUniformLocation(program_, "uScreen"),   glGetUniformLocation(program_, "uRect"),
                 glGetUniformLocation(program_, "uColor"),    glGetUniformLocation(program_, "uRadius"),
                 glGetUniformLocation(program_, "uTextured"), glGetUniformLocation(program_, "uTexture")};
    // Two triangles covering the unit square, with (0, 0) as the bottom-left corner; the vertex
    // shader stretches them to uRect.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Records the buffer bound at this moment in the vertex array, so both have to be bound first.
    // Location 0 is aCorner.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // White, with the text textures' format, filters and wrapping, and like them not a power of two wide.
    const std::uint8_t white[3 * 3 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Unpacking state is shared by all uploads in the context, so it is set here rather than
    // assumed. A row is 3 * 4 = 12 bytes, which an alignment of 4 leaves without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Works only between beginShapes and endShapes, which supply the program, vertex array and texture
// unit. Uniforms keep their values between draws, so each one that differs by quad is set every
// time. A texture of 0 means a plain shape.
void UiRenderer::quad(const ui_layout::PixelRect& rect, const Color& color, float radius, GLuint texture) {
    glUniform4f(uniforms_.rect, rect.position.x, rect.position.y, rect.size.x, rect.size.y);
    glUniform4fv(uniforms_.color, 1, &color[0]);
    glUniform1f(uniforms_.radius, radius);
    glUniform1f(uniforms_.textured, texture ? 1.0f : 0.0f);
    // Every quad binds its own: making a text texture binds that one between quads.
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
}

void UiRenderer::textQuad(const ui_layout::PixelRect& at, const TextCache::Text& t, const Color& color) {
    // The texture's padding (see TextCache::Text) lies right of and below the text, drawn transparent.
    ui_layout::PixelRect whole = at;
    whole.size = Vec2(static_cast<float>(t.textureWidth), static_cast<float>(t.textureHeight));
    // Y runs upwards, so padding below the text pushes the quad's bottom down. Text 20 high at y =
    // 100 in a texture 32 high starts at 88, and its top stays at 120.
    whole.position.y -= static_cast<float>(t.textureHeight - t.height);
    quad(whole, color, 0.0f, t.texture);
}

void UiRenderer::focusRing(const ui_layout::Element& e) {
    // A band of 5 UI units, never under 3 pixels, and an edge of half that.
    const float band = std::max(3.0f, std::round(5.0f * e.pixelsPerUnit));
    // At a scale of 1 the band is 5 pixels and the edge 3; at 0.4 the band is raised from 2 to 3
    // and the edge is 2.
    const float edge = std::max(1.0f, std::round(0.5f * band));
    const float radius = e.image ? e.image->cornerRadius * e.pixelsPerUnit : 0.0f;
    auto grown = [&e](float by) {
        ui_layout::PixelRect r = e.rect;
        r.position -= Vec2(by);
        r.size += Vec2(2.0f * by);
        return r;
    };
    // The larger dark shape goes first, as the light one covers all but its rim. Each radius grows
    // by the same amount as its rectangle, which keeps the widths even round the corners.
    quad(grown(band + edge), Color(0.05f, 0.05f, 0.08f, 0.9f), radius + band + edge, 0);
    quad(grown(band), Color(1.0f, 1.0f, 1.0f, 1.0f), radius + band, 0);
}

void UiRenderer::draw(const ui_layout::Layout& layout, int width, int height, const Button* hovered,
                      const Button* pressed, const Button* focused) {
    if (layout.elements.empty()) {
        // The text cache is told of the frame's end even when nothing is drawn, as on the path
        // below.
        if (haveText_) text_.endFrame();
        return;
    }
    beginShapes(width, height);
    for (const ui_layout::Element& e : layout.elements) {
        if (e.rect.size.x <= 0.0f || e.rect.size.y <= 0.0f) continue;
        const Button* button = e.button.get();
        // An element without a button yields null here, so the test of focused keeps it from
        // matching a null focus and getting a ring.
        if (focused && button == focused) focusRing(e);
        if (e.image) {
            Color color = e.image->color;
            // The order decides: a button that is not interactable only fades, even under the
            // pointer, and pressed wins over hovered.
            if (button && !button->interactable) {
                color.a *= 0.6f;
            } else if (button && button == pressed) {
                color = darken(color, 0.25f);
            } else if (button && button == hovered) {
                color = lighten(color, 0.18f);
            }
            if (color.a > 0.0f) quad(e.rect, color, e.image->cornerRadius * e.pixelsPerUnit, 0);
        }
        if (e.label && haveText_ && !e.label->text.empty() && e.label->color.a > 0.0f) {
            // A size of 24 units at 1.5 pixels per unit gives 36 pixels; the clamp keeps tiny
            // scales from reaching 0 and huge ones from passing 400.
            const int pixelSize =
                std::clamp(static_cast<int>(std::lround(e.label->fontSize * e.pixelsPerUnit)), 1, 400);
            const int boxWidth = static_cast<int>(e.rect.size.x);
            const int boxHeight = static_cast<int>(e.rect.size.y);
            // The box is handed over only if both sides exceed 8 pixels; one of 200 by 8 is passed
            // as 0 by 0.
            const TextCache::Text& t = boxWidth > 8 && boxHeight > 8
                                           ? text_.textFor(*e.label, pixelSize, boxWidth, boxHeight)
                                           : text_.textFor(*e.label, pixelSize, 0, 0);
            if (!t.texture || t.width == 0) continue;
            ui_layout::PixelRect at;
            at.size = Vec2(static_cast<float>(t.width), static_cast<float>(t.height));
            switch (e.label->align) {
                case Label::Align::Left: at.position.x = e.rect.position.x; break;
                case Label::Align::Center:
                    // Text wider than its box gets a negative offset and overhangs both sides
                    // equally.
                    at.position.x = e.rect.position.x + (e.rect.size.x - at.size.x) * 0.5f;
                    break;
                case Label::Align::Right: at.position.x = e.rect.position.x + e.rect.size.x - at.size.x; break;
            }
            at.position.y = e.rect.position.y + (e.rect.size.y - at.size.y) * 0.5f;
            // Whole pixels keep small text sharp.
            at.position = glm::round(at.position);
            Color color = e.label->color;
            if (button && button == pressed) color = darken(color, 0.2f);
            textQuad(at, t, color);
        }
    }
    endShapes();
    if (haveText_) text_.endFrame();
}

void UiRenderer::beginShapes(int width, int height) {
    glViewport(0, 0, width, height);
    // Quads overlap by drawing order alone, so depth left from the 3D view must not reject them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: drawing 0.5 over 1
    // leaves 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uniforms_.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uniforms_.texture, 0);
    // quad binds to whichever unit is active, which has to be the unit 0 that the sampler reads.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
}

void UiRenderer::fill(const ui_layout::PixelRect& rect, const Color& color, float radius) {
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || color.a <= 0.0f) return;
    quad(rect, color, radius, 0);
}

// Places a line as draw places a label, but takes its texture by line number. The width returned
// leaves out the texture's padding, and is 0 whenever nothing could be drawn.
float UiRenderer::text(std::uint32_t line, const std::string& text, int pixelSize, bool bold, const Color& color,
                       const ui_layout::PixelRect& box, Label::Align align) {
    if (!haveText_ || text.empty()) return 0.0f;
    const TextCache::Text& t = text_.textForLine(line, text, std::clamp(pixelSize, 1, 400), bold);
    if (!t.texture || t.width == 0) return 0.0f;
    ui_layout::PixelRect at;
    at.size = Vec2(static_cast<float>(t.width), static_cast<float>(t.height));
    switch (align) {
        case Label::Align::Left: at.position.x = box.position.x; break;
        case Label::Align::Center: at.position.x = box.position.x + (box.size.x - at.size.x) * 0.5f; break;
        case Label::Align::Right: at.position.x = box.position.x + box.size.x - at.size.x; break;
    }
    at.position.y = box.position.y + (box.size.y - at.size.y) * 0.5f;
    // Centring can land on half a pixel, which would blur the text through the linear filter.
    at.position = glm::round(at.position);
    textQuad(at, t, color);
    return at.size.x;
}

// Undoes only the vertex array and blending. Depth testing and culling stay off and the program
// stays in use, so a later pass that needs other state must set it.
void UiRenderer::endShapes() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
