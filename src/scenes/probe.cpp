// The scene "probe": one counter that counts frames, fixed steps and taps, and a button.
#include "scenes/probe.h"

#include "platform/engine.h"

namespace zintaro {

namespace {

// Counts what reaches it from the frame loop, the fixed steps, touches and the button, and lists
// the counts as named fields. The operations let the button, or a caller using their names, act on
// it.
class ProbeCounter : public engine::ComponentOf<ProbeCounter> {
public:
    static constexpr const char* kTypeName = "ProbeCounter";
    int frames = 0;
    int steps = 0;
    int taps = 0;
    int presses = 0;
    int last = 0;

    void onFrame() override {
        ++frames;
        // Looks at the first touch only, and only as it begins: a held finger counts once, and a
        // second finger landing beside it adds nothing.
        if (engine::input::touchCount() > 0 && engine::input::touch(0).phase == engine::input::TouchPhase::Began)
            ++taps;
        // Loading the scene again builds a new counter, so all the counts start from zero.
        if (engine::input::keyDown(engine::input::Key::Escape)) engine::scene::load("probe");
    }
    void onFixedStep() override { ++steps; }
    void listFields(engine::Fields& f) const override {
        f.add("frames", frames);
        f.add("steps", steps);
        f.add("taps", taps);
        f.add("presses", presses);
        f.add("last", last);
    }
    void listOperations(engine::Operations& ops) override {
        ops.add("press", [this] {
            ++presses;
            engine::log::info("probe: pressed");
        });
        ops.addWithInt("remember", [this](int v) { last = v; });
        // The whole number is a percentage: 50 gives 0.5, and 0 gives a scale of zero.
        ops.addWithInt("timeScale",
                       [](int percent) { engine::time::setTimeScale(static_cast<float>(percent) / 100.0f); });
        ops.add("store", [this] { engine::settings::setInt("probe.frames", frames); });
    }
};

}  // namespace

void registerProbeScene(engine::World& world) {
    world.registerScene("probe", [](engine::World& w) {
        engine::GameObject& counter = w.create("Counter");
        ProbeCounter& probe = counter.add<ProbeCounter>();

        engine::GameObject& canvas = w.create("Canvas");
        canvas.add<engine::Canvas>();
        engine::GameObject& button = w.create("Button", &canvas);
        button.add<engine::UIRect>();
        button.add<engine::Image>();
        // Bound by name, so this text must match the operation listed in ProbeCounter.
        button.add<engine::Button>().bind(probe, "press");
        engine::GameObject& label = w.create("Label", &button);
        label.add<engine::Label>().text = "Press";
    });
}

}  // namespace zintaro
