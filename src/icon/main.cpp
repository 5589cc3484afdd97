// zintaro-icon: writes the game's icon as a PNG of the size asked for (the build makes the desktop icons with it).
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "icon/icon_painter.h"
#include "platform/storage/png.h"

namespace {

// Reads the options from left to right, checks that both a size and a file were given, then paints
// the icon and writes it. Wrong usage ends with 2, a failed write with 1, and success or a call
// for help with 0.
constexpr const char* kUsage = "usage: zintaro-icon --size N [--maskable] --out FILE.png\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "zintaro-icon: %s\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    int size = 0;
    std::string out;
    auto shape = zintaro::icon::Shape::Round;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--maskable") {
            shape = zintaro::icon::Shape::Maskable;
        } else if (a == "--size" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            // The number must take up the whole text: "64px" stops at the "p" and is refused, as
            // is a size out of range.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
            if (ec != std::errc() || end != v.data() + v.size() || size < zintaro::icon::kSmallestSize ||
                size > zintaro::icon::kLargestSize)
                return fail("--size takes pixels from " + std::to_string(zintaro::icon::kSmallestSize) + " to " +
                            std::to_string(zintaro::icon::kLargestSize) + ", not \"" + v + "\"");
        } else if (a == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            // An option that needs a value but stands last also ends here.
            return fail("unknown or incomplete option \"" + a + "\"");
        }
    }
    // Zero can only mean that no size was given, since the smallest one accepted is 8.
    if (size == 0) return fail("--size is needed");
    if (out.empty()) return fail("--out is needed");
    engine::png::Picture picture;
    picture.width = picture.height = size;
    picture.rgba = zintaro::icon::paint(size, shape);
    return engine::png::write(out, picture) ? 0 : 1;
}
