// The services object: survives scene loads, names itself the instance, starts the social and analytics kits.
#include "services/services.h"

#include "platform/kits/analytics_kit.h"
#include "services/social_activation.h"

namespace zintaro {

engine::Ref<Services> Services::instance;

void Services::onCreate() {
    engine::scene::keepAcrossLoads(object());
    instance = this;
    activarRedSocial();
}

void Services::onStart() { engine::kits::analytics().initialize(); }

void Services::listFields(engine::Fields& f) const {
    f.add("isPremium", isPremium);
    f.add("instance", instance);
}

}  // namespace zintaro
