// The tutorial's hints explain themselves: while a tap hint pulses, a line over it says what that tap
// does and why the free lane matters; it is gone before and after.
#include <gtest/gtest.h>

#include "localisation/i18n_dictionary.h"
#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

TEST_F(TutorialTest, ALineOverAPulsingHintSaysWhatTheTapDoes) {
    I18NDictionary::InitXML();
    loadTutorial();
    const auto shownLines = [] {
        std::string shown;
        for (const char* name : {"explicacionTapIzquierdo", "explicacionTapDerecho"})
            if (engine::scene::find(name)) shown += std::string(name) + " ";
        return shown;
    };
    untilStep(60);
    EXPECT_EQ(shownLines(), "") << "before the first hint";
    untilStep(180);  // the first hint, on the right, pulses
    EXPECT_EQ(shownLines(), "explicacionTapDerecho ");
    const engine::Label& line = on<engine::Label>("tapRightHowText");
    // In the player's language; in English it reads as the scene's own text.
    const std::string english =
        "The pair moves one lane right and the ball is passed right: keep both runners in a free lane";
    EXPECT_EQ(line.text, I18NDictionary::Get("tapRightHowText").value_or(english));
    untilStep(330);  // the left hint
    EXPECT_EQ(shownLines(), "explicacionTapIzquierdo ");
    untilStep(460);  // its two taps played, no hint up
    EXPECT_EQ(shownLines(), "");
}

}  // namespace
}  // namespace zintaro::testing
