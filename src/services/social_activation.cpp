// The social-network activation routine shared by the services object, the main menu and the run.
#include "services/social_activation.h"

#include "platform/kits/social_kit.h"

namespace zintaro {

void alCompletarInicioRedSocial() { engine::kits::social().activateApp(); }

void activarRedSocial() {
    engine::kits::SocialKit& kit = engine::kits::social();
    if (kit.isInitialized()) {
        kit.activateApp();
        return;
    }
    // An initialisation that never completes leaves the activation to the next resume.
    kit.init(&alCompletarInicioRedSocial);
}

}  // namespace zintaro
