// Device services: locale names, the environment's order, the install identifier, addresses, escaping.
#include "platform/device/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/trace.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets (or, for nullopt, unsets) an environment variable for one test and puts it back afterwards.
class ScopedEnvironment {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the callers
    // here pass string literals.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before set() runs, because setenv and unsetenv may
        // invalidate what getenv returned.
        if (const char* old = std::getenv(name)) previous_ = old;
        set(value);
    }
    ~ScopedEnvironment() { set(previous_); }
    // A copy would put the old value back a second time, when it is destroyed.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // An empty string and nullopt differ here: the first leaves the variable present but empty,
    // the second removes it. The cases below use both.
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    // Stays nullopt when the variable was not set before, so the destructor removes it rather than
    // leaving it empty.
    std::optional<std::string> previous_;
};

TEST(DeviceLanguage, LocalesMapToEnglishLanguageNames) {
    // The encoding after "." and the modifier after "@" do not count, nor does the case of the
    // letters. For Chinese the region or script picks the writing: zh_HK gives Traditional, a bare
    // zh Simplified. "C", "POSIX" and an empty locale mean English, while a code without an entry,
    // such as sw_KE, or a word such as "english" gives "Unknown".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"es_ES.UTF-8", "Spanish"},
        {"en_US", "English"},
        {"de_DE@euro", "German"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"FR_fr", "French"},
        {"it", "Italian"},
        {"C", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"C.UTF-8", "English"},
        {"zh", "ChineseSimplified"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"nn_NO", "Norwegian"},
        {"no", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"hr_HR", "SerboCroatian"},
        {"bs_BA", "SerboCroatian"},
        {"eu_ES", "Basque"},
        {"fo_FO", "Faroese"},
        {"be_BY", "Belarusian"},
        {"hi_IN", "Hindi"},
        {"af_ZA", "Afrikaans"},
        {"uk_UA.UTF-8", "Ukrainian"},
        {"sw_KE", "Unknown"},
        {"english", "Unknown"},
        {"x", "Unknown"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(device::languageFromLocale(locale), language) << locale;
}

TEST(DeviceLanguage, EnvironmentOrderAndOverride) {
    using Value = std::optional<std::string>;
    struct Case {
        Value all, messages, lang;
        std::string expected;
    };
    // LC_ALL wins over LC_MESSAGES, and that over LANG. An empty value is passed over like an
    // unset one: in the second case LC_ALL is "", so de_DE.UTF-8 from LC_MESSAGES gives German.
    const std::vector<Case> cases = {
        {"fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "French"}, {"", "de_DE.UTF-8", "es_ES.UTF-8", "German"},
        {std::nullopt, std::nullopt, "es_ES.UTF-8", "Spanish"},  {"", "", "ja_JP.UTF-8", "Japanese"},
        {std::nullopt, std::nullopt, std::nullopt, "English"},   {std::nullopt, std::nullopt, "C", "English"},
    };
    // LANGUAGE is looked at before the other three, so a value from the machine running the tests
    // would decide these cases.
    const ScopedEnvironment noLanguageList("LANGUAGE", std::nullopt);
    for (const Case& c : cases) {
        // Made anew in each pass and undone at its end, so no case sees the values of the one
        // before.
        ScopedEnvironment all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(device::systemLanguage(), c.expected) << c.expected;
    }
    // French in the environment tells the override's Spanish apart from what the locale would
    // give, and shows again once an empty name lifts the override.
    ScopedEnvironment all("LC_ALL", "fr_FR.UTF-8");
    device::overrideSystemLanguage("Spanish");
    EXPECT_EQ(device::systemLanguage(), "Spanish");
    device::overrideSystemLanguage("");
    EXPECT_EQ(device::systemLanguage(), "French");
}

TEST(DeviceLanguage, TheLanguageListComesFirstAndItsFirstKnownLanguageIsTaken) {
    using Value = std::optional<std::string>;
    // Entries are tried from left to right, and empty or unknown ones are skipped: "xx:pt_BR:en"
    // passes over xx and stops at pt_BR, though en is known too. A list with no known entry, such
    // as "xx:yy", falls back to LC_ALL.
    const std::pair<Value, std::string> cases[] = {
        {"de_AT:de:en", "German"}, {"xx:pt_BR:en", "Portuguese"}, {":it", "Italian"}, {"", "French"},
        {std::nullopt, "French"},  {"xx:yy", "French"},
    };
    // French is not the answer of any list that holds a known language, so a French result means
    // the fallback was used.
    const ScopedEnvironment all("LC_ALL", "fr_FR.UTF-8");
    for (const auto& [list, expected] : cases) {
        const ScopedEnvironment language("LANGUAGE", list);
        EXPECT_EQ(device::systemLanguage(), expected) << list.value_or("(unset)");
    }
}

TEST(DeviceLanguage, APlayerNamesALanguageByNameOrByCode) {
    // A hyphen serves as well as an underscore in a code. What is neither a known name nor a known
    // code comes back unchanged, where languageFromLocale would answer "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"Spanish", "Spanish"}, {"es", "Spanish"},      {"de", "German"},     {"pt-BR", "Portuguese"},
        {"en", "English"},      {"FR", "French"},       {"it_IT", "Italian"}, {"Klingon", "Klingon"},
        {"xx", "xx"},           {"Deutsch", "Deutsch"},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(device::languageFromName(given), expected) << given;
}

TEST(DeviceDataDirectory, DefaultFollowsTheBaseDirectoryRules) {
    {
        // Both variables are set, so the result shows that XDG_DATA_HOME goes before HOME.
        ScopedEnvironment xdg("XDG_DATA_HOME", "/xdg/data"), home("HOME", "/home/player");
        EXPECT_EQ(device::defaultDataDirectory(), fs::path("/xdg/data/zintaro"));
    }
    // Unset, empty and relative values are treated alike: the folder under HOME is used instead.
    for (const std::optional<std::string>& ignored :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("relative/data")}) {
        ScopedEnvironment xdg("XDG_DATA_HOME", ignored), home("HOME", "/home/player");
        EXPECT_EQ(device::defaultDataDirectory(), fs::path("/home/player/.local/share/zintaro"));
    }
}

// Gives each test its own temporary root with the data directory inside it. The data directory is
// a setting of the whole process, so the previous one is saved and put back for the tests that
// follow.
class DeviceIdentifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        std::string pattern = (fs::temp_directory_path() / "zintaro-device-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X's, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        previous = device::dataDirectory();
        device::setDataDirectory(root / "one");
    }
    void TearDown() override {
        device::setDataDirectory(previous);
        fs::remove_all(root);
    }
    // Exactly 32 lowercase hexadecimal digits; uppercase ones do not count.
    static bool isIdentifier(const std::string& id) {
        return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    }
    // Drops the line's end, so a file with or without a final newline compares alike. A missing
    // file gives an empty string.
    static std::string firstLine(const fs::path& file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    }
    fs::path root, previous;
};

TEST_F(DeviceIdentifierTest, MadeOnceAndReadBackFromDisk) {
    const std::string id = device::uniqueIdentifier();
    EXPECT_TRUE(isIdentifier(id)) << id;
    EXPECT_EQ(device::uniqueIdentifier(), id);
    EXPECT_EQ(firstLine(root / "one" / "device-id"), id);

    // A new data directory stands for another install: the identifier already handed out for "one"
    // must not carry over.
    device::setDataDirectory(root / "two");
    const std::string other = device::uniqueIdentifier();
    EXPECT_TRUE(isIdentifier(other));
    EXPECT_NE(other, id) << "another install has another identifier";

    const std::string edited = "0123456789abcdef0123456789abcdef";
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // identifier is asked for again.
    std::ofstream(root / "one" / "device-id") << edited << '\n';
    device::setDataDirectory(root / "one");
    EXPECT_EQ(device::uniqueIdentifier(), edited) << "the stored identifier is the one in use";
}

TEST_F(DeviceIdentifierTest, AMalformedFileIsReplaced) {
    // Each breaks one part of the format: nothing at all, wrong characters, uppercase digits, and
    // 33 digits instead of 32.
    for (const char* malformed :
         {"", "not an identifier", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef0"}) {
        fs::create_directories(root / "one");
        std::ofstream(root / "one" / "device-id") << malformed;
        const std::string id = device::uniqueIdentifier();
        EXPECT_TRUE(isIdentifier(id)) << malformed;
        EXPECT_EQ(firstLine(root / "one" / "device-id"), id) << malformed;
    }
}

TEST_F(DeviceIdentifierTest, KeptInMemoryWhenItCannotBeStored) {
    // A plain file where the data folder should be makes storing fail whatever the user's rights,
    // which permission bits would not do for root.
    std::ofstream(root / "blocked") << "a file, not a folder";
    device::setDataDirectory(root / "blocked");
    log::Capture capture;
    const std::string id = device::uniqueIdentifier();
    EXPECT_TRUE(isIdentifier(id));
    EXPECT_EQ(device::uniqueIdentifier(), id);
    ASSERT_EQ(capture.lines().size(), 1u) << "one warning, not one per call";
    EXPECT_TRUE(capture.lines().front().text.starts_with("device: ")) << capture.lines().front().text;
}

TEST(DeviceOpenURL, RefusesEverythingButPlainWebAddresses) {
    log::setEchoToStandardError(false);
    const std::vector<std::string> refused = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "http://x y",
        "ftp://example.com",
        "http://",
        "",
        "https://example.com/a\nb",
        "mailto:player@example.com",
        "httpx://example.com",
        " http://example.com",
        "http:example.com",
        std::string("http://example.com\0.evil", 24),
    };
    trace::captureToMemory();
    for (const std::string& url : refused) {
        // A fresh capture for each address, so the count of one warning belongs to that address
        // alone.
        log::Capture capture;
        EXPECT_FALSE(device::openURL(url)) << url;
        ASSERT_EQ(capture.lines().size(), 1u) << url;
        EXPECT_EQ(capture.lines().front().level, log::Level::Warning);
        EXPECT_TRUE(capture.lines().front().text.starts_with("device: refused to open ")) << url;
        EXPECT_EQ(capture.lines().front().text.find('\n'), std::string::npos) << "log lines stay one line";
    }
    // A refused address must leave no "url" event in the trace either.
    EXPECT_EQ(trace::takeCaptured().find("\"url\""), std::string::npos);
    trace::close();
}

TEST(DeviceOpenURL, WebAddressesAreTracedWhenHeadless) {
    // The scheme is accepted in any mix of case, and a one-letter host is enough.
    const std::vector<std::string> accepted = {
        "http://example.com",
        "HTTPS://example.com/intent/tweet?text=%C2%A1Hola&lang=es",
        "hTTp://a",
    };
    trace::captureToMemory();
    for (const std::string& url : accepted) EXPECT_TRUE(device::openURL(url)) << url;
    std::istringstream lines(trace::takeCaptured());
    std::vector<std::string> traced;
    // The trace holds one JSON object a line; events of other kinds are passed over.
    for (std::string line; std::getline(lines, line);) {
        const trace::Json event = trace::Json::parse(line);
        if (event["ev"] == "url") traced.push_back(event["url"]);
    }
    EXPECT_EQ(traced, accepted);
    trace::close();
}

// Windowed, the address goes to a stand-in xdg-open found first on PATH, as its one argument.
TEST(DeviceOpenURL, WindowedHandsTheAddressToXdgOpenWithoutAShell) {
    std::string pattern = (fs::temp_directory_path() / "zintaro-browser-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path bin = pattern;
    const fs::path opened = bin / "opened";
    {
        // The inner block closes the script before it is run: its text is then written out, and
        // Linux refuses to execute a file still open for writing.
        std::ofstream script(bin / "xdg-open");
        // Records the argument count, the first argument and a line read from standard input. The
        // result is written under another name and then moved, so once "opened" exists it is
        // complete.
        script << "#!/bin/sh\n"
               << "read -r fromInput\n"
               << "printf '%s|%s|%s\\n' \"$#\" \"$1\" \"$fromInput\" > '" << opened.string() << ".partial'\n"
               << "mv '" << opened.string() << ".partial' '" << opened.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // Holds characters a shell would act on: $( ), a semicolon, an ampersand and quotes. Any shell
    // in between would change the argument or split it.
    const std::string url = "https://example.com/intent/tweet?text=$(touch%20x);a&b='c'";
    {
        const char* systemPath = std::getenv("PATH");
        ScopedEnvironment path("PATH", bin.string() + (systemPath ? std::string(":") + systemPath : ""));
        device::setHeadless(false);
        EXPECT_TRUE(device::openURL(url));
        // Headless is a setting of the whole process, so it is switched back at once and later
        // tests open no browser.
        device::setHeadless(true);
    }
    // Waiting for the stand-in to finish is no timing check: it bounds a hang of a broken build.
    for (int i = 0; i < 1000 && !fs::exists(opened); ++i) usleep(10'000);
    // If the wait ran out after its 1000 steps of 10 ms, about ten seconds, there is no file, the
    // line stays empty and the comparison fails.
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1|" + url + "|") << "one argument, passed as is, and nothing read from our input";
    fs::remove_all(bin);
}

TEST(DeviceEscapeURL, FormEncodesUtf8Bytes) {
    // This is the form encoding, where a space becomes "+" and "~" is escaped while "*" is not. It
    // works byte by byte: ñ is the two bytes C3 B1 in UTF-8 and gives %C3%B1. The last case gives
    // its length to keep the zero byte, and its FF shows that bytes that are not valid UTF-8 are
    // escaped too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"abcXYZ019", "abcXYZ019"},
        {"-_.*", "-_.*"},
        {"a b", "a+b"},
        {"ñ", "%C3%B1"},
        {"¡¡Acabo de", "%C2%A1%C2%A1Acabo+de"},
        {"a&b=c/d?e#f", "a%26b%3Dc%2Fd%3Fe%23f"},
        {"~+%'\"", "%7E%2B%25%27%22"},
        {"\n\t", "%0A%09"},
        {std::string("\0\xff", 2), "%00%FF"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(device::escapeURL(text), escaped) << text;
}

}  // namespace
