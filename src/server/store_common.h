// What both stores share: the run statuses as their text, a run's export, which verdicts a replay gives.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/store.h"

namespace zintaro::server {

RunStatus statusFrom(const std::string& text);
nlohmann::json runJson(const SubmittedRun& run);
// The verdicts a replay gives; the others are the server's own checks, which a replay cannot change.
bool isReplayVerdict(const std::string& verdict);

}  // namespace zintaro::server
