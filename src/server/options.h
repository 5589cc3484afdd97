// The command line of zintaro-server: serving options, or "admin COMMAND", checked with one-line
// errors, and the help text with its exit statuses.
#pragma once

#include <string>
#include <vector>

namespace zintaro::server {

enum ExitStatus {
    kExitOk = 0,
    kExitFailure = 1,     // the database or the address could not be opened, or serving failed
    kExitBadCommand = 2,  // a bad command line
    kExitNotFound = 3,    // admin: no such install
};

// What a server does: serve the API, verify runs, or both (one machine).
enum class Role { All, Api, Worker };

struct Options {
    Role role = Role::All;
    std::string host = "127.0.0.1";
    int port = 8090;
    std::string database;  // empty: the default file
    int workers = 0;       // 0: half the processor's threads, at least one
    int threads = 0;       // HTTP threads; 0: the processor's threads, at most 8
    std::string site;      // the browser build's folder, served at /
    std::string origin;    // the game's origin for CORS; empty: the server's own address
    double rateLimit = 20.0;
    double leaseSeconds = 120.0;
    double clockOffset = 0.0;
    bool help = false, version = false;
    // "admin" and its words, when given.
    std::vector<std::string> admin;
};

struct ParsedOptions {
    Options options;
    std::string error;  // one line, when the command line is refused
};

ParsedOptions parseOptions(int argc, char** argv);
const char* helpText();
// $XDG_DATA_HOME/zintaro-server/zintaro-server.db, else ~/.local/share/zintaro-server/zintaro-server.db.
std::string defaultDatabase();

}  // namespace zintaro::server
