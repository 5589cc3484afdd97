// The font files of the browser build: DejaVu Sans, packed into the assets at build time.
#include "platform/storage/resources.h"
#include "platform/window/text_cache.h"

namespace engine {

std::string findFontFile(const std::string& pattern) {
    const bool bold = pattern.find(":bold") != std::string::npos;
    return resources::file(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf").string();
}

}  // namespace engine
