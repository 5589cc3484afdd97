// The window's 3D scene at the scene scale: drawn into a smaller frame and stretched over the screen,
// below the interface, which is drawn after it at full size.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.h"
#include "platform/window/window_backend.h"

namespace engine {

void WindowBackend::pinSceneScale(float scale) {
    if (scale > 0.0f) {
        sceneScale_.pin(scale);
    } else {
        sceneScale_.adapt();
    }
}

void WindowBackend::updateSceneScale() {
    // The time between drawn frames, the waits for the display included: a frame rate held by them is
    // one that keeps up.
    const auto now = std::chrono::steady_clock::now();
    if (lastScene_ != std::chrono::steady_clock::time_point{})
        sceneScale_.frameDrawn(std::chrono::duration<double>(now - lastScene_).count());
    lastScene_ = now;
}

void WindowBackend::drawScene(World& world, GLuint target) {
    const float scale = sceneScale_.scale();
    if (scale >= 1.0f) {
        if (sceneFrame_.framebuffer) gl::release(sceneFrame_);
        scene_->draw(world, width_, height_);
        return;
    }
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    if (!gl::resize(sceneFrame_, width, height)) {
        log::warning("window: no frame for the scene below full scale; drawn at full scale");
        gl::release(sceneFrame_);
        sceneScale_.pin(1.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        scene_->draw(world, width_, height_);
        return;
    }
    scene_->draw(world, width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFrame_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace engine
