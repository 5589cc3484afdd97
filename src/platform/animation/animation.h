// Animators: a controller's named states and parameters, Play(state), playback speed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace engine {

struct AnimatorParameter {
    enum class Kind { Bool, Int, Float };
    std::string name;
    Kind kind = Kind::Bool;
    float defaultValue = 0.0f;
};

// An animation controller: its states (the first is where it starts) and its parameters.
struct AnimatorController {
    std::string name;
    std::vector<std::string> states;
    std::vector<AnimatorParameter> parameters;
};

class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    float speed = 1.0f;

    // Replacing the controller starts its first state with its parameters at their defaults.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void play(std::string_view state);
    const std::string& state() const { return state_; }
    // Seconds in the current state, scaled by the playback speed.
    float stateTime() const { return stateTime_; }

    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    void onAnimate(float dt) override;
    void listFields(Fields& f) const override;

private:
    struct Value {
        std::string name;
        AnimatorParameter::Kind kind;
        float value;
    };
    Value* findValue(std::string_view name);
    const Value* findValue(std::string_view name) const;
    void set(std::string_view name, AnimatorParameter::Kind kind, float value);
    struct ParameterList;
    friend trace::Json fieldValue(const ParameterList& list);
    friend void writeFieldText(FieldText& out, const ParameterList& list);

    std::shared_ptr<const AnimatorController> controller_;
    std::string state_;
    float stateTime_ = 0.0f;
    std::vector<Value> values_;
};

}  // namespace engine
