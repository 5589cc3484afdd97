// The translation dictionary: one shared map from translation keys to the texts of the system language.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zintaro {

// A static holder. Every load replaces the whole map; keys compare exactly, letter case included.
//
// Translation files ("XMLTranslations/<language>") hold one entry per child element of the root:
// the element's name is the key, its whole text (nested elements' text included, white space kept)
// the translation. Choices where a file is not as it should be:
// - Comments, processing instructions and loose text inside the root are not entries.
// - A key written twice keeps its first text; the later ones are ignored.
// - A file that is not well-formed is reported with the parser's message; the entries read whole
//   before the fault are kept and the game goes on. English is not tried in its place, since the
//   language's file exists.
class I18NDictionary {
public:
    I18NDictionary() = delete;

    // Absent until the first load.
    static std::optional<std::map<std::string, std::string, std::less<>>> dicTranslator;

    // Fills a new map from the system language's file, falling back to English.
    static void InitXML();
    // Fills a new map from the members of a JSON object: each member's name is a key; a string
    // member gives its text, any other value its JSON text. Anything but an object gives an empty map.
    static void InitServer(const nlohmann::json& jsonNode);
    // The translation of key; nothing when the dictionary is absent or has no such key.
    static std::optional<std::string> Get(std::string_view key);
    static std::string GetSysLanguaje();
};

}  // namespace zintaro
