// The game program started headless with its script on a pipe (--script -), so that a test can send
// commands, read the trace they caused, and decide what to send next.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/piped_program.h"

namespace zintaro::testing {

class TalkingGame {
public:
    // `args` come before --script - --trace - --data-dir.
    TalkingGame(const std::vector<std::string>& args, const std::filesystem::path& data) {
        std::vector<std::string> all = {ZINTARO_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        for (const char* more : {"--script", "-", "--trace", "-", "--data-dir"}) all.emplace_back(more);
        all.push_back(data.string());
        const PipedProgram game = startPiped(all, true);
        pid_ = game.pid;
        if (pid_ <= 0) return;
        in_ = fdopen(game.toProgram, "w");
        out_ = fdopen(game.fromProgram, "r");
    }
    ~TalkingGame() {
        if (in_) fclose(in_);
        if (out_) fclose(out_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TalkingGame(const TalkingGame&) = delete;
    TalkingGame& operator=(const TalkingGame&) = delete;

    // Sends the commands and returns the trace's events up to their end (a dump after them marks it: a
    // dump is written in every scene, a watched run's included); fewer when the game ended meanwhile
    // (ended() then reads true).
    std::vector<nlohmann::json> send(const std::string& commands) {
        std::vector<nlohmann::json> events;
        if (!in_ || !out_ || ended_) return events;
        if (std::getenv("ZINTARO_TALK_DEBUG")) std::fprintf(stderr, "> %s\n", commands.c_str());
        std::size_t dumps = 1;
        for (std::size_t at = 0; (at = commands.find("dump", at)) != std::string::npos; at += 4) ++dumps;
        std::fputs((commands + "\ndump\n").c_str(), in_);
        std::fflush(in_);
        std::string line;
        for (int c; (c = std::fgetc(out_)) != EOF;) {
            if (c != '\n') {
                line.push_back(static_cast<char>(c));
                continue;
            }
            nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            line.clear();
            if (e.is_discarded()) continue;
            if (e["ev"] == "dump" && --dumps == 0) return events;
            events.push_back(std::move(e));
        }
        ended_ = true;
        return events;
    }
    bool ended() const { return ended_; }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    bool ended_ = false;
};

// The objects of the events of one kind, in order: {"ev":"focus","object":...}.
inline std::vector<std::string> objectsOf(const std::vector<nlohmann::json>& events, const char* kind) {
    std::vector<std::string> names;
    for (const nlohmann::json& e : events)
        if (e["ev"] == kind && e.contains("object")) names.push_back(e["object"].get<std::string>());
    return names;
}

}  // namespace zintaro::testing
