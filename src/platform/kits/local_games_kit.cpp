// The local games service: answers on later frames, progress and scores written atomically to a file.
#include "platform/kits/local_games_kit.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/kits/kit_support.h"

namespace engine::kits {

namespace {
constexpr const char* kKit = "games";
// New scores are stored under this name as well, and load() gives it to stored entries that carry
// no player.
constexpr const char* kPlayer = "Local player";

// Default stream formatting keeps six significant digits and no trailing zeros: 50.0 reads "50"
// and 33.3333333 reads "33.3333". Only the record uses this text; the stored progress keeps its
// full precision.
std::string percentText(double percent) {
    std::ostringstream s;
    s << percent;
    return s.str();
}
}  // namespace

// load() runs last because it maps stored names through registration_ and reads dataFile_. The
// sign-in is not part of the stored data, so a new kit starts signed out even when it finds
// progress and scores.
LocalGamesKit::LocalGamesKit(Registration registration, const Switches& switches, std::filesystem::path dataFile)
    : registration_(std::move(registration)), switches_(switches), dataFile_(std::move(dataFile)) {
    load();
}

std::string LocalGamesKit::playerName() const { return signedIn_ ? kPlayer : std::string(); }

// The verdict is fixed at the call, but signedIn_ changes only when the answer runs, so
// isAuthenticated() stays false in between. A refused attempt does not undo an earlier sign-in.
void LocalGamesKit::authenticate(std::function<void(bool)> done) {
    const bool accept = !switches_.refuseSignIn;
    // The lambda holds a bare `this`, so alive_ has to go along with it. The other deferred
    // answers of this class follow the same rule.
    answerLater(switches_.gamesDelayFrames, alive_, [this, accept, done = std::move(done)] {
        if (accept) signedIn_ = true;
        recordCall(kKit, "sign_in", {accept ? "accepted" : "refused"});
        if (done) done(accept);
    });
}

// Sign-in and progress are read when the answer runs, not at the call, so a sign-in answered in
// the meantime counts.
void LocalGamesKit::loadAchievements(std::function<void(std::vector<AchievementProgress>)> done) {
    answerLater(switches_.gamesDelayFrames, alive_, [this, done = std::move(done)] {
        // A player who is not signed in gets nothing from the service.
        std::vector<AchievementProgress> list = signedIn_ ? achievements() : std::vector<AchievementProgress>{};
        recordCall(kKit, "load_achievements", {std::to_string(list.size())});
        if (done) done(std::move(list));
    });
}

void LocalGamesKit::reportProgress(std::string_view id, double percent, std::function<void(bool)> done) {
    // The view may no longer be valid on a later frame, so the answer carries its own copy of the
    // identifier.
    answerLater(switches_.gamesDelayFrames, alive_, [this, id = std::string(id), percent, done = std::move(done)] {
        // The comparison also refuses NaN, which is never >= 0. A report of -1 is refused, while
        // 150 is accepted and counted as 100.
        const bool accepted = signedIn_ && registeredAchievement(id) && percent >= 0.0;
        if (accepted) {
            // Progress only rises. With 40 stored, a report of 30 changes nothing and writes no
            // file, yet is still answered as accepted; a report of 60 is stored and saved at once.
            double& stored = progress_[id];
            const double clamped = std::min(percent, 100.0);
            if (clamped > stored) {
                stored = clamped;
                save();
            }
        }
        // The identifier is configuration and stays out of the record.
        recordCall(kKit, "report_progress", {percentText(percent), accepted ? "accepted" : "refused"});
        if (done) done(accepted);
    });
}

// There is no callback here: whether the score was accepted shows only in the record and in
// topScores().
void LocalGamesKit::reportScore(std::int64_t score, std::string_view leaderboard) {
    answerLater(switches_.gamesDelayFrames, alive_, [this, score, board = std::string(leaderboard)] {
        const bool accepted = signedIn_ && registeredLeaderboard(board);
        if (accepted) {
            std::vector<ScoreEntry>& list = scores_[board];
            list.push_back({kPlayer, score});
            // The new entry stands last before the stable sort, so it lands behind earlier equal
            // scores. With ten scores kept and 50 the lowest, another 50 comes eleventh and is cut
            // off below.
            std::stable_sort(list.begin(), list.end(),
                             [](const ScoreEntry& a, const ScoreEntry& b) { return a.value > b.value; });
            if (list.size() > kScoresKept) list.resize(kScoresKept);
            save();
        }
        recordCall(kKit, "report_score", {std::to_string(score), accepted ? "accepted" : "refused"});
    });
}

// Unlike the load and report calls, this acts at once. Without a sign-in, screen_ keeps its value
// and only the attempt is recorded.
void LocalGamesKit::showAchievements() {
    if (!signedIn_) {
        recordCall(kKit, "show_achievements", {"not_signed_in"});
        return;
    }
    screen_ = GamesScreen::Achievements;
    int unlocked = 0;
    const std::vector<AchievementProgress> list = achievements();
    for (const AchievementProgress& a : list) unlocked += a.completed ? 1 : 0;
    recordCall(kKit, "show_achievements", {std::to_string(unlocked), std::to_string(list.size())});
}

// The record gets one argument per registered leaderboard, in registration order, with "-" holding
// the place of a board without scores. Two boards, the first with a best of 900 and the second
// empty, give "900", "-".
void LocalGamesKit::showLeaderboard() {
    if (!signedIn_) {
        recordCall(kKit, "show_leaderboard", {"not_signed_in"});
        return;
    }
    screen_ = GamesScreen::Leaderboard;
    std::vector<std::string> args;
    for (const std::string& board : registration_.leaderboards) {
        const std::vector<ScoreEntry> top = topScores(board, 1);
        args.push_back(top.empty() ? "-" : std::to_string(top.front().value));
    }
    recordCall(kKit, "show_leaderboard", args);
}

void LocalGamesKit::closeScreen() {
    // Closing with no screen open does nothing, so repeated calls leave a single record.
    if (screen_ == GamesScreen::None) return;
    screen_ = GamesScreen::None;
    recordCall(kKit, "close_screen");
}

// The list follows the registration order and includes achievements with no progress yet, at 0.
// Sign-in is not checked here; loadAchievements() and showAchievements() do that themselves.
std::vector<AchievementProgress> LocalGamesKit::achievements() const {
    std::vector<AchievementProgress> list;
    for (const std::string& id : registration_.achievements) {
        const auto it = progress_.find(id);
        const double p = it == progress_.end() ? 0.0 : it->second;
        list.push_back({id, p, p >= 100.0});
    }
    return list;
}

// Taking the front of the list is enough because reportScore() and load() both leave it sorted
// from highest to lowest. An unknown leaderboard gives an empty result. The count is tested before
// the casts, since -1 as a size_t would be huge and return the whole list.
std::vector<ScoreEntry> LocalGamesKit::topScores(std::string_view leaderboard, int count) const {
    const auto it = scores_.find(leaderboard);
    if (it == scores_.end() || count <= 0) return {};
    std::vector<ScoreEntry> top = it->second;
    if (top.size() > static_cast<std::size_t>(count)) top.resize(static_cast<std::size_t>(count));
    return top;
}

bool LocalGamesKit::registeredAchievement(std::string_view id) const {
    return std::find(registration_.achievements.begin(), registration_.achievements.end(), id) !=
           registration_.achievements.end();
}

bool LocalGamesKit::registeredLeaderboard(std::string_view id) const {
    return std::find(registration_.leaderboards.begin(), registration_.leaderboards.end(), id) !=
           registration_.leaderboards.end();
}

// save() writes under these names and load() looks them up again, so a name has to stay with its
// achievement between launches. The fallback depends on position: index 0 without a stored name
// becomes "achievement1", and reordering the registration would hand its progress to another
// achievement.
std::string LocalGamesKit::storedName(std::size_t index) const {
    if (index < registration_.storedNames.size() && !registration_.storedNames[index].empty())
        return registration_.storedNames[index];
    return "achievement" + std::to_string(index + 1);
}

// The first bad file gets ".bad" added to its name, the next ones ".bad-2", ".bad-3" and so on, so
// earlier ones are not overwritten. If the rename fails, the data file stays where it was.
std::string LocalGamesKit::setAside() const {
    const std::string base = dataFile_.string() + ".bad";
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(dataFile_, target, ec);
    return ec ? std::string() : target.filename().string();
}

void LocalGamesKit::load() {
    std::error_code ec;
    // A save cut short before its rename leaves its temporary file; the data file itself is whole.
    std::filesystem::path partial = dataFile_;
    partial += ".tmp";
    std::filesystem::remove(partial, ec);
    if (!std::filesystem::exists(dataFile_, ec)) return;  // first launch
    // Anything but a regular file (a folder, a pipe that would never end) is set aside unread.
    std::ifstream in;
    if (std::filesystem::is_regular_file(dataFile_, ec)) in.open(dataFile_, std::ios::binary);
    std::stringstream buffer;
    if (in) buffer << in.rdbuf();
    in.close();
    const std::string name = dataFile_.filename().string();
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object. Empty text from a file that was not opened, and valid JSON such as a bare array,
    // therefore take the same branch below.
    const trace::Json doc = trace::Json::parse(buffer.str(), nullptr, false);
    if (!doc.is_object()) {
        // Keep the damaged file for a look later, and start afresh rather than lose every later report.
        const std::string aside = setAside();
        log::warning("kits: the games service data " + name + " is unreadable; it is set aside" +
                     (aside.empty() ? "" : " as " + aside) + " and the service starts empty");
        return;
    }
    // Every value is read only when it has its type; anything else marks the file as bad.
    bool wellTyped = true;
    // Hands its argument back so it can sit inside a condition, and remembers any failure. One bad
    // value marks the file, while the loops go on to collect the good ones.
    auto check = [&wellTyped](bool ok) {
        wellTyped = wellTyped && ok;
        return ok;
    };
    // A missing section is not an error; only one of the wrong type marks the file.
    if (auto a = doc.find("achievements"); a != doc.end() && check(a->is_object())) {
        for (const auto& [stored, value] : a->items()) {
            if (!check(value.is_number())) continue;
            // Files of earlier versions named achievements by their identifiers.
            std::string id;
            for (std::size_t i = 0; i < registration_.achievements.size() && id.empty(); ++i)
                if (stored == storedName(i) || stored == registration_.achievements[i])
                    id = registration_.achievements[i];
            // A number out of range is not a type error: 140 is read as 100. A name that matches
            // no registered achievement is skipped without marking the file, and the next save()
            // leaves it out.
            if (!id.empty()) progress_[id] = std::clamp(value.get<double>(), 0.0, 100.0);
        }
    }
    if (auto l = doc.find("leaderboards"); l != doc.end() && check(l->is_object())) {
        for (const auto& [board, entries] : l->items()) {
            if (!check(entries.is_array())) continue;
            // The board is not checked against the registration, so scores of a board no longer
            // registered are kept and written back by save().
            std::vector<ScoreEntry>& list = scores_[board];
            for (const auto& e : entries) {
                if (!check(e.is_object())) continue;
                const auto score = e.find("score");
                const auto player = e.find("player");
                // The score is required and must be an integer, so 12.5 marks the file and drops
                // that entry. The end test comes first because the iterator must not be followed
                // when the key is absent.
                if (!check(score != e.end() && score->is_number_integer())) continue;
                if (player != e.end() && !check(player->is_string())) continue;
                list.push_back({player == e.end() ? std::string(kPlayer) : player->get<std::string>(),
                                score->get<std::int64_t>()});
            }
            // The file may list scores in any order and number, so the order and limit that
            // topScores() and reportScore() work with are restored here.
            std::stable_sort(list.begin(), list.end(),
                             [](const ScoreEntry& x, const ScoreEntry& y) { return x.value > y.value; });
            if (list.size() > kScoresKept) list.resize(kScoresKept);
        }
    }
    if (!wellTyped) {
        // The bad file has to be moved before save() writes the good values to the same path; the
        // other way round, the original would be replaced before it could be kept.
        const std::string aside = setAside();
        log::warning("kits: the games service data " + name + " holds values of the wrong type; it is set aside" +
                     (aside.empty() ? "" : " as " + aside) + " and its good values are kept");
        save();
    }
}

// Writes the whole state each time, not just the change. Achievements without a progress entry are
// left out and read back as 0.
void LocalGamesKit::save() const {
    trace::Json doc = trace::Json::object();
    trace::Json a = trace::Json::object();
    for (std::size_t i = 0; i < registration_.achievements.size(); ++i)
        if (const auto it = progress_.find(registration_.achievements[i]); it != progress_.end())
            a[storedName(i)] = it->second;
    doc["achievements"] = a;
    trace::Json l = trace::Json::object();
    for (const auto& [board, list] : scores_) {
        trace::Json entries = trace::Json::array();
        for (const ScoreEntry& e : list) entries.push_back({{"player", e.player}, {"score", e.value}});
        l[board] = entries;
    }
    doc["leaderboards"] = l;
    writeFileAtomically(dataFile_, doc.dump(2) + "\n");
}

}  // namespace engine::kits
