// The browser page's address opens the game in racing, watching or today's challenge, and names its
// server; whatever else the address holds is left out with a line saying why.
#include "app/page_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

using zintaro::app::pageOptions;
using Words = std::vector<std::string>;

struct Case {
    const char* query;
    Words args;
    int ignored;
};

TEST(PageAddress, MapsTheBoardLinksAndTheServerToOptions) {
    const Case cases[] = {
        {"", {}, 0},
        {"?race=12", {"--race", "12"}, 0},
        {"watch=907", {"--watch", "907"}, 0},
        {"?daily", {"--daily"}, 0},
        {"?daily=1&seed=3", {"--daily"}, 0},
        // The page's own options (seed, lang, scene, autopilot) are the page's to pass on.
        {"?seed=4&lang=Spanish&autopilot", {}, 0},
        // Entry numbers are digits only.
        {"?race=12a", {}, 1},
        {"?race=-3", {}, 1},
        {"?race=0", {}, 1},
        {"?watch=000", {}, 1},
        {"?watch=007", {"--watch", "007"}, 0},
        {"?watch=", {}, 1},
        {"?watch", {}, 1},
        {"?race=1%200", {}, 1},
        {"?race=%31%32", {"--race", "12"}, 0},
        {"?race=1234567890123456789", {}, 1},
        {"?watch=..%2F..%2Fetc", {}, 1},
        // The first of race, watch and daily counts.
        {"?race=5&watch=6", {"--race", "5"}, 1},
        {"?daily&race=5", {"--daily"}, 1},
        {"?race=x&watch=6", {"--watch", "6"}, 1},
        // A server named by the address, without its trailing slash.
        {"?server=http%3A%2F%2F127.0.0.1%3A8090%2F", {"--server", "http://127.0.0.1:8090"}, 0},
        {"?server=https://games.example.org&race=3", {"--server", "https://games.example.org", "--race", "3"}, 0},
        {"?server=javascript:alert(1)", {}, 1},
        {"?server=http://", {}, 1},
        {"?server=http://a%20b", {}, 1},
        {"?server=ftp://host", {}, 1},
    };
    for (const Case& c : cases) {
        const auto page = pageOptions(c.query);
        EXPECT_EQ(page.args, c.args) << c.query;
        EXPECT_EQ(static_cast<int>(page.ignored.size()), c.ignored) << c.query;
        for (const std::string& line : page.ignored) EXPECT_TRUE(line.starts_with("web: the address")) << line;
    }
}

TEST(PageAddress, ALineNeverCarriesTheAddressRawOrWhole) {
    const std::string longValue(200, '7');
    const auto page = pageOptions("?race=" + longValue + "x%0Aerror:%20forged");
    ASSERT_EQ(page.ignored.size(), 1u);
    EXPECT_EQ(page.ignored[0].find('\n'), std::string::npos);
    EXPECT_LT(page.ignored[0].size(), 140u);
}

TEST(PageAddress, TheServerItNamesIsOneTheCommandLineTakes) {
    const auto page = pageOptions("?server=http%3A%2F%2F127.0.0.1%3A9%2F");
    const auto parsed = zintaro::app::parseOptions(page.args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.server, "http://127.0.0.1:9");
}

}  // namespace
