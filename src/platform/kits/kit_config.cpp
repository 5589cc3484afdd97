// Reading the kits' configuration file, its environment overrides and the forms of its values.
#include "platform/kits/kit_config.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/trace.h"

namespace engine::kits::config {

namespace {

using Value = std::vector<std::string>;

struct State {
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;  // file, then environment
    std::map<std::string, Value, std::less<>> overrides;
};

State& state() {
    static State s;
    return s;
}

std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string part(text.substr(start, comma - start));
        part.erase(0, part.find_first_not_of(" \t"));
        part.erase(part.find_last_not_of(" \t") + 1);
        if (!part.empty()) parts.push_back(std::move(part));
        start = comma + 1;
    }
    return parts;
}

std::string environmentName(std::string_view key) {
    std::string name = "ZINTARO_";
    for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool matches(const std::string& value, const char* pattern) { return std::regex_match(value, std::regex(pattern)); }

bool httpAddress(const std::string& v) { return matches(v, R"(https?://[^\s"<>]+)"); }

bool achievementList(const Value& v) {
    if (v.size() != 22) return false;
    for (const std::string& id : v)
        if (!matches(id, "[A-Za-z0-9_-]{18}") || id.compare(0, 16, v.front(), 0, 16) != 0) return false;
    return true;
}

bool single(const Value& v, bool (*check)(const std::string&)) { return v.size() == 1 && check(v.front()); }

void loadFileInto(State& s) {
    const std::optional<std::string> text = resources::loadText("config/services");
    if (!text) {
        log::warning("kits: no configuration file config/services; the kits run unconfigured");
        return;
    }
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
                for (const auto& item : value)
                    if (item.is_string()) v.push_back(item.get<std::string>());
            } else {
                continue;
            }
            s.values[group + "." + name] = std::move(v);
        }
    }
}

constexpr const char* kKnownKeys[] = {kAttributionDevKey, kAttributionAppId, kAdsAppId, kAdsRewardedUnitId,
                                      kAdsInterstitialUnitId, kMediationAppKey, kAchievements, kOtherAchievements,
                                      kLeaderboards, kShareMicroblogIntent, kShareFeedDialog, kShareSocialAppId,
                                      kShareSite, kSharePicture, kShareSocialHome};

void applyEnvironment(State& s) {
    std::vector<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
    for (const auto& entry : s.values)
        if (std::find(keys.begin(), keys.end(), entry.first) == keys.end()) keys.push_back(entry.first);
    for (const std::string& key : keys) {
        const char* env = std::getenv(environmentName(key).c_str());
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
        s.loaded = true;
        s.values.clear();
        loadFileInto(s);
        for (const auto& [key, value] : s.values)
            if (!hasExpectedForm(key, value)) log::warning("kits: configuration value " + key + " is not of the expected form");
        applyEnvironment(s);
    }
    return s;
}

const Value* find(std::string_view key) {
    State& s = loaded();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return &it->second;
    if (auto it = s.values.find(key); it != s.values.end()) return &it->second;
    return nullptr;
}

}  // namespace

bool hasExpectedForm(std::string_view key, const Value& v) {
    if (key == kAttributionDevKey) return single(v, [](const std::string& s) { return matches(s, "[A-Za-z0-9]{22}"); });
    if (key == kAttributionAppId)
        return single(v, [](const std::string& s) { return matches(s, "[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+"); });
    if (key == kAdsAppId) return single(v, [](const std::string& s) { return matches(s, "ca-app-pub-[0-9]{16}~[0-9]{10}"); });
    if (key == kAdsRewardedUnitId || key == kAdsInterstitialUnitId)
        return single(v, [](const std::string& s) { return matches(s, "ca-app-pub-[0-9]{16}/[0-9]{10}"); });
    if (key == kMediationAppKey) return single(v, [](const std::string& s) { return matches(s, "[0-9A-Fa-f]{8}"); });
    if (key == kAchievements) return achievementList(v);
    if (key == kShareSocialAppId) return single(v, [](const std::string& s) { return matches(s, "[0-9]+"); });
    if (key == kShareMicroblogIntent)
        return single(v, [](const std::string& s) { return httpAddress(s) && s.ends_with("intent/tweet"); });
    if (key == kShareFeedDialog)
        return single(v, [](const std::string& s) { return httpAddress(s) && s.ends_with("dialog/feed"); });
    if (key == kShareSite || key == kSharePicture || key == kShareSocialHome) return single(v, httpAddress);
    return true;
}

std::string text(std::string_view key) {
    const Value* v = find(key);
    return v && !v->empty() ? v->front() : std::string();
}

std::vector<std::string> list(std::string_view key) {
    const Value* v = find(key);
    return v ? *v : Value{};
}

bool setOverride(std::string_view key, std::string_view value) {
    Value v = splitList(value);
    if (!hasExpectedForm(key, v)) {
        log::warning("kits: the override of " + std::string(key) + " is not of the expected form and is ignored");
        return false;
    }
    state().overrides[std::string(key)] = std::move(v);
    return true;
}

void clearOverrides() { state().overrides.clear(); }

void reload() { state().loaded = false; }

std::vector<std::string> secretValues() {
    // Share addresses are opened in the browser (and so traced by design); they are not secrets.
    std::vector<std::string> out;
    for (const char* key : {kAttributionDevKey, kAttributionAppId, kAdsAppId, kAdsRewardedUnitId, kAdsInterstitialUnitId,
                            kMediationAppKey, kAchievements})
        for (const std::string& v : list(key)) out.push_back(v);
    return out;
}

}  // namespace engine::kits::config
