// What the game-over screen says of the run online, from the online status.
#include "services/online/online_run_line.h"

#include "localisation/i18n_dictionary.h"

namespace zintaro::online {

namespace {

std::string translated(const std::optional<std::string>& text, const char* english) {
    return text ? *text : std::string(english);
}

// Why the service refused a run, told by the service's verdict.
std::string refusal(const std::string& verdict) {
    if (verdict == "other_version")
        return translated(I18NDictionary::Get("refusedVersionText"), "made by another version of the game");
    if (verdict == "too_soon" || verdict == "wrong_seed" || verdict == "refused")
        return translated(I18NDictionary::Get("refusedTokenText"), "it does not match its run token");
    if (verdict == "duplicate" || verdict == "continued")
        return translated(I18NDictionary::Get("refusedDuplicateText"), "this run was ranked already");
    // Every other verdict ends here, an empty one or one not listed above included, so a rejected
    // run is always given a reason.
    return translated(I18NDictionary::Get("refusedReplayText"), "its replay did not end as recorded");
}

}  // namespace

// The order of the tests matters: a run queued while offline has to be caught before the plain
// queued test, which would otherwise say it is being checked. A state that none of them matches,
// such as a verified run with rankToday at 0, gives an empty line.
std::string onlineRunText(const OnlineStatus& status) {
    if (status.lastRun == "queued" && status.offline)
        return translated(I18NDictionary::Get("queuedRunText"), "Your run is sent once online");
    if (status.lastRun == "queued" || status.lastRun == "checking")
        return translated(I18NDictionary::Get("checkingRunText"), "Checking your run…");
    if (status.lastRun == "verified" && status.rankToday > 0) {
        std::string line = translated(I18NDictionary::Get("rankTodayText"), "#{rank} today");
        const std::size_t at = line.find("{rank}");
        // The 6 is the length of "{rank}": with rank 12, "#{rank} today" becomes "#12 today". A
        // translation without the placeholder is shown as it stands.
        if (at != std::string::npos) line.replace(at, 6, std::to_string(status.rankToday));
        return line;
    }
    if (status.lastRun == "rejected")
        return translated(I18NDictionary::Get("runRefusedText"), "Run not ranked:") + " " + refusal(status.verdict);
    return {};
}

void OnlineRunLine::onFrame() {
    engine::Label* label = texto.get();
    if (!label) return;
    const OnlineStatus* status = findOnlineStatus();
    // With no status the line is empty, which clears whatever the label showed before.
    std::string line = status ? onlineRunText(*status) : std::string();
    if (line != label->text) label->text = std::move(line);
}

void OnlineRunLine::listFields(engine::Fields& f) const { f.add("texto", texto); }

}  // namespace zintaro::online
