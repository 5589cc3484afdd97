// The ghost of the longest run: its pair drawn see-through where they ran at the same moment of that run.
#pragma once

#include <string_view>

#include "common/stored_keys.h"
#include "platform/engine.h"
#include "replay/run_record.h"

namespace zintaro {

class ControladorJuego;

class GhostRun : public engine::ComponentOf<GhostRun> {
public:
    static constexpr const char* kTypeName = "GhostRun";
    // Stored setting: 1 hides the ghost (it shows while the key was never written).
    static constexpr std::string_view kGhostOffKey = keys::kGhostOff;
    // Objects with this tag are only shown, never part of the run's checked state.
    static constexpr const char* kTag = "Fantasma";

    engine::Ref<ControladorJuego> juego;
    engine::Ref<engine::GameObject> fantasmaIzq;
    engine::Ref<engine::GameObject> fantasmaDer;
    // The run raced, its metres, and how far into it the ghost is (frames of that run's scene).
    int metresRaced = 0;
    std::int64_t ghostFrame = 0;
    bool fallen = false;
    // The board entry's name when the ghost is a run of the online board, else empty.
    std::string racedName;
    // Says whose run is raced (a board entry's, today's best); optional.
    engine::Ref<engine::Label> racedLabel;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    void dress(engine::GameObject& figureObject, int rosterId);
    RunRecord raced_;
    bool racing_ = false;
    bool started_ = false;
    std::size_t nextInput_ = 0;
    int laneLeft_ = 0, laneRight_ = 2;
    float xLeft_ = -1.5f, xRight_ = 1.5f;
};

}  // namespace zintaro
