// Finds the run controller among the live components by its type name and calls one of its operations.
#include "services/run_controller_link.h"

#include "platform/engine.h"

namespace zintaro {

namespace {
constexpr std::string_view kRunControllerType = "ControladorJuego";
}

bool callRunControllerOperation(std::string_view op) {
    for (const auto& object : engine::World::current().objects()) {
        if (object->isDestroyed() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (component->isRemoved() || !component->enabled) continue;
            if (component->typeName() != kRunControllerType) continue;
            engine::Operations ops;
            component->listOperations(ops);
            return ops.call(op, std::nullopt) == engine::Operations::Result::Done;
        }
    }
    return false;
}

}  // namespace zintaro
