// Watching a recorded run from the game-over screen: the imported run (or, with none, the best stored
// one) plays again in the run scene, tap for tap, under a small "Replay" label; any tap or key brings
// the game-over screen back, and nothing of the player's is written meanwhile.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine.h"
#include "replay/run_record.h"

namespace zintaro {

class ControladorJuego;

// The run to watch: the imported one if it reads, else the longest stored run; nothing when neither.
std::optional<RunRecord> runToWatch();

// Starts watching: the store's writes kept apart from now on, the run's stored values and carried
// state set as it started, nothing recorded; the run scene is loaded.
void beginWatching(const RunRecord& run);
// True from beginWatching until the watch ends.
bool watching();

// On the run scene while a recording is watched: seeds the run as recorded, taps its taps at their
// frames, and ends the watch on the player's tap or key, or a little after the recorded run falls.
class WatchRun : public engine::ComponentOf<WatchRun> {
public:
    static constexpr const char* kTypeName = "WatchRun";
    // How long the fall is shown before the game-over screen comes back.
    static constexpr float kAfterFallSeconds = 2.0f;

    engine::Ref<ControladorJuego> juego;
    std::int64_t frame = 0;  // frames of the run scene completed
    float trasCaida = 0.0f;

    // Back to the game-over screen the watch was started from; every write of the watch is forgotten.
    void terminar();

    void onCreate() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void queueTapsOf(std::int64_t runFrame);
    std::size_t nextInput_ = 0;
};

}  // namespace zintaro
