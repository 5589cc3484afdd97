// The null presentation backend: nothing drawn, so nothing to save.
#include "platform/render/null_window.h"

#include "platform/core/log.h"

namespace engine {

bool NullWindow::saveScreenshot(const std::filesystem::path& file) {
    log::error("window: a run without a window draws nothing to save as " + file.string());
    return false;
}

}  // namespace engine
