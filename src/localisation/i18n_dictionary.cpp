// Loading the translation dictionary from the language's XML file or from a JSON object.
#include "localisation/i18n_dictionary.h"

#include <pugixml.hpp>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/storage/resources.h"
#include "platform/storage/xml.h"

namespace zintaro {

// Holds the one dictionary that all lookups share. InitXML fills it from a language file and
// InitServer from JSON, each replacing what was there, and Get reads from it. Until one of them
// has run it has no value, and Get then answers as it does for an unknown key: with nothing.
std::optional<std::map<std::string, std::string, std::less<>>> I18NDictionary::dicTranslator;

namespace {

constexpr const char* kFolder = "XMLTranslations/";

}  // namespace

void I18NDictionary::InitXML() {
    // Emptied before loading, so when no file can be read the dictionary is left empty and does
    // not keep the former language.
    dicTranslator.emplace();
    std::string path = kFolder + GetSysLanguaje();
    engine::log::info("Trying to load: " + path);
    std::optional<std::string> text = engine::resources::loadText(path);
    if (!text) {
        // The path is changed as well, so that a later parse error names the file really read.
        path = std::string(kFolder) + "English";
        engine::log::info("Can't load file\nTrying to load: " + path);
        text = engine::resources::loadText(path);
        if (!text) {
            engine::log::error("Can't load translation XML file");
            return;
        }
    }

    pugi::xml_document doc;
    const engine::xml::ParseResult parsed = engine::xml::parse(doc, *text);
    for (pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element) continue;
        // After a fault the last entry may have been cut short; only those read whole are kept.
        if (!parsed.ok && !engine::xml::endsBefore(entry, *text, parsed.offset)) continue;
        // When a name comes twice, the first entry stays.
        dicTranslator->try_emplace(entry.name(), engine::xml::textContent(entry));
    }
    if (!parsed.ok) {
        engine::log::error("localisation: " + path + " is not well-formed: " + parsed.message);
        return;
    }
    engine::log::info("Load succeed");
}

void I18NDictionary::InitServer(const nlohmann::json& jsonNode) {
    dicTranslator.emplace();
    // Anything but an object leaves an empty dictionary.
    if (!jsonNode.is_object()) return;
    for (const auto& [key, value] : jsonNode.items())
        dicTranslator->try_emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
}

std::optional<std::string> I18NDictionary::Get(std::string_view key) {
    if (!dicTranslator) return std::nullopt;
    // The map's std::less<> lets a string_view be looked up without building a string.
    const auto found = dicTranslator->find(key);
    if (found == dicTranslator->end()) return std::nullopt;
    return found->second;
}

std::string I18NDictionary::GetSysLanguaje() { return engine::device::systemLanguage(); }

}  // namespace zintaro
