// The command line of zintaro-server: its help, and a one-line error with status 2 for each bad option.
#include <gtest/gtest.h>

#include <algorithm>

#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;

// Each word is looked for on its own in standard output, so the help may be reworded or laid out
// anew as long as every word stays. A failure prints the missing word.
TEST(ServerCommandLine, HelpNamesEveryOptionAndTheExitStatuses) {
    const Finished help = runProgram({ZINTARO_SERVER_PROGRAM, "--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* word :
         {"--port", "--host", "--database", "--workers", "--role", "--help", "admin", "list", "ban", "unban", "delete",
          "rejections", "recheck", "Exit status: 0", "2 for a bad command line"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

TEST(ServerCommandLine, BadOptionsAreRefusedInOneLine) {
    // The arguments leave out the program's name. The text is a fragment of the expected message,
    // not the whole line.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The port row with 70000 is a valid number past the upper limit of 65535, so range is tested
    // apart from syntax. The two rows joining a role and a worker count give them in opposite
    // orders: the clash must be found whichever option is read first.
    const Case cases[] = {
        {{"--port", "http"}, "--port must be a number from 0 to 65535"},
        {{"--port", "70000"}, "--port must be a number"},
        {{"--port"}, "--port needs a value"},
        {{"--workers", "-1"}, "--workers must be"},
        {{"--rate-limit", "0"}, "--rate-limit must be"},
        {{"--origin", "elsewhere"}, "--origin must be an http"},
        {{"--colour", "red"}, "unknown option --colour"},
        {{"--role", "balancer"}, "--role must be all, api or worker"},
        {{"--role", "api", "--workers", "2"}, "--role api runs no workers"},
        {{"--workers", "0", "--role", "worker"}, "--role worker needs at least one worker"},
        {{"serve"}, "unknown argument \"serve\""},
        {{"admin"}, "admin needs a command"},
        {{"admin", "ban"}, "needs one install"},
        {{"admin", "list", "extra"}, "takes no argument"},
        {{"admin", "rejections", "many"}, "the count must be a number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ZINTARO_SERVER_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const Finished f = runProgram(argv);
        // The expected fragment labels the failure, since the loop has no other mark of which row
        // it is on.
        EXPECT_EQ(f.status, 2) << c.says;
        EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
        // Exactly one newline means the message ends its line and no usage text follows it. A
        // message without a newline would count 0 and fail too.
        EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
    }
}

// The first server must still be running when the second is launched, since its hold on the port
// is what makes the second one fail.
TEST(ServerCommandLine, AnAddressThatCannotBeServedOrADatabaseThatCannotBeOpenedExitsWithOne) {
    ServerProcess first;
    ASSERT_TRUE(first.start({"--workers", "0"})) << first.error;
    // A database of its own leaves the port as the one thing the two servers contend for, so
    // status 1 comes from listening.
    const std::string db = (first.folder() / "other.db").string();
    const Finished taken = runProgram(
        {ZINTARO_SERVER_PROGRAM, "--port", std::to_string(first.port()), "--database", db, "--workers", "0"});
    EXPECT_EQ(taken.status, 1);
    EXPECT_NE(taken.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos)
        << taken.err;
    // The folder "none" is never created, so the database file has nowhere to go. An admin command
    // needs no port, which keeps this case apart from the one above.
    const Finished noFolder = runProgram(
        {ZINTARO_SERVER_PROGRAM, "--database", (first.folder() / "none" / "x.db").string(), "admin", "list"});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_NE(noFolder.err.find("cannot open"), std::string::npos) << noFolder.err;
    EXPECT_EQ(first.stop(), 0) << "SIGTERM ends it normally; it wrote: " << first.errors();
}

}  // namespace

namespace {

// The server process object is never started here; it only lends its folder.
TEST(ServerDatabase, TheDefaultFileIsInTheDataFolderAndANewerSchemaIsRefused) {
    ServerProcess scratch;
    const auto data = scratch.folder() / "data";
    // Going through env sets the data folder for the child alone and leaves the test's own
    // environment as it was. No --database is given, so the default path is used.
    const Finished made =
        runProgram({"env", "XDG_DATA_HOME=" + data.string(), ZINTARO_SERVER_PROGRAM, "admin", "list"});
    EXPECT_EQ(made.status, 0) << made.err;
    const auto file = data / "zintaro-server" / "zintaro-server.db";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(runProgram({"sqlite3", file.string(), "SELECT version FROM schema_version"}).out, "2\n");
    // A file of the first schema is brought up to date when it is opened.
    runProgram({"sqlite3", file.string(), "DROP INDEX installs_banned; UPDATE schema_version SET version = 1"});
    EXPECT_EQ(runProgram({ZINTARO_SERVER_PROGRAM, "--database", file.string(), "admin", "list"}).status, 0);
    EXPECT_EQ(runProgram({"sqlite3", file.string(), "SELECT version FROM schema_version"}).out, "2\n");
    // The version number could be rewritten without the upgrade being done; finding the dropped
    // index again shows that the step itself ran.
    EXPECT_EQ(
        runProgram({"sqlite3", file.string(), "SELECT name FROM sqlite_master WHERE name = 'installs_banned'"}).out,
        "installs_banned\n");
    runProgram({"sqlite3", file.string(), "UPDATE schema_version SET version = 99"});
    // The command line is valid, so the refusal is status 1 and not 2.
    const Finished newer = runProgram({ZINTARO_SERVER_PROGRAM, "--database", file.string(), "admin", "list"});
    EXPECT_EQ(newer.status, 1);
    EXPECT_NE(newer.err.find("schema version 99, newer than this server's 2"), std::string::npos) << newer.err;
}

}  // namespace
