// Reading the service's answers without trusting their shape: a field of another type than expected
// reads as missing, so a wrong answer shows nothing rather than stopping the game.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace zintaro::online {

inline std::int64_t jsonInteger(const nlohmann::json& doc, const char* key, std::int64_t otherwise = 0) {
    if (!doc.is_object()) return otherwise;
    const auto it = doc.find(key);
    return it != doc.end() && it->is_number_integer() ? it->get<std::int64_t>() : otherwise;
}

inline std::string jsonText(const nlohmann::json& doc, const char* key) {
    if (!doc.is_object()) return {};
    const auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline const nlohmann::json& jsonField(const nlohmann::json& doc, const char* key) {
    static const nlohmann::json missing;
    if (!doc.is_object()) return missing;
    const auto it = doc.find(key);
    return it != doc.end() ? *it : missing;
}

}  // namespace zintaro::online
