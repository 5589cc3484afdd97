// The attribution kit's start-up: AttributionStart reports the launch; StartUp only sets the key and id.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class AttributionStart : public engine::ComponentOf<AttributionStart> {
public:
    static constexpr const char* kTypeName = "AttributionStart";
    void onStart() override;
};

class StartUp : public engine::ComponentOf<StartUp> {
public:
    static constexpr const char* kTypeName = "StartUp";
    void onStart() override;
};

}  // namespace zintaro
