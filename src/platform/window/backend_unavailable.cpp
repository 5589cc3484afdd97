// Stand-in until the SDL2/OpenGL backend is built here: no window can be opened. Delete this file
// when the real createWindowBackend lands in this folder.
#include "platform/backend.h"
#include "platform/log.h"

namespace engine {

std::unique_ptr<Backend> createWindowBackend(const WindowOptions&) {
    log::error("window: this build has no window backend yet");
    return nullptr;
}

}  // namespace engine
