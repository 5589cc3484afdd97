// The font files of the desktop: fontconfig's best match for a pattern.
#include <fontconfig/fontconfig.h>

#include "platform/core/log.h"
#include "platform/window/text_cache.h"

namespace engine {

// Fontconfig parses the pattern, widens it by the user's configuration and its own defaults, then
// picks the closest installed font, which need not be the family asked for. The result is empty
// when fontconfig does not start, the pattern does not parse or no file is found.
std::string findFontFile(const std::string& pattern) {
    if (!FcInit()) return {};
    std::string file;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return {};
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* found = FcFontMatch(nullptr, wanted, &result)) {
        FcChar8* path = nullptr;
        FcChar8* family = nullptr;
        // The path points into the matched pattern's own storage, so it is copied into `file`
        // before that pattern is destroyed below.
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
        if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)).find("DejaVu") == std::string::npos)
            log::warning(std::string("renderer: DejaVu Sans is not installed; labels use ") +
                         reinterpret_cast<const char*>(family));
        FcPatternDestroy(found);
    }
    FcPatternDestroy(wanted);
    return file;
}

}  // namespace engine
