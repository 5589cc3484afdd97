// What the browser page's address asks of the game: ?race=ID, ?watch=ID, ?daily and ?server=URL become
// the game's own command-line options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zintaro::app {

struct PageOptions {
    std::vector<std::string> args;     // options to add to the command line, e.g. {"--race", "12"}
    std::vector<std::string> ignored;  // one log line for each part of the address that was left out
};

// `query` is the address's query without its "?" (location.search). An entry's number is digits only,
// 1 or more; of race, watch and daily the first one in the address counts; a server must be an http://
// or https:// address. Anything else is left out with a line saying why.
PageOptions pageOptions(std::string_view query);

}  // namespace zintaro::app
