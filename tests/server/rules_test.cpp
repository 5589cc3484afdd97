// The rules the API applies before touching the store: strict bodies, display names, token buckets.
#include <gtest/gtest.h>

#include "server/display_name.h"
#include "server/rate_limiter.h"
#include "server/strict_json.h"

namespace {

using namespace zintaro::server;

// The body is read against two fields: a required string "name" and an optional integer "count".
TEST(StrictBody, RefusesWhatItWasNotAskedForAndNamesIt) {
    struct Case {
        const char* body;
        const char* error;  // empty: accepted
    };
    // Problems are gathered and not cut off at the first. In the case with "nme" and a text count,
    // the wrong type, the unknown field and the missing one are all told, in that order, joined by
    // semicolons.
    const Case cases[] = {
        {R"({"name":"Ana"})", ""},
        {"", "missing field \"name\""},
        {R"({"name":"Ana","admin":true})", "unknown field \"admin\""},
        {R"({"name":7})", "field \"name\" must be a string"},
        {R"({"name":"Ana","count":1.5})", "field \"count\" must be an integer"},
        {R"({"nme":"Ana","count":"2"})",
         "field \"count\" must be an integer; unknown field \"nme\"; missing field \"name\""},
        {R"(["name"])", "the body must be a JSON object"},
        {R"({"name":"Ana")", "the body is not JSON"},
    };
    for (const Case& c : cases) {
        const StrictBody b = readStrict(c.body, {{"name", JsonType::String, true}, {"count", JsonType::Integer}});
        EXPECT_EQ(b.error, c.error) << c.body;
        // A value is handed over only when there is no error, so a refused body cannot be used by
        // mistake.
        EXPECT_EQ(b.value.is_object(), b.error.empty()) << c.body;
    }
}

TEST(DisplayName, KeepsToItsRulesAndFoldsCaseForUniqueness) {
    struct Case {
        const char* name;
        bool allowed;
        const char* key;
    };
    // The key is the name in lower case, accented letters included, so ÑANDÚ and ñandú count as
    // the same name. Refused words are found as one word among others and when split by dots. The
    // bytes c3 28 are not UTF-8 because c3 must be followed by a continuation byte.
    const Case cases[] = {
        {"Ana", true, "ana"},
        {"José_María-9", true, "josé_maría-9"},
        {"ÑANDÚ", true, "ñandú"},
        {"Nazira", true, "nazira"},  // holds a refused word, but is not one
        {"Al", false, ""},
        {"Abcdefghijklmnopq", false, ""},  // 17
        {"ab  cd", false, ""},
        {" abc", false, ""},
        {"abc ", false, ""},
        {"a<script>", false, ""},
        {"admin", false, ""},
        {"The Admin", false, ""},
        {"a.d.m.i.n", false, ""},
        {"\xc3\x28zz", false, ""},  // not UTF-8
        {"emoji\xf0\x9f\x98\x80", false, ""},
    };
    for (const Case& c : cases) {
        const NameCheck check = checkDisplayName(c.name);
        EXPECT_EQ(check.error.empty(), c.allowed) << c.name << ": " << check.error;
        if (c.allowed) { EXPECT_EQ(check.key, c.key) << c.name; }
    }
}

TEST(RateLimiter, GivesABurstThenOneTokenPerIntervalAndSaysHowLongToWait) {
    // Two tokens a second, with room for four. The time is passed in by the caller, so the test
    // needs no waiting.
    RateLimiter limiter(2.0, 4.0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(limiter.take("a", 100.0), 0) << i;
    // The bucket is empty and the next token is half a second away, but the answer is 1: waits are
    // told in whole seconds, rounded up, and 0 means the token was granted.
    EXPECT_EQ(limiter.take("a", 100.0), 1);
    EXPECT_EQ(limiter.take("b", 100.0), 0) << "each key has its own bucket";
    EXPECT_EQ(limiter.take("a", 100.5), 0) << "half a second gives one token back at 2 a second";
    EXPECT_GE(limiter.take("a", 100.5), 1);
}

}  // namespace
