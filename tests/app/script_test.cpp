// Script lines: what each command takes, and the messages for bad lines.
#include "app/script.h"

#include <gtest/gtest.h>

#include "app/options.h"

using namespace zintaro::app;

namespace {

// Runs single script lines through parseScriptLine and argument lists through parseOptions, and
// compares the parsed values or the exact error text. A script line has three outcomes: a command,
// an error, or neither for a line with nothing to do. Most tests walk a table of inputs and
// expected results, so a new command or option is covered by adding a row. Error texts are
// compared whole, which means that rewording a message in the parser needs the same change here.
struct GoodLine {
    const char* text;
    Command::Kind kind;
};

TEST(Script, GoodLinesParse) {
    // The rows give each command its smallest useful arguments. The last one also shows that a
    // comment after a command is dropped, since quit would otherwise seem to have arguments.
    const GoodLine cases[] = {
        {"set record 12", Command::Kind::Set},
        {"set-text LastScene inicio", Command::Kind::SetText},
        {"wait 10", Command::Kind::Wait},
        {"wait-steps 3", Command::Kind::WaitSteps},
        {"wait-scene gameplay", Command::Kind::WaitScene},
        {"tap 100 200", Command::Kind::Tap},
        {"touch-down 1 2", Command::Kind::TouchDown},
        {"touch-up", Command::Kind::TouchUp},
        {"key escape", Command::Kind::Key},
        {"key-down left", Command::Kind::KeyDown},
        {"key-up right", Command::Kind::KeyUp},
        {"press play", Command::Kind::Press},
        {"call ControladorJuegoo ControladorJuego continuar", Command::Kind::Call},
        {"pause", Command::Kind::Pause},
        {"resume", Command::Kind::Resume},
        {"load inicio", Command::Kind::Load},
        {"dump", Command::Kind::Dump},
        {"quit  # the end", Command::Kind::Quit},
    };
    for (const GoodLine& c : cases) {
        ParsedLine p = parseScriptLine(c.text, 1);
        // The error is checked before the command, so that a refused line prints the parser's own
        // message; the second check guards the dereference below. Either failure ends the test,
        // leaving later rows untried.
        ASSERT_TRUE(p.error.empty()) << c.text << ": " << p.error;
        ASSERT_TRUE(p.command) << c.text;
        EXPECT_EQ(p.command->kind, c.kind) << c.text;
    }
}

TEST(Script, BlankAndCommentLinesAreNoCommand) {
    // The lone carriage return is what remains of an empty line from a file with CRLF endings once
    // it is split at the newline.
    for (const char* text : {"", "   ", "# a comment", "  # indented comment", "\r"}) {
        ParsedLine p = parseScriptLine(text, 1);
        EXPECT_TRUE(p.error.empty()) << text;
        EXPECT_FALSE(p.command) << text;
    }
}

TEST(Script, BadLinesSayWhatIsWrong) {
    // Wrong counts are tried from both sides: "call a b" has too few words and "call a b c 1 2"
    // one too many, with the same message. The value 99999999999 is all digits but above
    // 2147483647, the largest 32-bit signed integer, so it must be refused rather than wrapped.
    const std::pair<const char*, const char*> cases[] = {
        {"jump", "unknown command \"jump\""},
        {"wait", "\"wait\" takes a number"},
        {"wait -1", "\"wait\" needs a whole number, not \"-1\""},
        {"wait ten", "\"wait\" needs a whole number, not \"ten\""},
        {"set record", "\"set\" takes KEY N"},
        {"set record 99999999999", "\"set\" stores a 32-bit integer, not \"99999999999\""},
        {"key banana", "unknown key \"banana\""},
        {"tap 10", "\"tap\" takes X Y in pixels"},
        {"call a b", "\"call\" takes OBJECT TYPE OP [INT] (quote names with blanks)"},
        {"call a b c x", "\"call\" takes a 32-bit integer argument, not \"x\""},
        {"press \"Main Camera", "a quoted name has no closing quote"},
        {"dump now", "\"dump\" takes no arguments"},
        {"set-text", "\"set-text\" takes KEY TEXT"},
        {"press", "\"press\" takes an object name"},
        {"call a b c 1 2", "\"call\" takes OBJECT TYPE OP [INT] (quote names with blanks)"},
        {"tap 10 y", "\"tap\" takes X Y in pixels"},
    };
    for (const auto& [text, message] : cases) {
        // The line number passed is 7, yet no expected message contains it: the error text holds
        // only the complaint, and naming the line is left to the caller.
        ParsedLine p = parseScriptLine(text, 7);
        EXPECT_EQ(p.error, message) << text;
        EXPECT_FALSE(p.command) << text;
    }
}

TEST(Script, NamesWithBlanksAndTheRestOfTheLine) {
    // Here blanks separate the arguments, so a name containing one needs quotes. The quotes are
    // stripped, and the words after them fall into text, operation and argument in that order.
    ParsedLine call = parseScriptLine("call \"Main Camera\" Camera look 3", 1);
    ASSERT_TRUE(call.command);
    EXPECT_EQ(call.command->name, "Main Camera");
    EXPECT_EQ(call.command->text, "Camera");
    EXPECT_EQ(call.command->operation, "look");
    EXPECT_EQ(call.command->argument, 3);

    // An object name is the only thing press takes, so the rest of the line is the name and its
    // blanks need no quotes.
    ParsedLine press = parseScriptLine("press No se destruye(Clone)", 1);
    ASSERT_TRUE(press.command);
    EXPECT_EQ(press.command->name, "No se destruye(Clone)");

    // Two rules meet in this line: the extra blank before the text is dropped, and a # starts a
    // comment only after a blank. So "n#2" stays whole while " # comment" is cut off together with
    // its blank.
    ParsedLine text = parseScriptLine("set-text LastScene  la escena n#2 # comment", 1);
    ASSERT_TRUE(text.command);
    EXPECT_EQ(text.command->text, "la escena n#2");
    // A key with no text after it is a valid command, unlike a bare set-text, which the table of
    // bad lines refuses.
    ParsedLine empty = parseScriptLine("set-text \"Last Scene\"", 1);
    ASSERT_TRUE(empty.command) << empty.error;
    EXPECT_EQ(empty.command->name, "Last Scene");
    EXPECT_EQ(empty.command->text, "");
}

TEST(Options, BadCommandLinesNameTheOption) {
    // A single dash does not make a word an option: "-4" after --seed is taken as its value and
    // refused for its range, while "--headless" in the same place leaves the value missing. For
    // "--bogus=1" the name is split off before it is looked up, so the message leaves out the
    // "=1".
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--dt"}, "--dt needs a number of seconds"},
        {{"--dt", "0"}, "--dt takes seconds above 0 and at most 1, not \"0\""},
        {{"--seed", "-4"}, "--seed takes a whole number from 0 to 4294967295, not \"-4\""},
        {{"--screen", "1280"}, "--screen takes WIDTHxHEIGHT in pixels (16 to 16384), not \"1280\""},
        {{"--frames", "many"}, "--frames takes a whole number of frames, not \"many\""},
        {{"--scene-scale", "0.4"}, "--scene-scale takes a scale from 0.5 to 1, or auto, not \"0.4\""},
        {{"--scene-scale", "2"}, "--scene-scale takes a scale from 0.5 to 1, or auto, not \"2\""},
        {{"--scene-scale", "half"}, "--scene-scale takes a scale from 0.5 to 1, or auto, not \"half\""},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window; drop --headless"},
        // An option is never taken for the value of the one before it.
        {{"--scene", "--data-dir", "D"}, "--scene needs a scene name"},
        {{"--script", "--trace", "-"}, "--script needs a file (or - for standard input)"},
        {{"--seed", "--headless"}, "--seed needs a number"},
        {{"--data-dir", "--lang", "Spanish"}, "--data-dir needs a folder"},
        {{"--server"}, "--server needs an address like http://127.0.0.1:8090"},
        {{"--server", "ftp://example.org"}, "--server takes an http:// or https:// address, not \"ftp://example.org\""},
        {{"--race"}, "--race needs a board entry's run id"},
        {{"--watch", "0"}, "--watch takes a board entry's run id (1 or more), not \"0\""},
        {{"--race", "7x"}, "--race takes a board entry's run id (1 or more), not \"7x\""},
        {{"--daily", "--race", "3"}, "--daily, --race and --watch each open the game into one thing: give one"},
        // Written with an equals sign, the value is checked as any other; a switch takes none.
        {{"--seed=x"}, "--seed takes a whole number from 0 to 4294967295, not \"x\""},
        {{"--scene="}, "--scene needs a scene name"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--bogus=1"}, "unknown option \"--bogus\""},
        {{"--headless", "--", "gameplay"}, "no argument is taken after --, not \"gameplay\""},
    };
    // Only the error is compared; what the options hold after a refused command line is not
    // settled here.
    for (const auto& [args, message] : cases) EXPECT_EQ(parseOptions(args).error, message);
}

TEST(Options, GoodCommandLine) {
    // The screen size is split at the x, and its two numbers differ, so that swapping width and
    // height would show.
    ParseResult r =
        parseOptions({"--headless", "--dt", "0.02", "--scene", "gameplay", "--seed", "7", "--screen", "1081x1920",
                      "--frames", "5", "--lang", "Spanish", "--server", "https://example.org", "--fullscreen"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.dt, 0.02);
    EXPECT_EQ(r.options.scene, "gameplay");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.screenWidth, 1081);
    EXPECT_EQ(r.options.screenHeight, 1920);
    EXPECT_EQ(r.options.frames, 5);
    EXPECT_EQ(r.options.lang, "Spanish");
    EXPECT_EQ(r.options.server, "https://example.org");
    EXPECT_FALSE(r.options.sceneScale) << "none given: the runner chooses";
    EXPECT_EQ(parseOptions({"--scene-scale", "0.75"}).options.sceneScale, 0.75);
    // The word auto is stored as 0, which lies outside the accepted 0.5 to 1 and so cannot be
    // confused with a scale someone gave.
    EXPECT_EQ(parseOptions({"--scene-scale=auto"}).options.sceneScale, 0.0);
    EXPECT_TRUE(r.options.fullscreen);
    // Off by default, so the true value above comes from the switch itself.
    EXPECT_FALSE(parseOptions({}).options.fullscreen);
}

TEST(Options, TheAutopilotAloneStartsOnARun) {
    EXPECT_EQ(parseOptions({}).options.scene, "logo");
    EXPECT_EQ(parseOptions({"--autopilot"}).options.scene, "gameplay");
    EXPECT_EQ(parseOptions({"--autopilot", "--scene", "inicio"}).options.scene, "inicio");
    // Naming the default scene counts as a choice. The parser therefore cannot just compare the
    // scene with "logo" to decide whether the autopilot may change it, and the order of the two
    // options must not matter.
    EXPECT_EQ(parseOptions({"--scene=logo", "--autopilot"}).options.scene, "logo") << "a scene asked for stays";
    // Today's challenge and a board entry's run open from the home screen, the autopilot playing them.
    EXPECT_EQ(parseOptions({"--autopilot", "--daily"}).options.scene, "logo");
    // Here --race overrides the autopilot's jump to gameplay, and its id arrives as a number
    // through the equals form.
    const Options race = parseOptions({"--autopilot", "--race=12"}).options;
    EXPECT_EQ(race.scene, "logo");
    EXPECT_EQ(race.race, 12);
    EXPECT_EQ(parseOptions({"--watch", "5"}).options.watch, 5);
}

// The closing "--" is accepted because nothing follows it; the table of bad command lines has the
// same ending with a word after it, which is refused.
TEST(Options, ValuesAfterAnEqualsSignAndTheEndOfTheOptions) {
    ParseResult r =
        parseOptions({"--scene=gameplay", "--seed=7", "--data-dir=a=b", "--script=--odd", "--headless", "--"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.scene, "gameplay");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "a=b") << "split at the first equals sign";
    EXPECT_EQ(r.options.script, "--odd") << "a value given after = may look like an option";
    EXPECT_TRUE(r.options.headless);
}

}  // namespace
