// JSON forms of field values, and calling operations by name.
#include "platform/fields.h"

#include <cmath>
#include <cstdlib>

#include "platform/number_text.h"
#include "platform/object.h"
#include "platform/world.h"

namespace engine {

trace::Json fieldValue(bool v) { return v; }
trace::Json fieldValue(int v) { return v; }

trace::Json fieldValue(float v) {
    // The shortest text that reads back as the same float, so 0.93f dumps as 0.93.
    if (!std::isfinite(v)) return static_cast<double>(v);
    // Widening the float directly would keep its rounding error, 0.93000000715 and so on; reading
    // the short text as a double gives the double nearest to 0.93.
    return std::strtod(shortestDecimal(v).c_str(), nullptr);
}

trace::Json fieldValue(double v) { return v; }
trace::Json fieldValue(const std::string& v) { return v; }
trace::Json fieldValue(const char* v) { return v ? trace::Json(v) : trace::Json(nullptr); }
// Each component goes through the float form, so it is shortened too.
trace::Json fieldValue(const Vec2& v) { return trace::Json::array({fieldValue(v.x), fieldValue(v.y)}); }
trace::Json fieldValue(const Vec3& v) {
    return trace::Json::array({fieldValue(v.x), fieldValue(v.y), fieldValue(v.z)});
}
// Shown as three angles in degrees, not as the four components.
trace::Json fieldValue(const Quat& v) {
    const Vec3 e = toEulerDegrees(v);
    return fieldValue(e);
}
trace::Json fieldValue(const Template* v) { return v ? trace::Json(v->name) : trace::Json(nullptr); }
trace::Json fieldValue(const Template& v) { return v.name; }

// The cast from void checks nothing, so isObject must match what target really points to. A
// component goes by the name of its object.
trace::Json referenceName(const void* target, bool isObject) {
    if (!target) return nullptr;
    if (isObject) return static_cast<const GameObject*>(target)->name();
    return static_cast<const Component*>(target)->object().name();
}

// Plain operations are searched first and the first match decides, so a name in both lists given
// an argument ends in TakesNoArgument.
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

// True for either list, so call() may still answer NeedsInt or TakesNoArgument.
bool Operations::has(std::string_view name) const {
    for (const auto& p : plain_)
        if (p.first == name) return true;
    for (const auto& p : withInt_)
        if (p.first == name) return true;
    return false;
}

}  // namespace engine
