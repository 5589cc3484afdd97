// The installed presentation table, the pose table's walk and the achievement titles' look-up.
#include "platform/presentation.h"

#include <algorithm>

#include "platform/animation.h"

namespace engine::presentation {

namespace {
// Built on the first call, so code that runs during static initialisation can already use it.
Table& installed() {
    static Table table;
    return table;
}
}  // namespace

void install(Table table) { installed() = std::move(table); }
// The reference stays valid across install(), but what it refers to is then replaced.
const Table& current() { return installed(); }

// The first matching rule wins, so order matters: an earlier rule's signal beats a later rule's
// exact state name.
Pose choosePose(const std::vector<PoseRule>& rules, const Animator* animator) {
    if (!animator) return Pose::Idle;
    const std::string& state = animator->state();
    for (const PoseRule& rule : rules) {
        if (state == rule.name) return rule.pose;
        switch (rule.signal) {
            case PoseRule::Signal::Flag:
                if (animator->hasParameter(rule.name) && animator->getBool(rule.name)) return rule.pose;
                break;
            case PoseRule::Signal::Amount:
                if (animator->hasParameter(rule.name) && animator->getFloat(rule.name) > 0.0f) return rule.pose;
                break;
            // Needs no parameter: at speed 0 no rule after this one is reached.
            case PoseRule::Signal::Stopped:
                if (animator->speed == 0.0f) return rule.pose;
                break;
        }
    }
    return animator->speed == 0.0f ? Pose::Idle : Pose::Run;
}

// A title listed by id wins over one found through the id's place in slotIds.
std::string AchievementTitles::titleFor(std::string_view id, const std::vector<std::string>& slotIds,
                                        std::size_t position) const {
    for (const auto& [name, title] : byName)
        if (name == id) return title;
    const auto found = std::find(slotIds.begin(), slotIds.end(), id);
    if (found != slotIds.end()) {
        const auto slot = static_cast<std::size_t>(found - slotIds.begin());
        if (slot < bySlot.size()) return bySlot[slot];
    }
    // Also reached when the slot lies past the end of bySlot; position counts from zero, so 0
    // gives "Achievement 1".
    return "Achievement " + std::to_string(position + 1);
}

}  // namespace engine::presentation
