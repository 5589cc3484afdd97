// Behaviour switches of the local kits: stored settings, read each time the kits start.
//
// They let a tester (or a player who wants no network games) steer the local kits without code:
//   "kit.games.refuseSignIn"      1: the games service refuses the sign-in.
//   "kit.games.delayFrames"       frames the games service takes to answer (0 or absent: 1).
//   "kit.ads.failLoad"            1: every ad fails to load, with the message "No fill".
//   "kit.ads.failShow"            1: showing a loaded ad fails, with the message "Ad failed to show".
//   "kit.ads.loadDelayFrames"     frames an ad takes to load (0 or absent: 1; -1: it never loads,
//                                 so the video is never ready).
//   "kit.ads.videoSeconds"        length of the rewarded video (0 or absent: 3 seconds).
//   "kit.ads.interstitialSeconds" length of the interstitial (0 or absent: 2 seconds).
//   "kit.social.initDelayFrames"  frames the social kit takes to initialise (0 or absent: 1;
//                                 -1: it never completes).
//   "kit.attribution.delayFrames" frames before conversion data arrives (0 or absent: 1).
//   "kit.mediation.noAgent"       1: the mediation kit offers no agent.
//   "kit.premium"                 1: the edition without advertising.
// Set them with the script's `set KEY N` before the first `wait`, or in the settings store.
#pragma once

namespace engine::kits {

struct Switches {
    bool refuseSignIn = false;
    int gamesDelayFrames = 1;
    bool adsFailLoad = false;
    bool adsFailShow = false;
    int adsLoadDelayFrames = 1;  // -1: never
    double videoSeconds = 3.0;
    double interstitialSeconds = 2.0;
    int socialInitDelayFrames = 1;  // -1: never
    int attributionDelayFrames = 1;
    bool mediationNoAgent = false;
    bool premium = false;
};

// Reads the stored settings now.
Switches readSwitches();
// The switches the kits were last started with.
const Switches& switches();

}  // namespace engine::kits
