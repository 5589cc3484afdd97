// Fuzz target: a character data file read into a roster entry, and the integer rule on raw text.
#include "characters/data_integer.h"
#include "characters/personaje_data.h"
#include "fuzz_files.h"
#include "platform/storage/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path assets = fuzz::scratch() / "assets";
    engine::resources::setAssetsDirectory(assets);
    fuzz::writeFile(assets / "XMLDatosPersonajes" / "Character_2.xml", fuzz::asText(data, size));
    const zintaro::PersonajeData entry(2);
    if (entry.UnLocked() && !entry.Name()) __builtin_trap();  // an available character always has a name
    zintaro::dataFileInteger(fuzz::asText(data, size));
    return 0;
}
