// cluster_load: the load generator and the checker of the cluster (scripts/cluster.sh): it records a corpus of
// autopilot runs for run tokens of the service (some tampered with), sends them with board reads and
// registrations at a bounded pace through the balancer, retrying as the game does, and checks the
// database against what was answered: every accepted run ranked once or refused with its reason, no
// board entry twice, each board what the runs table says.
// Usage: cluster_load corpus --server HOST:PORT --out DIR --runs N [--tampered EVERY] [--jobs N] [--frames N]
//        cluster_load send --server HOST:PORT --corpus DIR --from I --count N --rate PER_S --seconds S
//                          --clients N --log FILE [--label TEXT]
//        cluster_load check --database URL --server HOST:PORT --corpus DIR --log FILE [--wait S]
//        cluster_load drain --database URL [--wait S]
//        cluster_load reads --server HOST:PORT --seconds S --clients N
#include <cstdio>
#include <string>

#include "common.h"

using namespace cluster_load;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cluster_load corpus|send|check|drain|reads --OPTION VALUE ...\n");
        return 2;
    }
    Args args;
    for (int i = 2; i + 1 < argc; i += 2) args.values[argv[i]] = argv[i + 1];
    const std::string command = argv[1];
    try {
        if (command == "corpus") return corpus(args);
        if (command == "send") return send(args);
        if (command == "check") return check(args);
        if (command == "drain") return drain(args);
        if (command == "reads") return reads(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cluster_load %s: %s\n", command.c_str(), e.what());
        return 1;
    }
    std::fprintf(stderr, "cluster_load: unknown command %s\n", command.c_str());
    return 2;
}
