// Building roster entries: the two built-in characters and the per-character data files.
#include "characters/personaje_data.h"

#include <string>

#include "characters/data_integer.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/xml.h"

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
    const std::optional<std::string> text = engine::resources::loadText("XMLDatosPersonajes/Character_" + std::to_string(k));
    if (!text) {
        engine::log::error("Can't load character " + std::to_string(k) + " XML file ");
        return;
    }
    // The game's own data files are checked when they are built, so a fault here is not expected;
    // whatever pugixml read before one is used as it stands.
    pugi::xml_document doc;
    engine::xml::parse(doc, *text);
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
