// Later-frame answers, the record of kit calls, atomic data files.
#include "platform/kits/kit_support.h"

#include <atomic>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/storage/outside_files.h"

namespace engine::kits {

// Defers kit answers through the world's queue, appends each call to a record and saves data files
// by replacement. An answer hops from frame to frame, testing its owner's token at each hop, while
// recording and saving happen at once in the caller. Recording gives up silently when its file
// cannot be opened, whereas saving reports failure to its caller and logs it once per run of
// failures.
void answerLater(int frames, std::weak_ptr<void> alive, std::function<void()> call) {
    if (!World::exists()) return;
    if (frames < 1) frames = 1;
    // World::post runs at the start of the next frame; each further frame of delay re-posts.
    World::current().post([frames, alive = std::move(alive), call = std::move(call)]() mutable {
        // The token is tested, not locked, so the call itself may destroy its owner. With frames
        // at 3, the posts carry 3, 2 and 1, and the last one runs the call.
        if (alive.expired()) return;
        if (frames > 1) {
            answerLater(frames - 1, std::move(alive), std::move(call));
            return;
        }
        call();
    });
}

std::filesystem::path callRecordFile() { return device::dataDirectory() / "kit_calls.jsonl"; }
std::filesystem::path olderCallRecordFile() { return device::dataDirectory() / "kit_calls.1.jsonl"; }

void recordCall(std::string_view kit, std::string_view op, const std::vector<std::string>& args) {
    trace::Json list = trace::Json::array();
    for (const std::string& a : args) list.push_back(a);
    if (trace::enabled()) {
        trace::Event ev("kit");
        ev["kit"] = std::string(kit);
        ev["op"] = std::string(op);
        ev["args"] = list;
        trace::emit(ev);
    }
    trace::Json line = trace::Json::object();
    line["kit"] = std::string(kit);
    line["op"] = std::string(op);
    line["args"] = list;
    std::error_code ec;
    std::filesystem::create_directories(device::dataDirectory(), ec);
    const std::filesystem::path file = callRecordFile();
    // Never opened when it is not a file: appending to a pipe would wait for a reader.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return;
    // A full record becomes the older one, which it replaces: the two together stay small.
    if (std::filesystem::exists(status) && std::filesystem::file_size(file, ec) >= kMostCallRecordBytes && !ec)
        std::filesystem::rename(file, olderCallRecordFile(), ec);
    std::ofstream out(file, std::ios::app);
    if (!out) return;  // the record is a convenience; the kit works without it
    out << line.dump(-1, ' ', false, trace::Json::error_handler_t::replace) << '\n';
    // No copy of its own to the browser's storage: the next write of the store or of a run's recording
    // (each copies every changed file of the folder) or the page being hidden takes it along.
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    // One line while writes keep failing (a full disk), not one a write; a success says so.
    static std::atomic<bool> failing{false};
    auto fail = [&](const std::string& line, const std::filesystem::path& temporary) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        if (!failing) log::warning(line + "; later failures are not logged until a write succeeds");
        failing = true;
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Through path.tmp, on the disk before the rename (the games service removes a .tmp a kill left).
    if (!files::writeDurably(path, contents, ".tmp"))
        return fail("kits: cannot write " + path.filename().string(), path.string() + ".tmp");
    device::persistData();
    if (failing) log::info("kits: " + path.filename().string() + " is written again");
    failing = false;
    return true;
}

}  // namespace engine::kits
