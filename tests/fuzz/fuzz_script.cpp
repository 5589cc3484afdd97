// Fuzz target: script lines, read with the line bound and parsed one by one.
#include <sstream>

#include "app/script.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in{std::string(fuzz::asText(data, size))};
    std::string line;
    int number = 0;
    while (zintaro::app::readScriptLine(in, line) == zintaro::app::LineRead::Line)
        zintaro::app::parseScriptLine(line, ++number);
    return 0;
}
