// Translated lines with a number in them.
#include "localisation/number_lines.h"

#include "localisation/i18n_dictionary.h"

namespace zintaro {

namespace {
// Lines with a number are made in two steps: numberLine chooses the wording, then withNumber fills
// it in, so one looked-up line can serve many numbers.
constexpr std::string_view kNumber = "{0}";
}  // namespace

std::string numberLine(std::string_view key, std::string_view untranslated) {
    std::optional<std::string> translated = I18NDictionary::Get(key);
    if (!translated || translated->find(kNumber) == std::string::npos) return std::string(untranslated);
    return *translated;
}

std::string withNumber(std::string_view line, int number) {
    std::string text(line);
    const std::size_t at = text.find(kNumber);
    // Only the first "{0}" is replaced: "Record: {0}" with 12 gives "Record: 12".
    if (at != std::string::npos) text.replace(at, kNumber.size(), std::to_string(number));
    return text;
}

}  // namespace zintaro
