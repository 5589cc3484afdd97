// Fuzz target: the local games service reading its data file, then storing a report over it.
#include "fuzz_files.h"
#include "platform/kits/local_games_kit.h"

// Each input becomes the service's data file, and a kit with a fixed registration is opened on it
// and asked for its achievements and scores. The folder is emptied first, so no input sees files
// left by another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = fuzz::scratch() / "data";
    std::filesystem::remove_all(dir);
    fuzz::writeFile(dir / "games_service.json", fuzz::asText(data, size));
    engine::kits::LocalGamesKit::Registration registration;
    for (int slot = 1; slot <= 22; ++slot) {
        registration.achievements.push_back("ABCDEFGHIJKLMNOP" + std::to_string(10 + slot));
        registration.storedNames.push_back("slot" + std::to_string(slot));
    }
    registration.achievements.push_back("Achievement01");
    registration.storedNames.push_back("Achievement01");
    registration.leaderboards = {"Ranking"};
    engine::kits::LocalGamesKit kit(registration, engine::kits::Switches{}, dir / "games_service.json");
    // Written as a negated range test so that a NaN, which fails both comparisons, traps as well.
    for (const engine::kits::AchievementProgress& a : kit.achievements())
        if (!(a.percentCompleted >= 0.0 && a.percentCompleted <= 100.0)) __builtin_trap();
    kit.topScores("Ranking", 10);
    return 0;
}
