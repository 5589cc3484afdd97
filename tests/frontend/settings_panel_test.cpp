// The main menu's settings panel: it opens in front of the menu, each switch stores its key the moment
// it is flipped and shows what is stored after the scene is loaded again, and Back or the back key
// close it without leaving the game.
#include "frontend/settings_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "common/stored_keys.h"
#include "frontend/front_end_fixture.h"

namespace {

class SettingsPanelTest : public zintaro::testing::FrontEndTest {
protected:
    void loadHome() {
        ASSERT_TRUE(world->loadSceneNow("inicio"));
        frames();
    }
    // The switch's caption that is shown: "On" or "Off" (by its translation key).
    static std::string captionOf(const char* switchName) {
        for (const engine::GameObject* child : object(switchName).children())
            if (child->activeSelf()) return child->name();
        return "";
    }
};

TEST_F(SettingsPanelTest, EachSwitchStoresItsKeyAtOnceAndShowsItAfterAReload) {
    struct Case {
        const char* switchName;
        std::string_view key;
        int storedWhenOn;  // the ghost's, the online service's and vibration's keys say they are off
    };
    for (const Case c :
         {Case{"switchReducedMotion", zintaro::keys::kReducedMotion, 1},
          Case{"switchColourBlind", zintaro::keys::kColourBlindSafe, 1},
          Case{"switchTwoThumbs", zintaro::keys::kTwoThumbs, 1}, Case{"switchGhost", zintaro::keys::kGhostOff, 0},
          Case{"switchOnline", zintaro::keys::kOnlineOff, 0}, Case{"switchVibration", zintaro::keys::kVibrationOff, 0},
          Case{"switchFullScreen", zintaro::keys::kFullscreen, 1}}) {
        SCOPED_TRACE(c.switchName);
        engine::settings::eraseAll();
        loadHome();
        EXPECT_FALSE(shown("panelAjustes"));
        ASSERT_TRUE(click("botonAjustes"));
        ASSERT_TRUE(shown("panelAjustes"));
        EXPECT_FALSE(shown("homeMenu")) << "the panel stands in front of the menu alone";
        const bool startsOn = c.storedWhenOn == 0;  // a key never written leaves the switch on
        EXPECT_EQ(captionOf(c.switchName), startsOn ? "onText" : "offText");

        ASSERT_TRUE(click(c.switchName));
        EXPECT_EQ(engine::settings::getInt(c.key), startsOn ? 1 : c.storedWhenOn);
        EXPECT_EQ(captionOf(c.switchName), startsOn ? "offText" : "onText");

        loadHome();
        ASSERT_TRUE(click("botonAjustes"));
        EXPECT_EQ(captionOf(c.switchName), startsOn ? "offText" : "onText") << "after the scene is loaded again";
        ASSERT_TRUE(click(c.switchName));
        EXPECT_EQ(engine::settings::getInt(c.key), startsOn ? 0 : 1 - c.storedWhenOn) << "flipped back";
        EXPECT_EQ(captionOf(c.switchName), startsOn ? "onText" : "offText");
    }
}

TEST_F(SettingsPanelTest, TheFullScreenSwitchAsksTheWindowAndShowsWhatF11Chose) {
    engine::device::setFullscreen(false);
    loadHome();
    ASSERT_TRUE(click("botonAjustes"));
    ASSERT_TRUE(click("switchFullScreen"));
    EXPECT_TRUE(engine::device::windowPlacement().fullscreen) << "the window is asked to fill the screen";
    // F11 in the window flips it back: the switch, opened again, says so.
    engine::device::setFullscreen(false);
    loadHome();
    ASSERT_TRUE(click("botonAjustes"));
    EXPECT_EQ(captionOf("switchFullScreen"), "offText");
}

TEST_F(SettingsPanelTest, TheLanguageButtonGoesRoundTheSixAndAsTheSystemAndSpeaksAtOnce) {
    engine::settings::eraseAll();
    engine::device::overrideSystemLanguage("English");
    loadHome();
    ASSERT_TRUE(click("botonAjustes"));
    const char* ownNames[] = {"English", "Español", "Français", "Deutsch", "Italiano", "Português"};
    const char* names[] = {"English", "Spanish", "French", "German", "Italian", "Portuguese"};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(click("botonIdioma"));
        EXPECT_EQ(engine::settings::getText(zintaro::keys::kLanguage), names[i]);
        EXPECT_EQ(text("idiomaElegido"), ownNames[i]);
        EXPECT_EQ(engine::device::systemLanguage(), names[i]);
    }
    // German shown at once, the texts of the hidden menu and its record line too.
    engine::settings::setText(zintaro::keys::kLanguage, "French");
    ASSERT_TRUE(click("botonIdioma"));
    EXPECT_EQ(text("settingsText"), "Einstellungen");
    ASSERT_TRUE(click("botonVolverAjustes"));
    EXPECT_EQ(text("record"), "Rekord: 0 m");
    EXPECT_EQ(text("playGameText"), "Spielen");
    ASSERT_TRUE(click("botonAjustes"));
    // After the last, as the system again.
    engine::settings::setText(zintaro::keys::kLanguage, "Portuguese");
    ASSERT_TRUE(click("botonIdioma"));
    EXPECT_EQ(engine::settings::getText(zintaro::keys::kLanguage), "");
    EXPECT_NE(text("idiomaElegido"), "");
    engine::device::overrideSystemLanguage("");
}

TEST_F(SettingsPanelTest, EachVolumeStepsDownToSilenceAndBackToFullAndTheSoundFollows) {
    struct Case {
        const char* button;
        const char* caption;
        std::string_view key;
        engine::SoundGroup group;
    };
    for (const Case c :
         {Case{"botonMusica", "volumenMusica", zintaro::keys::kMusicVolume, engine::SoundGroup::Music},
          Case{"botonEfectos", "volumenEfectos", zintaro::keys::kEffectsVolume, engine::SoundGroup::Effects}}) {
        SCOPED_TRACE(c.button);
        engine::settings::eraseAll();
        loadHome();
        ASSERT_TRUE(click("botonAjustes"));
        EXPECT_EQ(text(c.caption), "■■■■") << "never set: full";
        const std::pair<int, const char*> steps[] = {
            {75, "■■■□"}, {50, "■■□□"}, {25, "■□□□"}, {0, "□□□□"}, {100, "■■■■"}};
        for (const auto& [percent, bar] : steps) {
            ASSERT_TRUE(click(c.button));
            EXPECT_EQ(engine::settings::getInt(c.key), percent);
            EXPECT_EQ(text(c.caption), bar);
            EXPECT_FLOAT_EQ(engine::audio::groupVolume(c.group), static_cast<float>(percent) / 100.0f);
        }
    }
    // The music plays in its group; a stored volume reaches the sound at the next launch.
    EXPECT_EQ(on<engine::AudioSource>("Musica de fondo(Clone)").group, engine::SoundGroup::Music);
    engine::settings::setInt(zintaro::keys::kEffectsVolume, 30);
    zintaro::SettingsPanel::applyVolumes();
    EXPECT_FLOAT_EQ(engine::audio::groupVolume(engine::SoundGroup::Effects), 0.3f);
    engine::settings::eraseAll();
    zintaro::SettingsPanel::applyVolumes();
}

TEST_F(SettingsPanelTest, BackAndTheBackKeyCloseThePanelAndOnlyThenTheBackKeyQuits) {
    loadHome();
    ASSERT_TRUE(click("botonAjustes"));
    ASSERT_TRUE(click("botonVolverAjustes"));
    EXPECT_FALSE(shown("panelAjustes"));
    EXPECT_TRUE(shown("homeMenu"));

    ASSERT_TRUE(click("botonAjustes"));
    engine::input::queueKeyPress(engine::input::Key::Escape);
    frames();
    EXPECT_FALSE(shown("panelAjustes"));
    EXPECT_TRUE(shown("homeMenu"));
    EXPECT_FALSE(world->quitRequested()) << "the back key closed the panel";

    engine::input::queueKeyPress(engine::input::Key::Escape);
    frames(2);
    EXPECT_TRUE(world->quitRequested());
}

}  // namespace
