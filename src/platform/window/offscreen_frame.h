// An offscreen frame: a colour and a depth renderbuffer in a framebuffer of one size, for drawing that
// must stay readable after it is shown (screenshots) and for tests that read back what was drawn.
#pragma once

#include "platform/window/gl.h"

namespace engine::gl {

struct OffscreenFrame {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};

// Makes the frame's buffers at the first call and gives them the size asked for (nothing to do when they
// have it); the frame is left bound. False when the GL finds the framebuffer incomplete.
bool resize(OffscreenFrame& frame, int width, int height);
void release(OffscreenFrame& frame);

}  // namespace engine::gl
