// Making, sizing and releasing an offscreen frame's framebuffer and renderbuffers.
#include "platform/window/offscreen_frame.h"

namespace engine::gl {

// Generates the framebuffer and its two renderbuffers once, then gives the same names new storage
// whenever the size changes. A zero framebuffer name means that nothing is made yet; release puts
// the frame back in that state, so resize may follow it. Both need the GL context current.
bool resize(OffscreenFrame& frame, int width, int height) {
    if (frame.framebuffer && frame.width == width && frame.height == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
        return true;
    }
    if (!frame.framebuffer) {
        glGenFramebuffers(1, &frame.framebuffer);
        glGenRenderbuffers(1, &frame.colour);
        glGenRenderbuffers(1, &frame.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, frame.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, frame.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frame.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame.depth);
    frame.width = width;
    frame.height = height;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void release(OffscreenFrame& frame) {
    if (frame.framebuffer) glDeleteFramebuffers(1, &frame.framebuffer);
    if (frame.colour) glDeleteRenderbuffers(1, &frame.colour);
    if (frame.depth) glDeleteRenderbuffers(1, &frame.depth);
    // With the names back at zero, a second release deletes nothing and the next resize generates
    // new buffers.
    frame = OffscreenFrame{};
}

}  // namespace engine::gl
