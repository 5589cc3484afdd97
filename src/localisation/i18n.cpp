// Putting a translated text on a label.
#include "localisation/i18n.h"

#include <cassert>
#include <optional>

#include "localisation/i18n_dictionary.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace zintaro {

void I18N::onCreate() {
    // A label that starts hidden is created when it is first shown and starts a frame later; taking
    // the text already here keeps that first frame from showing the untranslated text.
    engine::Label* label = object().get<engine::Label>();
    const std::string& usedKey = key.empty() ? object().name() : key;
    if (label)
        if (const std::optional<std::string> text = I18NDictionary::Get(usedKey)) label->text = *text;
}

void I18N::onStart() { translate(); }

void I18N::translate() {
    engine::Label* label = object().get<engine::Label>();
    // A translated label is placed on an object with a label; one without is a broken scene.
    assert(label);
    const std::string& usedKey = key.empty() ? object().name() : key;
    if (const std::optional<std::string> text = I18NDictionary::Get(usedKey)) {
        label->text = *text;
        return;
    }
    label->text = "TranslationKey: " + usedKey;
    engine::log::warning("Can't obtain translation: " + usedKey);
}

void I18N::listFields(engine::Fields& f) const { f.add("key", key); }

}  // namespace zintaro
