// The social-network activation routine shared by the services object, the main menu and the run.
#include "services/social_activation.h"

#include "platform/kits/social_kit.h"

namespace zintaro {

void activarRedSocial() {
    engine::kits::SocialKit& kit = engine::kits::social();
    if (kit.isInitialized()) {
        kit.activateApp();
        return;
    }
    kit.init([] { engine::kits::social().activateApp(); });
}

}  // namespace zintaro
