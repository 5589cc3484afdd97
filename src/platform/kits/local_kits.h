// Starting the local kits that serve every kit interface on this machine.
#pragma once

namespace engine::kits {

// (Re)starts every local kit: reads the behaviour switches from the stored settings, the keys and
// identifiers from the configuration, and what the games service stored in the data directory. Call
// it once the settings and the data directory are set; a kit used before that starts them itself.
// Answers that earlier kits still had on their way are dropped. Installed kits stay installed.
void startLocalKits();
// Drops the local kits (the next use starts them again).
void stopLocalKits();

}  // namespace engine::kits
