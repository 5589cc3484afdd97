// The dump record: the scene, the time scale, every stored setting and every object with its fields.
#pragma once

#include "platform/core/trace.h"
#include "platform/core/world.h"

namespace zintaro::app {

engine::trace::Json objectRecord(const engine::GameObject& object);
engine::trace::Json settingsRecord();
// {"ev":"dump","scene":...,"time_scale":...,"settings":{...},"objects":[...]}
engine::trace::Event dumpEvent(const engine::World& world);

}  // namespace zintaro::app
