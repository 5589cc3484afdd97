// The strict reading of request bodies: parse, then every field checked against its rule.
#include "server/strict_json.h"

#include <vector>

namespace zintaro::server {

namespace {

// Reads a request body into one JSON object and holds it against the caller's field rules. A body
// that is not a JSON object is refused at once; after that the faults of all fields are gathered,
// so one reply names them together. A refused body leaves a null value beside its error.
bool hasType(const nlohmann::json& v, JsonType type) {
    switch (type) {
        case JsonType::String: return v.is_string();
        // 5 passes as Integer and as Number, but 5.0 parses as a float and passes only as Number.
        case JsonType::Integer: return v.is_number_integer();
        case JsonType::Number: return v.is_number();
        case JsonType::Boolean: return v.is_boolean();
        case JsonType::Object: return v.is_object();
    }
    return false;
}

const char* typeName(JsonType type) {
    switch (type) {
        case JsonType::String: return "a string";
        case JsonType::Integer: return "an integer";
        case JsonType::Number: return "a number";
        case JsonType::Boolean: return "true or false";
        case JsonType::Object: return "an object";
    }
    return "";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

StrictBody readStrict(std::string_view body, std::initializer_list<FieldRule> rules) {
    StrictBody out;
    // A blank body still goes through the rules below, so its required fields are reported
    // missing.
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        out.value = nlohmann::json::object();
    } else {
        // With false as the third argument a syntax error gives a discarded value instead of an
        // exception.
        out.value = nlohmann::json::parse(body, nullptr, false);
        if (out.value.is_discarded()) {
            out.value = nullptr;
            out.error = "the body is not JSON";
            return out;
        }
        if (!out.value.is_object()) {
            out.value = nullptr;
            out.error = "the body must be a JSON object";
            return out;
        }
    }
    std::vector<std::string> faults;
    for (const auto& [key, v] : out.value.items()) {
        const FieldRule* rule = nullptr;
        for (const auto& r : rules) {
            if (key == r.name) rule = &r;
        }
        if (rule == nullptr) {
            // The key is the client's own text, so dump() quotes and escapes it.
            faults.push_back("unknown field " + nlohmann::json(key).dump());
        } else if (!hasType(v, rule->type)) {
            faults.push_back("field \"" + key + "\" must be " + typeName(rule->type));
        }
    }
    for (const auto& r : rules) {
        // A field sent as null counts as present here; the type check above has already faulted
        // it.
        if (r.required && !out.value.contains(r.name))
            faults.push_back(std::string("missing field \"") + r.name + "\"");
    }
    if (!faults.empty()) {
        out.error = joined(faults);
        out.value = nullptr;
    }
    return out;
}

}  // namespace zintaro::server
