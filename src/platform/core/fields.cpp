// JSON forms of field values and the same as text for hashing, and calling operations by name.
#include "platform/core/fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

trace::Json fieldValue(bool v) { return v; }
trace::Json fieldValue(int v) { return v; }

namespace {

// A float as fields show it: the double nearest the shortest text that reads back as the same float, so
// that 0.93f dumps as 0.93 and not as 0.9300000071525574. Finite values only.
double shownAsDouble(float v) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    double d = 0.0;
    if (written.ec == std::errc() && std::from_chars(buffer, written.ptr, d).ec == std::errc()) return d;
#endif
    return std::strtod(shortestDecimal(v).c_str(), nullptr);
}

}  // namespace

trace::Json fieldValue(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    return shownAsDouble(v);
}

trace::Json fieldValue(double v) { return v; }
trace::Json fieldValue(const std::string& v) { return v; }
trace::Json fieldValue(const char* v) { return v ? trace::Json(v) : trace::Json(nullptr); }
trace::Json fieldValue(const Vec2& v) { return trace::Json::array({fieldValue(v.x), fieldValue(v.y)}); }
trace::Json fieldValue(const Vec3& v) {
    return trace::Json::array({fieldValue(v.x), fieldValue(v.y), fieldValue(v.z)});
}
trace::Json fieldValue(const Quat& v) {
    const Vec3 e = toEulerDegrees(v);
    return fieldValue(e);
}
trace::Json fieldValue(const glm::vec4& v) {
    return trace::Json::array({fieldValue(v.r), fieldValue(v.g), fieldValue(v.b), fieldValue(v.a)});
}
trace::Json fieldValue(std::nullptr_t) { return nullptr; }
trace::Json fieldValue(const Template* v) { return v ? trace::Json(v->name) : trace::Json(nullptr); }
trace::Json fieldValue(const Template& v) { return v.name; }

trace::Json referenceName(const void* target, bool isObject) {
    if (!target) return nullptr;
    if (isObject) return static_cast<const GameObject*>(target)->name();
    return static_cast<const Component*>(target)->object().name();
}

const std::string* referencedName(const void* target, bool isObject) {
    if (!target) return nullptr;
    if (isObject) return &static_cast<const GameObject*>(target)->name();
    return &static_cast<const Component*>(target)->object().name();
}

// --- the same values as text, as the JSON library's dump writes them -----------------------------

namespace {

// A double as dump() writes it: null when not finite, else the JSON library's own shortest form ("0.5",
// "8.0"), from its serializer's number writer (the Debian package's version is the one we build with).
void writeDouble(FieldText& out, double v) {
    if (!std::isfinite(v)) {
        out.write("null");
        return;
    }
    char buffer[64];
    const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, v);
    out.write(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace

void writeFieldText(FieldText& out, bool v) { out.write(v ? "true" : "false"); }

void writeFieldText(FieldText& out, int v) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.write(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

namespace {

// The text of recently written floats, by their bits: a check hash writes the same values (sizes,
// colours, lanes, zeros) every time, and their text takes three conversions to make.
struct FloatText {
    std::uint32_t bits = 0;
    std::uint8_t length = 0;  // 0: empty slot
    char text[27] = {};
};
constexpr std::size_t kFloatTexts = 1024;
thread_local FloatText floatTexts[kFloatTexts];

}  // namespace

void writeFieldText(FieldText& out, float v) {
    if (!std::isfinite(v)) {
        out.write("null");
        return;
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    FloatText& slot = floatTexts[(bits * 2654435761u) >> 22];
    if (slot.length == 0 || slot.bits != bits) {
        char buffer[64];
        const double shown = shownAsDouble(v);
        const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, shown);
        const auto length = static_cast<std::size_t>(end - buffer);
        if (length > sizeof slot.text) {
            writeDouble(out, shown);
            return;
        }
        std::memcpy(slot.text, buffer, length);
        slot.length = static_cast<std::uint8_t>(length);
        slot.bits = bits;
    }
    out.write(std::string_view(slot.text, slot.length));
}

void writeFieldText(FieldText& out, double v) { writeDouble(out, v); }
void writeFieldText(FieldText& out, const std::string& v) { writeJsonString(out, v); }

void writeFieldText(FieldText& out, const char* v) {
    if (v) {
        writeJsonString(out, v);
    } else {
        out.write("null");
    }
}

void writeFieldText(FieldText& out, const Vec2& v) { writeFieldTextArray(out, std::array<float, 2>{v.x, v.y}); }
void writeFieldText(FieldText& out, const Vec3& v) { writeFieldTextArray(out, std::array<float, 3>{v.x, v.y, v.z}); }
void writeFieldText(FieldText& out, const glm::vec4& v) {
    writeFieldTextArray(out, std::array<float, 4>{v.r, v.g, v.b, v.a});
}
void writeFieldText(FieldText& out, const Quat& v) { writeFieldText(out, toEulerDegrees(v)); }

void writeFieldText(FieldText& out, const Template* v) {
    if (v) {
        writeJsonString(out, v->name);
    } else {
        out.write("null");
    }
}

void writeFieldText(FieldText& out, const Template& v) { writeJsonString(out, v.name); }
void writeFieldText(FieldText& out, std::nullptr_t) { out.write("null"); }

// Quotes, backslashes and control characters escaped as dump() does; other bytes (UTF-8) as they are.
void writeJsonString(FieldText& out, std::string_view v) {
    out.write("\"");
    std::size_t plain = 0;  // start of the run of bytes not yet written
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto c = static_cast<unsigned char>(v[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.write(v.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '"': out.write("\\\""); break;
            case '\\': out.write("\\\\"); break;
            case '\b': out.write("\\b"); break;
            case '\t': out.write("\\t"); break;
            case '\n': out.write("\\n"); break;
            case '\f': out.write("\\f"); break;
            case '\r': out.write("\\r"); break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
                out.write(std::string_view(escaped, sizeof escaped));
            }
        }
    }
    out.write(v.substr(plain));
    out.write("\"");
}

Operations::Result Operations::call(std::string_view name, std::optional<int> argument) const {
    for (const auto& [n, op] : plain_) {
        if (n != name) continue;
        if (argument) return Result::TakesNoArgument;
        op();
        return Result::Done;
    }
    for (const auto& [n, op] : withInt_) {
        if (n != name) continue;
        if (!argument) return Result::NeedsInt;
        op(*argument);
        return Result::Done;
    }
    return Result::Unknown;
}

bool Operations::has(std::string_view name) const {
    for (const auto& p : plain_)
        if (p.first == name) return true;
    for (const auto& p : withInt_)
        if (p.first == name) return true;
    return false;
}

}  // namespace engine
