// The admin command line: works on the database directly, beside a running server or without one.
#pragma once

#include <string>
#include <vector>

#include "server/store.h"
#include "server/verification_workers.h"

namespace zintaro::server {

// words: "admin", the command, its argument. Returns the exit status.
int runAdmin(Store& store, const std::vector<std::string>& words, const WorkerSettings& workers, const Clock& clock);

}  // namespace zintaro::server
