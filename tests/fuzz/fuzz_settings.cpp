// Fuzz target: the settings store opened on a file of any bytes, beside a good backup when the
// input's size is odd; the store must open, take a write and keep it across a restart.
#include "fuzz_files.h"
#include "platform/storage/settings.h"

namespace {

// A backup as a real launch leaves it, made once.
const std::filesystem::path& goodBackup() {
    static const std::filesystem::path file = [] {
        const std::filesystem::path dir = fuzz::scratch() / "backup";
        engine::settings::open(dir);
        engine::settings::setInt("record", 12);
        engine::settings::setText("LastScene", "inicio");
        engine::settings::close();
        return dir / "settings.db";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path backup = goodBackup();
    const std::filesystem::path dir = fuzz::scratch() / "data";
    std::filesystem::remove_all(dir);
    fuzz::writeFile(dir / "settings.db", fuzz::asText(data, size));
    if (size % 2 == 1) std::filesystem::copy_file(backup, dir / "settings.db.bak");
    engine::settings::open(dir);
    engine::settings::all();
    engine::settings::getInt("record");
    engine::settings::setInt("record", 7);
    engine::settings::close();
    engine::settings::open(dir);
    if (engine::settings::getInt("record") != 7) __builtin_trap();  // a write that was taken must last
    engine::settings::close();
    return 0;
}
