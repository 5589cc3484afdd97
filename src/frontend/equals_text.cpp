// Copying the text every frame, since the source label may change at any time.
#include "frontend/equals_text.h"

namespace zintaro {

void EqualsText::onStart() { copy(); }
void EqualsText::onFrame() { copy(); }

void EqualsText::copy() { object().get<engine::Label>()->text = _A_copiar->text; }

void EqualsText::listFields(engine::Fields& f) const { f.add("_A_copiar", _A_copiar); }

}  // namespace zintaro
