// The services object (to be completed with its start-up work).
#include "services/services.h"

namespace zintaro {

engine::Ref<Services> Services::instance;

void Services::listFields(engine::Fields& f) const {
    f.add("isPremium", isPremium);
    f.add("instance", instance);
}

}  // namespace zintaro
