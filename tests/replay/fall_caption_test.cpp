// The caption of "What happened?": each kind of fall in English, a translation that orders the words
// its own way, and a runner's name that holds a mark left as it is.
#include "replay/fall_caption.h"

#include <gtest/gtest.h>

#include "localisation/i18n_dictionary.h"

namespace zintaro {
namespace {

class FallCaption : public ::testing::Test {
protected:
    void TearDown() override { I18NDictionary::dicTranslator.reset(); }
};

TEST_F(FallCaption, SaysWhatMetWhomWhereAndAtWhatDistance) {
    I18NDictionary::dicTranslator.reset();  // no dictionary: English
    struct Case {
        FallFacts facts;
        const char* caption;
    };
    const Case cases[] = {
        {{FallFacts::Met::SlidingDefender, "Kai", 0, 143}, "A sliding defender caught Kai in the left lane at 143 m"},
        {{FallFacts::Met::Defender, "Dudo", 1, 7}, "A defender stopped Dudo in the middle lane at 7 m"},
        {{FallFacts::Met::Cone, "Vavo", 2, 0}, "Vavo tripped over a cone in the right lane at 0 m"},
        // A lane out of the table is held at the nearest one.
        {{FallFacts::Met::Cone, "Vavo", 5, 12}, "Vavo tripped over a cone in the right lane at 12 m"},
    };
    for (const Case& c : cases) EXPECT_EQ(fallCaption(c.facts), c.caption);
}

TEST_F(FallCaption, TakesTheTranslationsWordOrderAndLeavesTheNameAsItIs) {
    I18NDictionary::dicTranslator.emplace();
    (*I18NDictionary::dicTranslator)["fallConeCaption"] = "{metres} m, {lane}: {runner} tropezó con un cono";
    (*I18NDictionary::dicTranslator)["leftLaneText"] = "carril izquierdo";
    EXPECT_EQ(fallCaption({FallFacts::Met::Cone, "Kai", 0, 143}), "143 m, carril izquierdo: Kai tropezó con un cono");
    EXPECT_EQ(fallCaption({FallFacts::Met::Cone, "{metres}", 0, 9}),
              "9 m, carril izquierdo: {metres} tropezó con un cono");
    // A key the language lacks falls back to English.
    EXPECT_EQ(fallCaption({FallFacts::Met::Defender, "Kai", 0, 3}),
              "A defender stopped Kai in the carril izquierdo at 3 m");
}

}  // namespace
}  // namespace zintaro
