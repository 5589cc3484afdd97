// The mediation start-up: the agent is started and its rewarded video prepared; the game shows none through it.
#include "services/inicio_mediacion.h"

#include "platform/kits/kit_config.h"
#include "platform/kits/mediation_kit.h"

namespace zintaro {

namespace kits = engine::kits;

void inicioMediacion::onStart() {
    kits::MediationAgent* agent = kits::mediation().agent();
    if (!agent) return;  // the kit may offer no agent on this device
    agent->start();
    agent->prepareRewardedVideo(kits::config::text(kits::config::kMediationAppKey), engine::device::uniqueIdentifier());
}

void inicioMediacion::onPause(bool paused) {
    kits::MediationAgent* agent = kits::mediation().agent();
    if (!agent) return;
    if (paused) {
        agent->onPause();
    } else {
        agent->onResume();
    }
}

}  // namespace zintaro
