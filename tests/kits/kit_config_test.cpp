// The kits' configuration: the shipped values have their forms, overrides win, bad values never get in or out.
#include <cstdlib>

#include "characters/temporary_assets.h"
#include "kits/kit_test_fixture.h"

namespace {

using namespace engine::kits;
using kit_test::KitFixture;

// Checks how configuration values are looked up and validated: first as they stand with no
// override in place, then the form rules on their own, then the environment and overrides laid on
// top, and last the values that must be turned down. setEnv changes the process environment and
// reloads, so the next read sees the variable. The environment and the overrides belong to the
// whole process, so whatever a test left behind could change what later tests read. The refusal
// tests therefore read the current value first and expect the same one after a bad value has been
// offered.
class KitConfigTest : public KitFixture {
protected:
    void TearDown() override {
        // Nothing is reloaded after the variables are gone; the next KitFixture::SetUp calls
        // config::reload() before its test reads a value.
        for (const char* name : setVariables) ::unsetenv(name);
        KitFixture::TearDown();
    }
    // The name is kept as a bare pointer until TearDown, so it has to outlive the test, as a
    // string literal does. The value may be a temporary, because setenv copies it. The last
    // argument, 1, replaces a variable that is already set.
    void setEnv(const char* name, const char* value) {
        ::setenv(name, value, 1);
        setVariables.push_back(name);
        config::reload();
    }
    std::vector<const char*> setVariables;
};

TEST_F(KitConfigTest, TheShippedFileHoldsAValueOfTheRightFormForEveryKey) {
    // The capture starts before the first lookup, so a warning about any of these values would be
    // seen by the check for an empty log at the end.
    engine::log::Capture log;
    for (const char* key :
         {config::kAttributionDevKey, config::kAttributionAppId, config::kAdsAppId, config::kAdsRewardedUnitId,
          config::kAdsInterstitialUnitId, config::kMediationAppKey, config::kAchievements,
          config::kShareMicroblogIntent, config::kShareFeedDialog, config::kShareSocialAppId, config::kShareSite,
          config::kSharePicture, config::kShareSocialHome}) {
        SCOPED_TRACE(key);
        // Single values are read as lists too, because hasExpectedForm takes a vector. An empty
        // list ends the whole test at that key, and the trace above tells which one it was.
        const std::vector<std::string> value = config::list(key);
        ASSERT_FALSE(value.empty());
        EXPECT_TRUE(config::hasExpectedForm(key, value));
    }
    EXPECT_EQ(config::list(config::kOtherAchievements), (std::vector<std::string>{"Achievement01"}));
    EXPECT_EQ(config::list(config::kLeaderboards), (std::vector<std::string>{"Ranking"}));
    EXPECT_TRUE(log.lines().empty());
}

struct FormCase {
    const char* key;
    const char* value;
    bool ok;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.key << " = " << c.value; }

// Built on the plain GoogleTest base instead of KitFixture: the form check gets key and value as
// arguments and needs no data directory, settings or kits.
class KitConfigFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(KitConfigFormTest, ChecksTheFormOfEachKind) {
    const FormCase& c = GetParam();
    EXPECT_EQ(config::hasExpectedForm(c.key, {c.value}), c.ok) << c.key << " = " << c.value;
}

// Refused values sit beside accepted ones that differ in little, so each row tests one rule. For
// the attribution key, 20 letters and 2 digits make 22 characters and pass, 21 characters fail,
// and 22 with a hyphen fail. The ads application and unit identifiers differ in the separator, "~"
// against "/", and "89abCDeg" fails on its last letter, which is no hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, KitConfigFormTest,
    ::testing::Values(
        FormCase{config::kAttributionDevKey, "abcdefghijABCDEFGHIJ12", true},
        FormCase{config::kAttributionDevKey, "abcdefghijABCDEFGHIJ1", false},
        FormCase{config::kAttributionDevKey, "abcdefghijABCDEFGHIJ1-", false},
        FormCase{config::kAttributionAppId, "org.example.game", true},
        FormCase{config::kAttributionAppId, "game", false}, FormCase{config::kAttributionAppId, "org..game", false},
        FormCase{config::kAdsAppId, "ca-app-pub-1234567890123456~1234567890", true},
        FormCase{config::kAdsAppId, "ca-app-pub-1234567890123456/1234567890", false},
        FormCase{config::kAdsRewardedUnitId, "ca-app-pub-1234567890123456/1234567890", true},
        FormCase{config::kAdsRewardedUnitId, "ca-app-pub-123/1", false},
        FormCase{config::kMediationAppKey, "89abCDef", true}, FormCase{config::kMediationAppKey, "89abCDeg", false},
        FormCase{config::kShareMicroblogIntent, "https://example.org/intent/tweet", true},
        FormCase{config::kShareMicroblogIntent, "javascript:alert(1)//intent/tweet", false},
        FormCase{config::kShareSocialAppId, "12345", true}, FormCase{config::kShareSocialAppId, "12a45", false}));

TEST_F(KitConfigTest, AchievementIdentifiersAreTwentyTwoSharingTheirFirstSixteen) {
    std::vector<std::string> ids = config::list(config::kAchievements);
    ASSERT_EQ(ids.size(), 22u);
    EXPECT_TRUE(config::hasExpectedForm(config::kAchievements, ids));
    std::vector<std::string> shortList(ids.begin(), ids.end() - 1);
    EXPECT_FALSE(config::hasExpectedForm(config::kAchievements, shortList));
    // The list still has 22 entries here, so the refusal must come from the changed eighth one and
    // not from the count, which the 21-entry copy has tested above.
    ids[7] = "XgkI0000000000EA08";
    EXPECT_FALSE(config::hasExpectedForm(config::kAchievements, ids));
}

TEST_F(KitConfigTest, TheEnvironmentOverridesTheFileAndASetOverrideWinsOverBoth) {
    setEnv("ZINTARO_ATTRIBUTION_DEV_KEY", "EnvironmentKey00000000");
    setEnv("ZINTARO_MEDIATION_APP_KEY", "deadbeef");
    EXPECT_EQ(config::text(config::kAttributionDevKey), "EnvironmentKey00000000");
    EXPECT_EQ(config::text(config::kMediationAppKey), "deadbeef");
    EXPECT_TRUE(config::setOverride(config::kAttributionDevKey, "CommandLineKey00000000"));
    EXPECT_EQ(config::text(config::kAttributionDevKey), "CommandLineKey00000000");
    // Dropping the override uncovers the environment's value again, not the file's. Both test keys
    // are 22 characters long, so neither is turned down for its form.
    config::clearOverrides();
    EXPECT_EQ(config::text(config::kAttributionDevKey), "EnvironmentKey00000000");
}

TEST_F(KitConfigTest, AListIsOverriddenCommaSeparated) {
    std::string list;
    // Builds "ABCDEFGHIJKLMNOP01, ABCDEFGHIJKLMNOP02, ..." up to 22. The padding zero keeps each
    // identifier at 18 characters, 16 shared and 2 of its own.
    for (int i = 1; i <= 22; ++i)
        list += (i > 1 ? ", " : "") + std::string("ABCDEFGHIJKLMNOP") + (i < 10 ? "0" : "") + std::to_string(i);
    setEnv("ZINTARO_GAMES_ACHIEVEMENTS", list.c_str());
    const std::vector<std::string> ids = config::list(config::kAchievements);
    ASSERT_EQ(ids.size(), 22u);
    EXPECT_EQ(ids.front(), "ABCDEFGHIJKLMNOP01");
    // The text had a space after each comma, so this also shows that blanks around an entry are
    // not kept.
    EXPECT_EQ(ids.back(), "ABCDEFGHIJKLMNOP22");
}

TEST_F(KitConfigTest, AValueOfTheWrongFormIsRefusedWithALineThatNamesTheKeyButNotTheValue) {
    const std::string fileValue = config::text(config::kAttributionDevKey);
    // Started after the file's value has been read, so the count below covers the two refusals
    // alone. Both bad values contain the word "Secret", which is what the loop searches for.
    engine::log::Capture log;
    setEnv("ZINTARO_ATTRIBUTION_DEV_KEY", "short-Secret-Value");
    EXPECT_EQ(config::text(config::kAttributionDevKey), fileValue);
    EXPECT_FALSE(config::setOverride(config::kMediationAppKey, "notHex-Secret"));
    EXPECT_EQ(config::text(config::kMediationAppKey), "0a1b2c3d");
    ASSERT_EQ(log.lines().size(), 2u);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.level, engine::log::Level::Warning);
        EXPECT_EQ(line.text.find("Secret"), std::string::npos) << line.text;
    }
    // A refused variable is reported under the variable's name, a refused override under its
    // configuration key.
    EXPECT_NE(log.lines()[0].text.find("ZINTARO_ATTRIBUTION_DEV_KEY"), std::string::npos);
    EXPECT_NE(log.lines()[1].text.find(config::kMediationAppKey), std::string::npos);
}

// The forms are checked without recursion: values of any length are answered, and over-long ones
// are refused with a warning, from the environment, an override and the file alike.
TEST_F(KitConfigTest, OverLongValuesAreRefusedWithAWarningWhereverTheyComeFrom) {
    const std::string fileSite = config::text(config::kShareSite);
    const std::string longSite = "https://example.org/" + std::string(200000, 'a');
    engine::log::Capture log;
    setEnv("ZINTARO_SHARE_SITE", ("https://" + std::string(60000, 'b')).c_str());
    EXPECT_EQ(config::text(config::kShareSite), fileSite);
    EXPECT_FALSE(config::setOverride(config::kShareSite, longSite));
    EXPECT_FALSE(config::setOverride(config::kAttributionAppId, "a" + std::string(100000, '.') + "b"));
    EXPECT_FALSE(config::hasExpectedForm(config::kShareSite, {longSite}));
    EXPECT_EQ(config::text(config::kShareSite), fileSite);
    // One line for the variable and one for each of the two refused overrides; the direct
    // hasExpectedForm call and the repeated read add none.
    EXPECT_EQ(log.lines().size(), 3u);

    zintaro::fixtures::TemporaryAssets assets;
    assets.write("config/services.json",
                 R"({"share": {"site": ")" + longSite + R"(", "picture": "https://example.org/p.png"}})");
    config::reload();
    // This capture begins after reload(), so the warning it holds is raised when the value is
    // read, not when the file is loaded. The over-long variable is still set, which leaves no
    // acceptable source for the site and makes it empty, while the picture from the same file is
    // still served.
    engine::log::Capture fileLog;
    EXPECT_EQ(config::text(config::kShareSite), "");
    EXPECT_EQ(config::text(config::kSharePicture), "https://example.org/p.png");
    EXPECT_TRUE(fileLog.contains(engine::log::Level::Warning,
                                 "kits: configuration value share.site is not of the expected form"));
}

}  // namespace
