// The installed presentation table, the pose table's walk, the achievement titles' look-up and the
// kits' screens' lines.
#include "platform/render/presentation.h"

#include <algorithm>

#include "platform/animation/animation.h"

namespace engine::presentation {

namespace {
// The table is a function-local static, built empty on the first call, so reading it before any
// install gives the defaults and does not depend on the order in which other statics are built.
Table& installed() {
    static Table table;
    return table;
}
}  // namespace

// Assigns into the same object: a reference from current() stays good and shows the new table, but
// references into the old table's strings and vectors do not survive.
void install(Table table) { installed() = std::move(table); }
const Table& current() { return installed(); }

// Each row is tested by state name before its signal, so a Stopped row can also win while the
// animator is playing, if the state bears its name.
Pose choosePose(const std::vector<PoseRule>& rules, const Animator* animator) {
    if (!animator) return kStill;
    const std::string& state = animator->state();
    for (const PoseRule& rule : rules) {
        if (state == rule.name) return rule.pose;
        switch (rule.signal) {
            case PoseRule::Signal::Flag:
                // The parameter is looked for first because a row may name only a state, with Flag
                // as its default signal; such a row is passed over here.
                if (animator->hasParameter(rule.name) && animator->getBool(rule.name)) return rule.pose;
                break;
            case PoseRule::Signal::Amount:
                if (animator->hasParameter(rule.name) && animator->getFloat(rule.name) > 0.0f) return rule.pose;
                break;
            case PoseRule::Signal::Stopped:
                if (animator->speed == 0.0f) return rule.pose;
                break;
        }
    }
    return animator->speed == 0.0f ? kStill : kMoving;
}

// A title by identifier wins over one by slot, and the number is the last resort: an unknown
// identifier at position 2 reads "Achievement 3".
std::string AchievementTitles::titleFor(std::string_view id, const std::vector<std::string>& slotIds,
                                        std::size_t position) const {
    for (const auto& [name, title] : byName)
        if (name == id) {
            std::string translated = translatedByName ? translatedByName(id) : std::string();
            return translated.empty() ? title : translated;
        }
    const auto found = std::find(slotIds.begin(), slotIds.end(), id);
    if (found != slotIds.end()) {
        const auto slot = static_cast<std::size_t>(found - slotIds.begin());
        // The configured list may be longer than the titles; a slot past their end falls through
        // to the number.
        if (slot < bySlot.size()) {
            std::string translated = translatedBySlot ? translatedBySlot(slot) : std::string();
            return translated.empty() ? bySlot[slot] : translated;
        }
    }
    return "Achievement " + std::to_string(position + 1);
}

}  // namespace engine::presentation

namespace engine::presentation {

namespace {

std::string english(const Table& table, KitLine line) {
    switch (line) {
        case KitLine::AchievementsTitle: return "Achievements";
        case KitLine::NoAchievements: return "No achievements yet";
        case KitLine::Unlocked: return "{0} of {1} unlocked";
        case KitLine::LeaderboardTitle: return "Leaderboard";
        case KitLine::TopScores: return "Top scores";
        case KitLine::SignedInAs: return "Top scores \u2014 signed in as {0}";
        case KitLine::NoScores: return "No scores yet: be the first on the board";
        case KitLine::RewardIn: return "Reward in {0}\u2026";
        case KitLine::RewardEarned: return "Reward earned";
        case KitLine::ClosesIn: return "Closes in {0}\u2026";
        case KitLine::VideoTitle: return table.rewardedVideoTitle;
        case KitLine::BreakTitle: return table.interstitialTitle;
    }
    return {};
}

// The search resumes after the text put in, so a value that itself contains the mark cannot make
// the loop run forever.
void fill(std::string& text, std::string_view mark, std::string_view with) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
}

}  // namespace

// Both marks are filled in every line, whether from the game or in English: Unlocked with "3" and
// "10" gives "3 of 10 unlocked". An argument left out removes its mark.
std::string kitLine(const Table& table, KitLine line, std::string_view first, std::string_view second) {
    std::string text = table.kitLines ? table.kitLines(line) : std::string();
    if (text.empty()) text = english(table, line);
    fill(text, "{0}", first);
    fill(text, "{1}", second);
    return text;
}

}  // namespace engine::presentation
