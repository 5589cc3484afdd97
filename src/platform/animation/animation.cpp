// Animator state and parameters; the windowed renderer poses models from them.
#include "platform/animation/animation.h"

#include "platform/core/object.h"
#include "platform/core/trace.h"

namespace engine {

// Keeps an animator's state name, the time spent in it and a list of named values, all reset when
// a controller is set. Values set before setController are therefore lost, and a null controller
// leaves the state and the list empty. The typed setters all go through set(), which stores a
// float whatever the kind; the kind decides how listFields' output shows the value. That output
// has two writers, one for JSON and one for text, which must treat each kind alike.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_.clear();
    stateTime_ = 0.0f;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back({p.name, p.kind, p.defaultValue});
    if (!controller_->states.empty()) state_ = controller_->states.front();
}

// The name is not checked against the controller's states. Playing the current state again starts
// its time over.
void Animator::play(std::string_view state) {
    state_ = std::string(state);
    stateTime_ = 0.0f;
    if (trace::enabled()) {
        trace::Event ev("anim");
        ev["object"] = object().name();
        ev["state"] = state_;
        trace::emit(ev);
    }
}

// Matches the exact name. The pointer leads into values_, so it must not be kept past a call that
// adds or clears values.
Animator::Value* Animator::findValue(std::string_view name) {
    for (Value& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

const Animator::Value* Animator::findValue(std::string_view name) const {
    for (const Value& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

void Animator::set(std::string_view name, AnimatorParameter::Kind kind, float value) {
    if (Value* v = findValue(name)) {
        // The kind from the first declaration stays. A parameter declared Int and set to 2.7 by
        // setFloat reads 2.7 from getFloat, but 2 from getInteger and in the listed fields.
        v->value = value;
        return;
    }
    // Parameters the controller does not declare are kept too, so a driver never loses a value.
    values_.push_back({std::string(name), kind, value});
}

void Animator::setBool(std::string_view name, bool value) {
    set(name, AnimatorParameter::Kind::Bool, value ? 1.0f : 0.0f);
}
void Animator::setInteger(std::string_view name, int value) {
    set(name, AnimatorParameter::Kind::Int, static_cast<float>(value));
}
void Animator::setFloat(std::string_view name, float value) { set(name, AnimatorParameter::Kind::Float, value); }

bool Animator::getBool(std::string_view name) const {
    const Value* v = findValue(name);
    // An unknown name reads as false here and as 0 in the number getters; hasParameter tells it
    // from a value that is really 0.
    return v && v->value != 0.0f;
}
int Animator::getInteger(std::string_view name) const {
    const Value* v = findValue(name);
    return v ? static_cast<int>(v->value) : 0;
}
float Animator::getFloat(std::string_view name) const {
    const Value* v = findValue(name);
    return v ? v->value : 0.0f;
}
bool Animator::hasParameter(std::string_view name) const { return findValue(name) != nullptr; }

// The time is not wrapped at any length. A speed of 0 holds it, and a negative one runs it
// backwards, below 0 too.
void Animator::onAnimate(float dt) { stateTime_ += dt * speed; }

// The parameters as one field: an object of their values by name.
struct Animator::ParameterList {
    // A reference to the animator's own list, so this must not outlive the animator.
    const std::vector<Value>& values;
};

trace::Json fieldValue(const Animator::ParameterList& list) {
    trace::Json params = trace::Json::object();
    for (const Animator::Value& v : list.values) {
        switch (v.kind) {
            case AnimatorParameter::Kind::Bool: params[v.name] = v.value != 0.0f; break;
            case AnimatorParameter::Kind::Int: params[v.name] = static_cast<int>(v.value); break;
            case AnimatorParameter::Kind::Float: params[v.name] = fieldValue(v.value); break;
        }
    }
    return params;
}

void writeFieldText(FieldText& out, const Animator::ParameterList& list) {
    out.write("{");
    bool first = true;
    for (const Animator::Value& v : list.values) {
        if (!first) out.write(",");
        first = false;
        writeJsonString(out, v.name);
        out.write(":");
        switch (v.kind) {
            case AnimatorParameter::Kind::Bool: writeFieldText(out, v.value != 0.0f); break;
            case AnimatorParameter::Kind::Int: writeFieldText(out, static_cast<int>(v.value)); break;
            case AnimatorParameter::Kind::Float: writeFieldText(out, v.value); break;
        }
    }
    out.write("}");
}

void Animator::listFields(Fields& f) const {
    // An animator without a controller lists "" (no string is made for it).
    static const std::string kNoController;
    // Both choices are const std::string objects, so the expression is a reference and copies
    // nothing; a plain "" in its place would build a string at each call.
    f.add("controller", controller_ ? controller_->name : kNoController);
    f.add("state", state_);
    f.add("speed", speed);
    f.add("parameters", ParameterList{values_});
}

}  // namespace engine
