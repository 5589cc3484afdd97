// A label that mirrors another label's text (a shadow under a changing text).
#pragma once

#include "platform/engine.h"

namespace zintaro {

class EqualsText : public engine::ComponentOf<EqualsText> {
public:
    static constexpr const char* kTypeName = "EqualsText";

    engine::Ref<engine::Label> _A_copiar;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    void copy();
};

}  // namespace zintaro
