// The two palettes and the stored option that picks one.
#include "play/colour_palette.h"

#include "common/stored_keys.h"

namespace zintaro {

using engine::Color;

// Hands out one of two fixed colour sets, chosen by a stored option. Each set is a function-local
// static, built at its first call and kept until the program ends, so a caller may hold on to the
// reference.
const ColourPalette& usualPalette() {
    static const ColourPalette p{Color(1.0f, 0.55f, 0.05f, 1.0f), Color(0.97f, 0.97f, 0.97f, 1.0f),
                                 Color(0.9f, 0.1f, 0.1f, 1.0f), Color(1.0f, 1.0f, 1.0f, 0.35f),
                                 Color(1.0f, 1.0f, 1.0f, 0.45f)};
    return p;
}

const ColourPalette& colourBlindSafePalette() {
    static const ColourPalette p{Color(0.0f, 0.32f, 0.58f, 1.0f), Color(0.97f, 0.97f, 0.97f, 1.0f),
                                 Color(0.941f, 0.894f, 0.259f, 1.0f), Color(0.337f, 0.706f, 0.914f, 0.6f),
                                 Color(1.0f, 1.0f, 1.0f, 0.7f)};
    return p;
}

const ColourPalette& currentPalette() {
    // Only a stored 1 picks the colour-blind set; every other value gives the usual one.
    return engine::settings::getInt(keys::kColourBlindSafe) == 1 ? colourBlindSafePalette() : usualPalette();
}

}  // namespace zintaro
