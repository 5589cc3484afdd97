// The local attribution, analytics, social and mediation kits: what they record and when they answer.
#include <sys/stat.h>

#include "kits/kit_test_fixture.h"
#include "platform/kits/analytics_kit.h"
#include "platform/kits/attribution_kit.h"
#include "platform/kits/attribution_receiver.h"
#include "platform/kits/kit_support.h"
#include "platform/kits/mediation_kit.h"
#include "platform/kits/social_kit.h"

namespace {

using namespace engine::kits;
using kit_test::Json;
using kit_test::KitFixture;

// Drives the local attribution, analytics, social and mediation kits and checks the traces they
// leave and the moment they answer. Settings are written before startKits, since a kit takes its
// delays and switches from them when it starts. Calls that act at once are checked straight away
// through kitOps, while conversion data and social initialisation arrive only as runFrames
// advances the world. Attribution calls are also looked up in the record file, and identifying
// arguments must appear in neither place.
class RecordingKitsTest : public KitFixture {};

TEST_F(RecordingKitsTest, AttributionCallsGoToTheTraceAndTheRecordFile) {
    startKits();
    attribution().setDevKey("KeyThatMustNotBeSeen00");
    attribution().setAppId("com.example.hidden");
    attribution().trackAppLaunch();
    attribution().trackEvent("Finish_Game", "12");
    // The first two operations stand without arguments although both calls were given one: the key
    // and the application identifier are left out, while the event keeps its name and value.
    EXPECT_EQ(kitOps("attribution", true),
              (std::vector<std::string>{"set_dev_key", "set_app_id", "launch", "event:Finish_Game,12"}));
    for (const Json& e : traceEvents()) {
        if (e["ev"] == "kit" && e["op"] == "event") { EXPECT_EQ(e["args"], Json::array({"Finish_Game", "12"})); }
    }

    std::vector<Json> recorded;
    std::istringstream lines(readFile(callRecordFile()));
    for (std::string line; std::getline(lines, line);) recorded.push_back(Json::parse(line));
    // The file holds one JSON object per line, one for each of the four calls. The size is
    // asserted first because the next line indexes the last of them.
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[3], Json::parse(R"({"kit":"attribution","op":"event","args":["Finish_Game","12"]})"));
    const std::string everything = traceText() + readFile(callRecordFile());
    EXPECT_EQ(everything.find("KeyThatMustNotBeSeen00"), std::string::npos);
    EXPECT_EQ(everything.find("com.example.hidden"), std::string::npos);
}

// Forty thousand runs' calls take a few hundred kilobytes, not tens of megabytes: a full record becomes
// the older one and a new one begins; a pipe in the record's place is left alone, never waited on.
TEST_F(RecordingKitsTest, TheCallRecordStaysSmallHoweverManyCallsAreMade) {
    const std::vector<std::string> args = {"Finish_Game", std::string(200, 'x')};
    // 8000 calls with more than 200 bytes each come to over 1.6 million bytes. recordCall is used
    // directly, so no kit has to be started.
    for (int i = 0; i < 8000; ++i) recordCall("attribution", "event", args);
    const std::uintmax_t now = std::filesystem::file_size(callRecordFile());
    const std::uintmax_t older = std::filesystem::file_size(olderCallRecordFile());
    // The limit may be passed by the one record that reaches it, so 1024 bytes of slack are
    // allowed, more than one of these lines takes. The older file must have reached the limit,
    // which shows that it was not set aside early.
    EXPECT_LT(now, kMostCallRecordBytes + 1024);
    EXPECT_GE(older, kMostCallRecordBytes);
    EXPECT_LT(older, kMostCallRecordBytes + 1024);
    std::istringstream lines(readFile(callRecordFile()));
    // Each line must parse and hold the full 200-character argument, so changing files never cuts
    // a record in two.
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(Json::parse(line)["args"][1], args[1]);

    std::filesystem::remove(callRecordFile());
    // Opening a pipe for writing normally blocks until a reader comes, and there is none here, so
    // a recordCall that waited would hang the test. The regular file is removed first because
    // mkfifo fails on an existing path.
    ASSERT_EQ(::mkfifo(callRecordFile().c_str(), 0600), 0);
    recordCall("attribution", "event", args);
    EXPECT_TRUE(std::filesystem::is_fifo(callRecordFile()));
}

TEST_F(RecordingKitsTest, ConversionDataReachesTheReceiverObjectOnALaterFrame) {
    engine::settings::setInt("kit.attribution.delayFrames", 2);
    startKits();
    // The answer is addressed by object name and method name, so an object with this exact name
    // has to be in the world when the answer falls due.
    AttributionReceiver& receiver = world.create(kAttributionReceiverName).add<AttributionReceiver>();
    attribution().setDevKey("k");
    attribution().setAppId("a.b");
    attribution().getConversionData(kAttributionReceiverName, "didReceiveConversionData",
                                    "didReceiveConversionDataWithError");
    runFrames(1);
    // With a delay of 2 the first frame must bring nothing and the second must bring the data.
    EXPECT_TRUE(receiver.lastConversionData.empty());
    runFrames(1);
    EXPECT_FALSE(Json::parse(receiver.lastConversionData).empty());
    EXPECT_TRUE(receiver.lastError.empty());
}

TEST_F(RecordingKitsTest, ConversionDataWithoutKeyGoesToTheFailureMethodAndWithoutReceiverNowhere) {
    startKits();
    // No object is called "Nobody", so the answer is dropped and leaves a trace event instead. The
    // second request still has no key, but now there is a receiver, and its error text is filled
    // while its data stays empty.
    attribution().getConversionData("Nobody", "didReceiveConversionData", "didReceiveConversionDataWithError");
    runFrames(1);
    EXPECT_EQ(countOp("attribution", "conversion_data_undelivered"), 1);
    AttributionReceiver& receiver = world.create(kAttributionReceiverName).add<AttributionReceiver>();
    attribution().getConversionData(kAttributionReceiverName, "didReceiveConversionData",
                                    "didReceiveConversionDataWithError");
    runFrames(1);
    EXPECT_TRUE(receiver.lastConversionData.empty());
    EXPECT_FALSE(receiver.lastError.empty());
}

struct SocialCase {
    const char* name;
    int delayFrames;
    int framesRun;
    bool initialised;
};

void PrintTo(const SocialCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes through WithParamInterface because RecordingKitsTest already derives from
// GoogleTest's Test; TestWithParam would add a second such base.
class SocialKitTest : public RecordingKitsTest, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(SocialKitTest, InitialisationCompletesOnALaterFrameOrNever) {
    const SocialCase& c = GetParam();
    engine::settings::setInt("kit.social.initDelayFrames", c.delayFrames);
    startKits();
    int completions = 0;
    social().init([&] { ++completions; });
    EXPECT_FALSE(social().isInitialized());
    // The callback must not run inside init itself, even when the delay is 0.
    EXPECT_EQ(completions, 0);
    runFrames(c.framesRun);
    EXPECT_EQ(social().isInitialized(), c.initialised);
    EXPECT_EQ(completions, c.initialised ? 1 : 0);
}

// A delay of 0 still needs one frame. A delay of 5 is unfinished after 4 frames and done after 5,
// and -1 never completes, tried here with 100 frames. The names become part of the test names, so
// they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SocialKitTest,
                         ::testing::Values(SocialCase{"next_frame", 0, 1, true},
                                           SocialCase{"slow_not_yet", 5, 4, false}, SocialCase{"slow_done", 5, 5, true},
                                           SocialCase{"never", -1, 100, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RecordingKitsTest, MediationOffersAnAgentUnlessSwitchedOff) {
    startKits();
    ASSERT_NE(mediation().agent(), nullptr);
    mediation().agent()->start();
    mediation().agent()->prepareRewardedVideo("0a1b2c3d", "user-id-123");
    mediation().agent()->onPause();
    mediation().agent()->onResume();
    EXPECT_EQ(kitOps("mediation"), (std::vector<std::string>{"start", "prepare_rewarded_video", "pause", "resume"}));
    EXPECT_EQ(traceText().find("0a1b2c3d"), std::string::npos);
    EXPECT_EQ(traceText().find("user-id-123"), std::string::npos);

    // The switch is read at the next start, so the kits are started again and the agent is asked
    // for anew instead of reusing the earlier pointer.
    engine::settings::setInt("kit.mediation.noAgent", 1);
    startKits();
    EXPECT_EQ(mediation().agent(), nullptr);
}

TEST_F(RecordingKitsTest, AnalyticsStartsWhenInitialised) {
    startKits();
    EXPECT_FALSE(analytics().isInitialized());
    analytics().initialize();
    // Starting the kits does not initialise analytics, but initialize() takes effect at once, with
    // no frame in between as the social kit needs.
    EXPECT_TRUE(analytics().isInitialized());
    EXPECT_EQ(kitOps("analytics"), (std::vector<std::string>{"initialize"}));
}

}  // namespace
