// The label component: shows the translation of its key on its object's label, once, before its first frame.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace zintaro {

// An empty key means the object's own name is the key. The label is set once; a later change of
// the dictionary does not reach it.
class I18N : public engine::ComponentOf<I18N> {
public:
    static constexpr const char* kTypeName = "I18N";

    std::string key;

    void onCreate() override;
    void onStart() override;
    // The label's text again from the dictionary as it is now (the player chose another language).
    void translate();
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
