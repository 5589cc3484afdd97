// The integer rule of the character data files.
#include "characters/data_integer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Runs dataFileInteger over a table of texts, each with the integer it must give; only a whole
// signed decimal within int counts.
struct Case {
    std::string text;
    int expected;
};

TEST(DataFileInteger, ReadsSignedDecimalsWithBlanksAroundAndGivesZeroForAnythingElse) {
    const Case cases[] = {
        {" 250 ", 250},
        {"250", 250},
        {"\t\n250\r\n", 250},
        {"-3", -3},
        {"+7", 7},
        {"007", 7},
        {"250m", 0},
        {"2.5", 0},
        {"", 0},
        {"   ", 0},
        {"- 3", 0},
        {"+-3", 0},
        {"--3", 0},
        {"2 50", 0},
        {"0x10", 0},
        {"+", 0},
        {"2147483647", INT_MAX},
        {"2147483648", 0},
        {"-2147483648", INT_MIN},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
    };
    // Out of range means 0, not the nearest limit: 2147483647 is kept, 2147483648 gives 0.
    for (const Case& c : cases) EXPECT_EQ(zintaro::dataFileInteger(c.text), c.expected) << "text: \"" << c.text << "\"";
}

}  // namespace
