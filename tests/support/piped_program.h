// A program started by a test with its standard input and output on pipes the test holds.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace zintaro::testing {

struct PipedProgram {
    pid_t pid = -1;        // -1 when it could not be started
    int toProgram = -1;    // its standard input
    int fromProgram = -1;  // its standard output
};

// Starts args[0] with these arguments; `quiet` sends its standard error to /dev/null.
inline PipedProgram startPiped(std::vector<std::string> args, bool quiet) {
    PipedProgram p;
    int toProgram[2], fromProgram[2];
    if (pipe(toProgram) != 0) return p;
    if (pipe(fromProgram) != 0) {
        close(toProgram[0]);
        close(toProgram[1]);
        return p;
    }
    p.pid = fork();
    if (p.pid == 0) {
        dup2(toProgram[0], 0);
        dup2(fromProgram[1], 1);
        close(toProgram[1]);
        close(fromProgram[0]);
        if (quiet) {
            const int nowhere = open("/dev/null", O_WRONLY);
            if (nowhere >= 0) dup2(nowhere, 2);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(toProgram[0]);
    close(fromProgram[1]);
    p.toProgram = toProgram[1];
    p.fromProgram = fromProgram[0];
    return p;
}

}  // namespace zintaro::testing
