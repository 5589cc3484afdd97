// The services object: survives scene loads, names itself the instance, starts the social and analytics kits.
#include "services/services.h"

#include "platform/kits/analytics_kit.h"
#include "services/social_activation.h"

namespace zintaro {

engine::Ref<Services> Services::instance;
const Services* Services::instanceOwner = nullptr;

Services::~Services() {
    if (instanceOwner == this) {
        instance = nullptr;
        instanceOwner = nullptr;
    }
}

void Services::onCreate() {
    engine::scene::keepAcrossLoads(object());
    instance = this;
    instanceOwner = this;
    activarRedSocial();
}

void Services::onStart() { engine::kits::analytics().initialize(); }

void Services::listFields(engine::Fields& f) const {
    f.add("isPremium", isPremium);
    f.add("instance", instance);
}

}  // namespace zintaro
