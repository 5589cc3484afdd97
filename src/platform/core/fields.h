// Public fields and operations of a component, listed once for dumps, the inspector and scripts.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/trace.h"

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
trace::Json fieldValue(const glm::vec4& v);
trace::Json fieldValue(std::nullptr_t);
trace::Json referenceName(const void* resolvedTarget, bool isObject);
// The name a reference shows: its object's, or null when the target is gone.
const std::string* referencedName(const void* resolvedTarget, bool isObject);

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

// Receives listed fields as JSON text piece by piece: exactly the text that json().dump() of the same
// fields gives, written without building any JSON or string (check hashes read every object's fields
// every few steps of a run and must not allocate).
class FieldText {
public:
    virtual void write(std::string_view text) = 0;

protected:
    ~FieldText() = default;
};

// The JSON text of a field value; one overload per fieldValue overload, giving the same text.
void writeFieldText(FieldText& out, bool v);
void writeFieldText(FieldText& out, int v);
void writeFieldText(FieldText& out, float v);
void writeFieldText(FieldText& out, double v);
void writeFieldText(FieldText& out, const std::string& v);
void writeFieldText(FieldText& out, const char* v);
void writeFieldText(FieldText& out, const Vec2& v);
void writeFieldText(FieldText& out, const Vec3& v);
void writeFieldText(FieldText& out, const glm::vec4& v);
void writeFieldText(FieldText& out, const Quat& v);
void writeFieldText(FieldText& out, const Template* v);
void writeFieldText(FieldText& out, const Template& v);
void writeFieldText(FieldText& out, std::nullptr_t);
// A quoted, escaped JSON string (also for object keys).
void writeJsonString(FieldText& out, std::string_view v);

template <class T>
void writeFieldText(FieldText& out, const Ref<T>& ref) {
    const std::string* name = referencedName(detail::resolveHandle(ref.handle()), std::is_same_v<T, GameObject>);
    if (name) {
        writeFieldText(out, *name);
    } else {
        out.write("null");
    }
}

template <class Range>
void writeFieldTextArray(FieldText& out, const Range& values) {
    out.write("[");
    bool first = true;
    for (const auto& v : values) {
        if (!first) out.write(",");
        first = false;
        writeFieldText(out, v);
    }
    out.write("]");
}

template <class T>
void writeFieldText(FieldText& out, const std::vector<T>& values) {
    writeFieldTextArray(out, values);
}

template <class T, std::size_t N>
void writeFieldText(FieldText& out, const std::array<T, N>& values) {
    writeFieldTextArray(out, values);
}

template <class T>
void writeFieldText(FieldText& out, const std::optional<T>& v) {
    if (v) {
        writeFieldText(out, *v);
    } else {
        out.write("null");
    }
}

// A component's listed fields: built as a JSON object (dumps, the inspector), or written as its text
// into a FieldText (check hashes), when made with one; finish() then closes the object's text.
class Fields {
public:
    Fields() : json_(trace::Json::object()) {}
    explicit Fields(FieldText& text) : text_(&text) { text.write("{"); }

    template <class T>
    void add(const char* name, const T& value) {
        if (text_) {
            if (!firstInText_) text_->write(",");
            firstInText_ = false;
            writeJsonString(*text_, name);
            text_->write(":");
            writeFieldText(*text_, value);
        } else {
            json_[name] = fieldValue(value);
        }
    }
    void finish() {
        if (text_) text_->write("}");
    }
    // The built object (empty when the fields went to a FieldText).
    const trace::Json& json() const { return json_; }

private:
    trace::Json json_;
    FieldText* text_ = nullptr;
    bool firstInText_ = true;
};

// Operations callable by name: from buttons bound in scenes and from the script's "call".
class Operations {
public:
    void add(std::string name, std::function<void()> op) { plain_.push_back({std::move(name), std::move(op)}); }
    void addWithInt(std::string name, std::function<void(int)> op) {
        withInt_.push_back({std::move(name), std::move(op)});
    }

    enum class Result { Done, Unknown, NeedsInt, TakesNoArgument };
    Result call(std::string_view name, std::optional<int> argument) const;
    bool has(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::function<void()>>> plain_;
    std::vector<std::pair<std::string, std::function<void(int)>>> withInt_;
};

}  // namespace engine
