// The game's presentation table: its window title, the titles of the local ad screens, the player's
// wish for less motion on them, the keys that tap the screen, and the parts made in the other files
// of this folder.
#include "art/art.h"

#include "common/key_taps.h"
#include "common/stored_keys.h"
#include "platform/storage/settings.h"

namespace zintaro::art {

engine::presentation::Table table() {
    engine::presentation::Table t;
    t.windowTitle = "Zintaro";
    t.poses = poses();
    t.poseAngles = poseAngles;
    t.keyTaps = keyTaps();
    t.clips = sounds();
    t.textures = textures();
    t.videoPicture = videoPicture;
    t.rewardedVideoTitle = "Zintaro \u2014 sponsored video";
    t.interstitialTitle = "Zintaro \u2014 sponsored break";
    t.achievements = achievementTitles();
    t.reducedMotion = [] { return engine::settings::getInt(keys::kReducedMotion) == 1; };
    return t;
}

}  // namespace zintaro::art
