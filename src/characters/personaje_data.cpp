// Building roster entries: the two built-in characters and the per-character data files.
#include "characters/personaje_data.h"

#include <string>
#include <string_view>

#include "characters/data_integer.h"
#include "platform/core/log.h"
#include "platform/storage/resources.h"
#include "platform/storage/xml.h"

namespace zintaro {

PersonajeData::PersonajeData(std::int32_t k) {
    if (k == 1) {
        id = 1;
        unlocked = true;
        name = "Dudo";
        return;
    }
    if (k == 0) {
        id = 0;
        unlocked = true;
        name = "Vavo";
        return;
    }
    const std::string path = "XMLDatosPersonajes/Character_" + std::to_string(k);
    const std::optional<std::string> text = engine::resources::loadText(path);
    if (!text) {
        engine::log::error("Can't load character " + std::to_string(k) + " XML file ");
        return;
    }
    // A file the game cannot read as the format says is reported as a missing one is, and the
    // character stays out of reach rather than half read.
    pugi::xml_document doc;
    const engine::xml::ParseResult parsed = engine::xml::parse(doc, *text);
    std::string fault;
    if (!parsed.ok)
        fault = "not well-formed: " + parsed.message;
    else if (std::string_view(doc.document_element().name()) != "data")
        fault = "its root element is not data";
    else
        for (const char* element : {"data/id", "data/name", "data/singleMts", "data/totalMts", "data/share"})
            if (fault.empty() && !engine::xml::firstElementByPath(doc, element))
                fault = std::string("it has no ") + element;
    if (!fault.empty()) {
        engine::log::error("Can't load character " + std::to_string(k) + " XML file " + path + ": " + fault);
        return;
    }
    FillData(doc);
    unlocked = true;
}

void PersonajeData::FillData(const pugi::xml_document& doc) {
    using engine::xml::firstElementByPath;
    using engine::xml::textContent;
    id = dataFileInteger(textContent(firstElementByPath(doc, "data/id")));
    name = textContent(firstElementByPath(doc, "data/name"));
    singleMts = dataFileInteger(textContent(firstElementByPath(doc, "data/singleMts")));
    totalMts = dataFileInteger(textContent(firstElementByPath(doc, "data/totalMts")));
    share = dataFileInteger(textContent(firstElementByPath(doc, "data/share")));
}

}  // namespace zintaro
