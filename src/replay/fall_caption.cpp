// Putting the facts of a fall into the caption's translated text.
#include "replay/fall_caption.h"

#include <algorithm>
#include <string_view>

#include "localisation/i18n_dictionary.h"

namespace zintaro {

namespace {
// A caption starts as a whole sentence chosen by what the runner met, and its marks are then
// replaced one kind at a time. Sentence and lane name both come from the dictionary, with English
// for a missing key. A translation may reorder, repeat or drop marks.
std::string translated(std::string_view key, std::string_view english) {
    return I18NDictionary::Get(key).value_or(std::string(english));
}

// The search resumes behind the inserted value, so a value that contains its own mark is put in
// once and can't loop forever.
void putIn(std::string& text, std::string_view mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}
}  // namespace

// A Cone with runner "Kai", lane 2 and 87 metres gives "Kai tripped over a cone in the right lane
// at 87 m".
std::string fallCaption(const FallFacts& facts) {
    std::string text;
    switch (facts.met) {
        case FallFacts::Met::SlidingDefender:
            text = translated("fallSlidingCaption", "A sliding defender caught {runner} in the {lane} at {metres} m");
            break;
        case FallFacts::Met::Defender:
            text = translated("fallDefenderCaption", "A defender stopped {runner} in the {lane} at {metres} m");
            break;
        case FallFacts::Met::Cone:
            text = translated("fallConeCaption", "{runner} tripped over a cone in the {lane} at {metres} m");
            break;
    }
    static constexpr std::string_view kLaneKeys[3] = {"leftLaneText", "middleLaneText", "rightLaneText"};
    static constexpr std::string_view kLanes[3] = {"left lane", "middle lane", "right lane"};
    // Clamping comes before the cast: -1 reads as the left lane and 5 as the right, where an
    // unclamped value would index past both tables.
    const auto lane = static_cast<std::size_t>(std::clamp(facts.lane, 0, 2));
    // The name last: a name that happens to hold a mark stays as the player sees it elsewhere.
    putIn(text, "{lane}", translated(kLaneKeys[lane], kLanes[lane]));
    putIn(text, "{metres}", std::to_string(facts.metres));
    putIn(text, "{runner}", facts.runner);
    return text;
}

}  // namespace zintaro
