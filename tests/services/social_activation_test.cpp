// The social-network activation on creation of the services object and on resumes, and the services object.
#include "services/social_activation.h"

#include "kits/kit_test_fixture.h"
#include "platform/kits/analytics_kit.h"
#include "platform/kits/social_kit.h"
#include "services/services.h"

namespace {

using namespace engine::kits;
using kit_test::KitFixture;

// A social kit that never completes by itself: the test decides.
class FakeSocialKit : public SocialKit {
public:
    // Changed only by a test, never by init, so the kit stays unready however often it is
    // initialised.
    bool initialised = false;
    // Callbacks are kept in call order and not run, so the size is the number of init calls and a
    // test can complete any one of them.
    std::vector<std::function<void()>> inits;
    int activations = 0;
    bool isInitialized() const override { return initialised; }
    void init(std::function<void()> done) override { inits.push_back(std::move(done)); }
    void activateApp() override { ++activations; }
};

class SocialActivationTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        installSocial(&fake);
    }
    void TearDown() override {
        // The fake is a member of this fixture and dies with it, so the kit is taken out before
        // the base fixture shuts down.
        installSocial(nullptr);
        KitFixture::TearDown();
    }
    // Two std::function objects cannot be compared, so this looks at the plain function pointer
    // inside. target gives null for any other callable, so even a lambda that calls the routine
    // counts as different.
    static bool isTheCompletionRoutine(const std::function<void()>& f) {
        auto* target = f.target<void (*)()>();
        return target && *target == &zintaro::alCompletarInicioRedSocial;
    }
    FakeSocialKit fake;
};

TEST_F(SocialActivationTest, AResumeBeforeTheKitIsReadyInitialisesAgainWithTheSameCallback) {
    zintaro::activarRedSocial();  // services object created
    zintaro::activarRedSocial();  // a resume before the kit completed
    ASSERT_EQ(fake.inits.size(), 2u);
    EXPECT_TRUE(isTheCompletionRoutine(fake.inits[0]));
    EXPECT_TRUE(isTheCompletionRoutine(fake.inits[1]));
    EXPECT_EQ(fake.activations, 0);
    fake.initialised = true;
    fake.inits[0]();
    // Two callbacks are waiting but only the first was run, hence one activation and not two.
    EXPECT_EQ(fake.activations, 1);
}

TEST_F(SocialActivationTest, AResumeAfterInitialisationActivatesAtOnce) {
    fake.initialised = true;
    zintaro::activarRedSocial();
    EXPECT_EQ(fake.activations, 1);
    EXPECT_TRUE(fake.inits.empty());
}

TEST_F(SocialActivationTest, TheServicesObjectSurvivesNamesItselfTheInstanceAndStartsTheKits) {
    startKits();
    zintaro::Services& services = world.create("Services").add<zintaro::Services>();
    EXPECT_EQ(zintaro::Services::instance.get(), &services);
    EXPECT_TRUE(services.object().survivesSceneLoads());
    // The social kit is initialised while the component is being added, before any frame; the
    // analytics kit is ready only after the first frame.
    EXPECT_EQ(fake.inits.size(), 1u);
    EXPECT_FALSE(analytics().isInitialized());
    runFrames(1);
    EXPECT_TRUE(analytics().isInitialized());
}

TEST_F(SocialActivationTest, AFreedServicesObjectLeavesNoInstanceBehind) {
    startKits();
    engine::GameObject& o = world.create("Services");
    o.add<zintaro::Services>();
    world.destroy(o);
    // The instance is read only after a frame has passed since the object was destroyed.
    runFrames(1);
    EXPECT_EQ(zintaro::Services::instance.get(), nullptr);
    // Objects and components made afterwards take the freed slots; none of them is the instance.
    for (int i = 0; i < 4; ++i) world.create("other").add<engine::AudioSource>();
    EXPECT_EQ(zintaro::Services::instance.get(), nullptr);
}

// Installs no fake, so the calls are answered by the kit that startKits sets up.
class LocalSocialActivationTest : public KitFixture {};

TEST_F(LocalSocialActivationTest, TheLocalKitReportsTheActivationOnceItsInitialisationCompletes) {
    startKits();
    zintaro::activarRedSocial();
    EXPECT_EQ(kitOps("social"), (std::vector<std::string>{"init"}));
    runFrames(1);
    zintaro::activarRedSocial();  // a resume afterwards
    // The first activate comes from the completion callback, the second straight from the later
    // call, which adds no second init.
    EXPECT_EQ(kitOps("social"), (std::vector<std::string>{"init", "init_complete", "activate", "activate"}));
}

}  // namespace
