// One roster entry: a character's display name and numbers, built in or read from its data file.
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace zintaro {

// Built afresh at every use: ids 0 and 1 are built in, every other id reads
// "XMLDatosPersonajes/Character_<id>" again. Never shared, never changed after creation.
class PersonajeData {
public:
    // The only way to make an entry; complete when it returns. A missing data file leaves the entry
    // as freshly made (id 0, no name, zeros, not available) and writes an error line.
    explicit PersonajeData(std::int32_t k);

    // Takes id, name, singleMts, totalMts and share from a parsed data file, in that order. An
    // absent element reads as empty text: the empty name, or 0.
    void FillData(const pugi::xml_document& doc);

    const std::optional<std::string>& Name() const { return name; }
    bool UnLocked() const { return unlocked; }
    std::int32_t SingleMts() const { return singleMts; }
    std::int32_t TotalMts() const { return totalMts; }
    std::int32_t Share() const { return share; }
    // The file's own id, which may differ from the roster id it was built for; callers keep the
    // roster id. Read by diagnostics and tests only.
    std::int32_t Id() const { return id; }

    bool operator==(const PersonajeData&) const = default;

private:
    std::int32_t id = 0;
    std::optional<std::string> name;
    std::int32_t singleMts = 0;
    std::int32_t totalMts = 0;
    std::int32_t share = 0;
    bool unlocked = false;
};

}  // namespace zintaro
