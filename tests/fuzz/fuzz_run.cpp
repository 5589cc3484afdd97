// Fuzz target: a recorded run read from any bytes, as a file, a packed form and a shared text. Whatever
// is accepted lies within the reader's limits and reads back the same from its own text, packed form
// and shared text.
#include "fuzz_files.h"
#include "replay/run_record.h"
#include "replay/run_store.h"

namespace {

void roundTrip(const zintaro::ParsedRun& parsed) {
    if (!parsed.run) return;
    const zintaro::RunRecord& run = *parsed.run;
    if (!zintaro::outsideLimits(run).empty()) __builtin_trap();
    const std::string text = zintaro::toText(run);
    if (text.size() > zintaro::RunLimits::kMostTextBytes) __builtin_trap();
    for (const zintaro::ParsedRun& again :
         {zintaro::fromText(text, ZINTARO_VERSION), zintaro::unpack(zintaro::pack(run), ZINTARO_VERSION),
          zintaro::fromShareText(zintaro::toShareText(run), ZINTARO_VERSION)})
        if (!again.run || zintaro::toText(*again.run) != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    roundTrip(zintaro::fromText(bytes, ZINTARO_VERSION));
    roundTrip(zintaro::unpack(bytes, ZINTARO_VERSION));
    roundTrip(zintaro::fromShareText(bytes, ZINTARO_VERSION));
    // As a file in the runs folder, whichever form it holds.
    const std::filesystem::path file = fuzz::scratch() / "runs" / "run.zrun";
    fuzz::writeFile(file, bytes);
    roundTrip(zintaro::run_store::load(file));
    return 0;
}
