// Public fields and operations of a component, listed once for dumps, the inspector and scripts.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/trace.h"

namespace engine {

struct Template;

// Turns a field value into JSON; one overload per kind of field.
trace::Json fieldValue(bool v);
trace::Json fieldValue(int v);
trace::Json fieldValue(float v);
trace::Json fieldValue(double v);
trace::Json fieldValue(const std::string& v);
trace::Json fieldValue(const char* v);
trace::Json fieldValue(const Vec2& v);
trace::Json fieldValue(const Vec3& v);
trace::Json fieldValue(const Quat& v);
trace::Json fieldValue(const Template* v);
trace::Json fieldValue(const Template& v);
trace::Json referenceName(const void* resolvedTarget, bool isObject);

// Resolved through the handle, so that a field may refer to a type known only by its declaration.
template <class T>
trace::Json fieldValue(const Ref<T>& ref) {
    return referenceName(detail::resolveHandle(ref.handle()), std::is_same_v<T, GameObject>);
}

template <class T>
trace::Json fieldValue(const std::vector<T>& values) {
    trace::Json a = trace::Json::array();
    for (const auto& v : values) a.push_back(fieldValue(v));
    return a;
}

template <class T, std::size_t N>
trace::Json fieldValue(const std::array<T, N>& values) {
    trace::Json a = trace::Json::array();
    for (const auto& v : values) a.push_back(fieldValue(v));
    return a;
}

template <class T>
trace::Json fieldValue(const std::optional<T>& v) {
    return v ? fieldValue(*v) : trace::Json(nullptr);
}

class Fields {
public:
    template <class T>
    void add(const char* name, const T& value) {
        json_[name] = fieldValue(value);
    }
    trace::Json& json() { return json_; }

private:
    trace::Json json_ = trace::Json::object();
};

// Operations callable by name: from buttons bound in scenes and from the script's "call".
class Operations {
public:
    void add(std::string name, std::function<void()> op) { plain_.push_back({std::move(name), std::move(op)}); }
    void addWithInt(std::string name, std::function<void(int)> op) { withInt_.push_back({std::move(name), std::move(op)}); }

    enum class Result { Done, Unknown, NeedsInt, TakesNoArgument };
    Result call(std::string_view name, std::optional<int> argument) const;
    bool has(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::function<void()>>> plain_;
    std::vector<std::pair<std::string, std::function<void(int)>>> withInt_;
};

}  // namespace engine
