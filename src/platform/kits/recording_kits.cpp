// Stand-in kits that only record each call in the trace, used until a real kit is installed.
#include <string>

#include "platform/kits/attribution_kit.h"
#include "platform/kits/social_kit.h"
#include "platform/trace.h"
#include "platform/world.h"

namespace engine::kits {

namespace {

// Turns each kit call into a "kit" trace event holding the kit, the operation and its arguments,
// and does nothing while tracing is off. The attribution kit records and gives no answers, while
// the social kit also completes its initialisation through a callback posted to the world. The
// accessors return whichever kit the two pointers name, at first the recording ones.
void record(const char* kit, const char* op, std::initializer_list<std::string_view> args = {}) {
    if (!trace::enabled()) return;
    trace::Event ev("kit");
    ev["kit"] = kit;
    ev["op"] = op;
    trace::Json list = trace::Json::array();
    for (std::string_view a : args) list.push_back(std::string(a));
    ev["args"] = list;
    trace::emit(ev);
}

class RecordingAttribution : public AttributionKit {
public:
    // Keys are configuration and never reach the trace.
    void setDevKey(std::string_view) override { record("attribution", "set_dev_key"); }
    void setAppId(std::string_view) override { record("attribution", "set_app_id"); }
    void setIsDebug(bool debug) override { record("attribution", "set_debug", {debug ? "true" : "false"}); }
    void getConversionData(std::string_view receiver, std::string_view ok, std::string_view fail) override {
        // Recorded and nothing more: no answer is sent to the receiver, so a caller must not wait
        // for one.
        record("attribution", "conversion_data", {receiver, ok, fail});
    }
    void trackAppLaunch() override { record("attribution", "launch"); }
    void trackEvent(std::string_view name, std::string_view value) override {
        record("attribution", "event", {name, value});
    }
};

class RecordingSocial : public SocialKit {
public:
    bool isInitialized() const override { return initialized_; }
    void init(std::function<void()> onInitComplete) override {
        record("social", "init");
        // Without a world there is nowhere to post the completion, so the callback is discarded
        // and the kit stays uninitialised.
        if (!World::exists()) return;
        World::current().post([this, done = std::move(onInitComplete)] {
            // Set before the callback, which may ask isInitialized(). The bare this stays valid
            // because the kit is a static object.
            initialized_ = true;
            if (done) done();
        });
    }
    void activateApp() override { record("social", "activate"); }

private:
    bool initialized_ = false;
};

RecordingAttribution recordingAttribution;
RecordingSocial recordingSocial;
// These pointers are never null: they start at the recording kits, and the install functions
// replace nullptr with them. The accessors rely on this and dereference without a test.
AttributionKit* attributionKit = &recordingAttribution;
SocialKit* socialKit = &recordingSocial;

}  // namespace

AttributionKit& attribution() { return *attributionKit; }
void installAttribution(AttributionKit* kit) { attributionKit = kit ? kit : &recordingAttribution; }
SocialKit& social() { return *socialKit; }
void installSocial(SocialKit* kit) { socialKit = kit ? kit : &recordingSocial; }

}  // namespace engine::kits
