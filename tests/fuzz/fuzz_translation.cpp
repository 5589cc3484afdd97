// Fuzz target: a translation file loaded as the system language's dictionary.
#include "fuzz_files.h"
#include "localisation/i18n_dictionary.h"
#include "platform/device/device.h"
#include "platform/storage/resources.h"

// Writes the input as English.xml and overrides the system language to English before InitXML, so
// that the dictionary load meets these bytes; one lookup then runs on whatever was loaded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path assets = fuzz::scratch() / "assets";
    engine::resources::setAssetsDirectory(assets);
    engine::device::overrideSystemLanguage("English");
    fuzz::writeFile(assets / "XMLTranslations" / "English.xml", fuzz::asText(data, size));
    zintaro::I18NDictionary::InitXML();
    zintaro::I18NDictionary::Get("unlockedText");
    return 0;
}
