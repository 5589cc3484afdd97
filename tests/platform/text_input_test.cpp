// The text field: what is typed is kept to the field's length in whole characters, control characters
// are left out, erasing takes a whole character, and the platform hears the field open and close.
#include "platform/ui/text_input.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace {

namespace text_input = engine::text_input;

struct Heard final : text_input::Backend {
    std::vector<std::string> calls;
    void opened(std::string_view placeholder, int maxLength) override {
        calls.push_back("open " + std::string(placeholder) + " " + std::to_string(maxLength));
    }
    void closed() override { calls.push_back("close"); }
};

class TextInput : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(TextInput, TypedTextIsCutToTheLengthInWholeCharactersWithoutControlCharacters) {
    struct Case {
        const char* typed;
        int maxLength;
        const char* kept;
    };
    const Case cases[] = {
        {"Ana Lía", 16, "Ana Lía"},
        {"Ana Lía", 6, "Ana Lí"},  // "í" is two bytes and one character
        {"ñandú", 4, "ñand"},      // cut before a character, never inside it
        {"a\tb\nc\x7f"
         "d",
         16, "abcd"},  // tabs, line feeds and delete left out
        {"a\xC3"
         "b",
         16, "ab"},                       // a broken sequence's stray byte dropped
        {"日本語のなまえ", 3, "日本語"},  // three-byte characters
        {"", 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        text_input::begin("Your name", c.maxLength);
        text_input::type(c.typed);
        EXPECT_EQ(text_input::text(), c.kept);
        text_input::replace(c.typed);
        EXPECT_EQ(text_input::text(), c.kept) << "the whole text at once keeps the same";
        text_input::end();
    }
}

TEST_F(TextInput, ErasingTakesOneWholeCharacterAndTypingGoesOnUntilFinishedOrCancelled) {
    text_input::begin("Your name", 16);
    EXPECT_TRUE(text_input::typing());
    text_input::type("Laí");
    text_input::erase();
    EXPECT_EQ(text_input::text(), "La") << "both bytes of \"í\" go";
    text_input::erase();
    text_input::erase();
    text_input::erase();  // nothing left: nothing happens
    EXPECT_EQ(text_input::text(), "");
    text_input::type("Bo");
    text_input::finish();
    EXPECT_TRUE(text_input::finished());
    text_input::type("b");  // a finished field takes nothing more
    text_input::cancel();   // and stays finished
    EXPECT_TRUE(text_input::finished());
    EXPECT_EQ(text_input::text(), "Bo");
    text_input::end();
    EXPECT_EQ(text_input::status(), text_input::Status::Closed);
    EXPECT_EQ(text_input::text(), "");
    text_input::type("x");
    EXPECT_EQ(text_input::text(), "") << "a closed field takes nothing";

    text_input::begin("Your name", 16);
    text_input::cancel();
    EXPECT_TRUE(text_input::cancelled());
    text_input::end();
}

TEST_F(TextInput, ThePlatformHearsTheFieldOpenAndCloseEvenWhenInstalledMeanwhile) {
    Heard heard;
    text_input::begin("Name", 8);
    text_input::installBackend(&heard);  // a field already open is opened on it too
    text_input::end();
    text_input::end();  // closing twice is heard once
    text_input::begin("Other", 4);
    text_input::installBackend(nullptr);  // taken away: it hears the close
    text_input::end();
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"open Name 8", "close", "open Other 4", "close"}));
}

}  // namespace
