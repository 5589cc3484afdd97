// Shortest float text: the browser build's way without floating-point to_chars gives the desktop's text.
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The reference text: to_chars without a format or precision gives the shortest text that parses
// back to the same float, in fixed or scientific form, whichever is shorter. So 100000 becomes
// "1e+05", while 1234567 stays "1234567".
std::string byToChars(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("error");
}

TEST(ShortestDecimal, BothWaysWriteTheSameText) {
    const float cases[] = {0.0f,
                           -0.0f,
                           0.5f,
                           8.0f,
                           0.93f,
                           -2.25f,
                           1.5f,
                           0.1f,
                           1e-7f,
                           1.5e-10f,
                           3.4e38f,
                           1e7f,
                           1e16f,
                           1e20f,
                           0.0001f,
                           1e-5f,
                           100000.0f,
                           1234567.0f,
                           16777216.0f,
                           123456789.0f,
                           -0.0004347145f,
                           0.02f,
                           33.333332f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : cases) EXPECT_EQ(engine::detail::shortestDecimalByPrintf(v), byToChars(v)) << v;

    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns, not random values, spread the cases evenly over the exponents, so
        // tiny, huge and subnormal floats come up too. The fixed seed repeats the same run.
        const std::uint32_t b = bits(random);
        float v;
        std::memcpy(&v, &b, sizeof v);
        // Only NaN is left out; infinities still go through the comparison.
        if (std::isnan(v)) continue;
        // ASSERT stops at the first mismatch, and the bits name the failing float exactly.
        ASSERT_EQ(engine::detail::shortestDecimalByPrintf(v), byToChars(v)) << "bits " << b;
    }
}

TEST(ShortestDecimal, LabelsShowNumbersPlainly) {
    // These go through the public function. 0.93f is really about 0.930000007, but "0.93" is
    // enough to get the same float back.
    EXPECT_EQ(engine::shortestDecimal(8.0f), "8");
    EXPECT_EQ(engine::shortestDecimal(0.5f), "0.5");
    EXPECT_EQ(engine::shortestDecimal(0.93f), "0.93");
}

}  // namespace
