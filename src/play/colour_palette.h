// The colours of the obstacles and the tap hints: the usual ones, or, with the colour-blind-safe option
// on, ones that stay apart from the grass and from each other for every kind of colour blindness.
#pragma once

#include "platform/engine.h"

namespace zintaro {

struct ColourPalette {
    engine::Color cone;
    engine::Color coneBand;  // the band round the cone's upper middle, far from the grass in lightness
    engine::Color defenderSocks;
    engine::Color hint;      // a tap hint's backing
    engine::Color hintRing;  // the ring the tutorial's hints pulse with
};

// The usual look: a light orange cone with a white band, red socks on the opponents' charcoal kit,
// white hints.
const ColourPalette& usualPalette();
// After Okabe and Ito's colours: a deep blue cone with a white band, yellow socks, sky-blue hints; each
// also differs from the grass in lightness, which every kind of colour vision sees.
const ColourPalette& colourBlindSafePalette();
// The one the stored option asks for (read each time: a scene takes it when it is built).
const ColourPalette& currentPalette();

}  // namespace zintaro
