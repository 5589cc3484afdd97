// Reading the kits' configuration file, its environment overrides and the forms of its values.
#include "platform/kits/kit_config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/storage/resources.h"

namespace engine::kits::config {

namespace {

using Value = std::vector<std::string>;

// Answers lookups by key from two layers: the overrides first, then the values, which start from
// the file and are overwritten by environment variables. The first lookup fills the values through
// loaded(), which drops file entries of the wrong form before it applies the environment. reload()
// only clears the flag, so the next lookup repeats this, and the overrides survive because they
// are kept apart. Public functions that touch this state hold the configuration mutex and hand out
// copies.
struct State {
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;  // file, then environment
    std::map<std::string, Value, std::less<>> overrides;
};

// Gives the state as it is, without reading the file; lookups go through loaded() instead. The
// caller must hold the configuration mutex.
State& state() {
    static State s;
    return s;
}
// The configuration is one for the program; worlds on other threads read it too.
std::recursive_mutex configuration;

// Splits at commas, trims spaces and tabs, and drops empty parts: " a, ,b," gives "a" and "b".
// Text of nothing but commas and blanks gives an empty list.
std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string part(text.substr(start, comma - start));
        // For an all-blank part the search returns npos and this erases everything; the next
        // search then also returns npos, and npos + 1 wraps to 0, which is a valid erase on the
        // empty string.
        part.erase(0, part.find_first_not_of(" \t"));
        part.erase(part.find_last_not_of(" \t") + 1);
        if (!part.empty()) parts.push_back(std::move(part));
        start = comma + 1;
    }
    return parts;
}

std::string environmentName(std::string_view key) {
    std::string name = "ZINTARO_";
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The forms are checked by plain loops: a regular expression recurses on the length of its input,
// and a configuration value can be as long as the environment lets it be.
constexpr std::size_t kLongestValue = 2048;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Exactly `count` characters from `at` that pass `test`.
bool run(std::string_view s, std::size_t at, std::size_t count, bool (*test)(char)) {
    // Tested first so that the loop never indexes past the end. A count of 0 passes, which
    // packageName relies on for one-letter parts.
    if (s.size() < at + count) return false;
    for (std::size_t i = at; i < at + count; ++i)
        if (!test(s[i])) return false;
    return true;
}

// Empty text is refused here, since run() alone would accept it.
bool allOf(std::string_view s, bool (*test)(char)) { return !s.empty() && run(s, 0, s.size(), test); }

bool httpAddress(const std::string& v) {
    std::string_view rest(v);
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return false;
    return allOf(
        rest, [](char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != '"' && c != '<' && c != '>'; });
}

// "ca-app-pub-" 16 digits, the separator, 10 digits.
bool adsIdentifier(const std::string& v, char separator) {
    constexpr std::string_view kPrefix = "ca-app-pub-";
    // The 27 is 16 digits, one separator and 10 digits, so the whole is 11 + 27 = 38 characters
    // with the separator at index 27. The size test comes first and keeps that index in range.
    return v.size() == kPrefix.size() + 27 && v.starts_with(kPrefix) && run(v, kPrefix.size(), 16, isDigit) &&
           v[kPrefix.size() + 16] == separator && run(v, kPrefix.size() + 17, 10, isDigit);
}

// Reverse-domain names: parts of a letter then letters, digits or "_", at least two of them.
bool packageName(const std::string& v) {
    std::size_t parts = 0, start = 0;
    // With "<=" the part after a final dot is examined too, so "com.example." fails on its empty
    // last part, and so does an empty name.
    while (start <= v.size()) {
        std::size_t dot = v.find('.', start);
        if (dot == std::string::npos) dot = v.size();
        const std::string_view part = std::string_view(v).substr(start, dot - start);
        // The empty test must stay first: front() needs a character, and size() - 1 would wrap
        // around on an empty part.
        if (part.empty() || !isLetter(part.front()) ||
            !run(part, 1, part.size() - 1, [](char c) { return isLetter(c) || isDigit(c) || c == '_'; }))
            return false;
        ++parts;
        start = dot + 1;
    }
    return parts >= 2;
}

bool achievementIdentifier(const std::string& id) {
    return id.size() == 18 && allOf(id, [](char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '-'; });
}

// Each identifier's length is checked before its prefix is compared, and the first one is compared
// with itself. The order of the list is kept as given.
bool achievementList(const Value& v) {
    if (v.size() != 22) return false;
    for (const std::string& id : v)
        if (!achievementIdentifier(id) || id.compare(0, 16, v.front(), 0, 16) != 0) return false;
    return true;
}

// The size test guards front(). As splitList runs before this check, an environment value or
// override containing a comma becomes two items and is refused for a single-valued key.
bool single(const Value& v, bool (*check)(const std::string&)) { return v.size() == 1 && check(v.front()); }

// Stores whatever strings and string lists the file holds, unchecked; loaded() tests their forms
// afterwards. A missing or malformed file leaves the values empty, so the environment can still
// supply them.
void loadFileInto(State& s) {
    const std::optional<std::string> text = resources::loadText("config/services");
    if (!text) {
        log::warning("kits: no configuration file config/services; the kits run unconfigured");
        return;
    }
    // The last argument turns parse exceptions off; broken text gives a discarded value, which
    // fails the is_object() test below.
    const trace::Json doc = trace::Json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        log::warning("kits: the configuration file config/services is not a JSON object");
        return;
    }
    for (const auto& [group, entries] : doc.items()) {
        if (!entries.is_object()) continue;
        for (const auto& [name, value] : entries.items()) {
            Value v;
            if (value.is_string()) {
                v.push_back(value.get<std::string>());
            } else if (value.is_array()) {
                // Items that are not strings are skipped, so a 22-item achievement list with one
                // number in it ends up with 21 and is later refused.
                for (const auto& item : value)
                    if (item.is_string()) v.push_back(item.get<std::string>());
            } else {
                continue;
            }
            s.values[group + "." + name] = std::move(v);
        }
    }
}

constexpr const char* kKnownKeys[] = {
    kAttributionDevKey, kAttributionAppId, kAdsAppId,          kAdsRewardedUnitId, kAdsInterstitialUnitId,
    kMediationAppKey,   kAchievements,     kOtherAchievements, kLeaderboards,      kShareMicroblogIntent,
    kShareFeedDialog,   kShareSocialAppId, kShareSite,         kSharePicture,      kShareSocialHome};

// Looks up a variable for each known key, even one the file lacks, and for any further key the
// file brought in. A key that is in neither set cannot be introduced from the environment.
void applyEnvironment(State& s) {
    std::vector<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
    for (const auto& entry : s.values)
        if (std::find(keys.begin(), keys.end(), entry.first) == keys.end()) keys.push_back(entry.first);
    for (const std::string& key : keys) {
        const char* env = std::getenv(environmentName(key).c_str());
        // A variable set to nothing counts as unset. A lone comma does not: for a key without a
        // form rule, such as the leaderboards, it replaces the file's value with an empty list.
        if (!env || !*env) continue;
        Value v = splitList(env);
        if (!hasExpectedForm(key, v)) {
            log::warning("kits: " + environmentName(key) + " is not of the expected form; the file's value stays");
            continue;
        }
        s.values[key] = std::move(v);
    }
}

State& loaded() {
    State& s = state();
    if (!s.loaded) {
        // Set before reading, so a missing file is tried and warned about once, not at each
        // lookup.
        s.loaded = true;
        s.values.clear();
        loadFileInto(s);
        // Runs before the environment is applied, so a bad file value is already gone when a
        // variable is refused. erase() returns the next entry, which keeps the iterator valid.
        for (auto it = s.values.begin(); it != s.values.end();) {
            if (hasExpectedForm(it->first, it->second)) {
                ++it;
                continue;
            }
            log::warning("kits: configuration value " + it->first + " is not of the expected form");
            it = s.values.erase(it);
        }
        applyEnvironment(s);
    }
    return s;
}

// The pointer leads into the maps, so it may be used only while the caller holds the mutex. An
// override that is an empty list still hides the value below it.
const Value* find(std::string_view key) {
    State& s = loaded();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return &it->second;
    if (auto it = s.values.find(key); it != s.values.end()) return &it->second;
    return nullptr;
}

}  // namespace

// The length limit comes first and covers keys without a rule too, but it applies to each item,
// not to their number. Uses no shared state, so it needs no lock.
bool hasExpectedForm(std::string_view key, const Value& v) {
    for (const std::string& item : v)
        if (item.size() > kLongestValue) return false;
    if (key == kAttributionDevKey)
        return single(v, [](const std::string& s) {
            return s.size() == 22 && allOf(s, [](char c) { return isLetter(c) || isDigit(c); });
        });
    if (key == kAttributionAppId) return single(v, packageName);
    if (key == kAdsAppId) return single(v, [](const std::string& s) { return adsIdentifier(s, '~'); });
    if (key == kAdsRewardedUnitId || key == kAdsInterstitialUnitId)
        return single(v, [](const std::string& s) { return adsIdentifier(s, '/'); });
    if (key == kMediationAppKey)
        return single(v, [](const std::string& s) { return s.size() == 8 && allOf(s, isHexDigit); });
    if (key == kAchievements) return achievementList(v);
    if (key == kShareSocialAppId) return single(v, [](const std::string& s) { return allOf(s, isDigit); });
    if (key == kShareMicroblogIntent)
        return single(v, [](const std::string& s) { return httpAddress(s) && s.ends_with("intent/tweet"); });
    if (key == kShareFeedDialog)
        return single(v, [](const std::string& s) { return httpAddress(s) && s.ends_with("dialog/feed"); });
    if (key == kShareSite || key == kSharePicture || key == kShareSocialHome) return single(v, httpAddress);
    return true;
}

std::string text(std::string_view key) {
    const std::lock_guard<std::recursive_mutex> held(configuration);
    const Value* v = find(key);
    return v && !v->empty() ? v->front() : std::string();
}

std::vector<std::string> list(std::string_view key) {
    const std::lock_guard<std::recursive_mutex> held(configuration);
    const Value* v = find(key);
    return v ? *v : Value{};
}

bool setOverride(std::string_view key, std::string_view value) {
    Value v = splitList(value);
    if (!hasExpectedForm(key, v)) {
        log::warning("kits: the override of " + std::string(key) + " is not of the expected form and is ignored");
        return false;
    }
    const std::lock_guard<std::recursive_mutex> held(configuration);
    // Goes through state(), not loaded(), so an override can be stored before the file has been
    // read.
    state().overrides[std::string(key)] = std::move(v);
    return true;
}

void clearOverrides() {
    const std::lock_guard<std::recursive_mutex> held(configuration);
    state().overrides.clear();
}

void reload() {
    const std::lock_guard<std::recursive_mutex> held(configuration);
    state().loaded = false;
}

std::vector<std::string> secretValues() {
    const std::lock_guard<std::recursive_mutex> held(configuration);
    // Share addresses are opened in the browser (and so traced by design); they are not secrets.
    std::vector<std::string> out;
    // list() takes the mutex again, which works only because it is recursive. The result holds the
    // values in effect: a file value hidden by an override is not in it.
    for (const char* key : {kAttributionDevKey, kAttributionAppId, kAdsAppId, kAdsRewardedUnitId,
                            kAdsInterstitialUnitId, kMediationAppKey, kAchievements})
        for (const std::string& v : list(key)) out.push_back(v);
    return out;
}

}  // namespace engine::kits::config
