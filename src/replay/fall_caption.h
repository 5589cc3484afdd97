// The caption of "What happened?": what met whom, in which lane and at what distance, in the player's
// language ("A sliding defender caught Kai in the left lane at 143 m").
#pragma once

#include <string>

namespace zintaro {

struct FallFacts {
    enum class Met { Defender, SlidingDefender, Cone };
    Met met = Met::Defender;
    std::string runner;  // the fallen runner's name
    int lane = 1;        // 0 left, 1 middle, 2 right
    int metres = 0;
};

// From the translation dictionary, else English; the runner's name, the lane and the metres are put in
// where the text has {runner}, {lane} and {metres}.
std::string fallCaption(const FallFacts& facts);

}  // namespace zintaro
