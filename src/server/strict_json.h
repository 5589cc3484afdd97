// Request bodies read strictly: one JSON object holding only the fields named, each of its type;
// anything else is refused with a message that names the fields at fault.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zintaro::server {

enum class JsonType { String, Integer, Number, Boolean, Object };

struct FieldRule {
    const char* name;
    JsonType type;
    bool required = false;
};

struct StrictBody {
    nlohmann::json value;  // an object when error is empty
    std::string error;
};

// An empty body reads as {}.
StrictBody readStrict(std::string_view body, std::initializer_list<FieldRule> rules);

}  // namespace zintaro::server
