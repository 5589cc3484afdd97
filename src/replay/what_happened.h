// "What happened?": after a fall, the last three seconds of the run played again from its recording in
// a world beside the live one, four times slower, seen from the side of the pitch, with the shapes of
// the runner and the obstacle that met drawn as outlines, a caption saying what met whom, where and at
// what distance, and a button back; the live run waits (its continue countdown too) and its screen
// comes back afterwards, at that button, any other touch or a key.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "replay/fall_caption.h"

namespace zintaro {

class ControladorJuego;
class Resimulation;
struct RunRecord;

class WhatHappened : public engine::ComponentOf<WhatHappened> {
public:
    static constexpr const char* kTypeName = "WhatHappened";
    static constexpr int kFramesShown = 180;     // three seconds of frames before the fall
    static constexpr int kFramesAfterFall = 30;  // and half a second of the fall itself
    static constexpr float kSlowdown = 4.0f;
    // Frames of the run replayed, unseen, in one frame of the program while the replay gets ready.
    static constexpr int kFramesPerProgramFrame = 1200;

    WhatHappened();
    ~WhatHappened() override;

    engine::Ref<ControladorJuego> juego;
    engine::Ref<engine::GameObject> camara;     // the run's own camera, which the replay leaves alone
    engine::Ref<engine::Button> botonOferta;    // on the continue offer
    engine::Ref<engine::Button> botonGameOver;  // on the game-over screen
    // How the replayed world is built: the run scene's registration and the carried-state template.
    std::function<void(engine::World&)> registrarEscena;
    const engine::Template* plantillaDatos = nullptr;
    bool reproduciendo = false;

    void verQuePaso();
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

    // The replayed world while it plays (for tests and tools); null otherwise.
    Resimulation* repeticion() const { return phase_ == Phase::Playing ? replay_.get() : nullptr; }
    // The replay is ready and shown (before that, the run is replayed unseen a share a frame).
    bool mostrando() const { return phase_ == Phase::Playing; }
    // Real milliseconds the replay took to get ready, for the log and the benchmark.
    double preparadoEn() const { return preparedIn_; }
    // The last frame of the recording shown: the frame in which the runner fell.
    std::int64_t ultimoFotograma() const { return lastFrame_; }
    // What met whom, where and when, as the replay found it at the fall.
    const FallFacts& hechos() const { return facts_; }

private:
    // An object of the replayed world, told by its name and its place among objects of that name.
    struct Named {
        std::string name;
        int ordinal = -1;
    };
    enum class Phase { Off, Finding, Rewinding, Playing };
    // Two replays follow the live run, three and six seconds behind it, so that after its fall the one
    // ahead reaches the fall and the one behind stops three seconds before it at once, however long the
    // run was: "What happened?" is ready within a frame.
    void keepReplaysReady();
    bool replaysReady() const;
    bool behindReady() const;
    bool beginReplay(const RunRecord& run);
    void prepare();
    bool readWhatMet();
    void startPlaying();
    void abandon(const std::string& why);
    void outline(engine::GameObject& target, engine::Color color);
    // In the replayed world, drawn over it: the caption at the top, the button back at the bottom.
    void captionAndBack();
    void keepPlacesBeforeFrame();
    void beforeDrawing();
    void afterDrawing();
    void finish();

    std::unique_ptr<Resimulation> replay_;
    std::unique_ptr<Resimulation> ahead_, behind_;
    bool following_ = false;       // the two replays were begun (and have not drifted)
    std::int64_t liveFrames_ = 0;  // frames of the live run scene seen so far
    Phase phase_ = Phase::Off;
    double preparedIn_ = 0.0;
    bool metKnown_ = false;
    Named fallen_, met_;
    FallFacts facts_;
    std::int64_t lastFrame_ = 0;
    double frameSeconds_ = 1.0 / 60.0;
    float playhead_ = 0.0f;
    float stepDelta_ = 0.0f;
    float savedTimeScale_ = 1.0f;
    // A touch or a key asked to skip the rest: the replay stays shown to the end of that frame, so the
    // live run's own readers of the key (Escape leaves a run) see it as the replay's, and goes the frame after.
    bool skipAsked_ = false;
    float screenAspect_ = 16.0f / 9.0f;
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> hiddenScreens_;
    // In the replayed world: the edges of the outlines and what they follow, the camera's own place.
    struct Follow {
        engine::Ref<engine::GameObject> edge;
        engine::Ref<engine::GameObject> target;
        engine::Vec3 offset{0.0f};
    };
    std::vector<Follow> follows_;
    engine::Ref<engine::GameObject> camera_;
    engine::Ref<engine::GameObject> hiddenCanvas_;
    engine::Vec3 cameraPosition_{0.0f};
    engine::Quat cameraRotation_ = engine::identityRotation();
    engine::Camera::Framing cameraFraming_;  // the run's, put back after each side view
    std::vector<engine::Ref<engine::GameObject>> endScreens_;
    // Where everything stood before the replayed frame last run, and where it stands after it: a
    // drawing between two replayed frames shows the way between, and puts back the frame's own places.
    struct Placement {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 position{0.0f};
        engine::Quat rotation = engine::identityRotation();
        engine::Vec2 textureOffset{0.0f};
    };
    std::vector<Placement> before_;
    std::vector<Placement> drawnOver_;
};

}  // namespace zintaro
