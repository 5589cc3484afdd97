// Finds the run controller on its object by what it offers the services, and tells it of a watched video.
#include "services/run_controller_link.h"

#include "common/object_names.h"
#include "common/run_reward.h"
#include "platform/engine.h"

namespace zintaro {

bool rewardRunController() {
    engine::GameObject* object = engine::scene::find(names::kControladorJuegoo);
    if (!object) return false;
    for (const auto& component : object->components()) {
        if (component->isRemoved() || !component->enabled) continue;
        if (auto* reward = dynamic_cast<RunReward*>(component.get())) {
            reward->VideoVisto();
            return true;
        }
    }
    return false;
}

}  // namespace zintaro
