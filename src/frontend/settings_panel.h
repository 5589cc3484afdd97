// The main menu's settings: seven switches (reduced motion, colour-blind-safe colours, two-thumb play,
// the ghost, the online service, vibration, full screen), each stored the moment it is flipped, the
// language, the music's and the effects' volumes, "Delete my online data" (pressed
// twice: the second press confirms), and Back.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine.h"

namespace zintaro {

// One switch of the panel: its button, whose face and caption ("On" / "Off") follow the stored value.
struct SettingsSwitch {
    engine::Ref<engine::Image> face;
    engine::Ref<engine::GameObject> onCaption;
    engine::Ref<engine::GameObject> offCaption;
};

class SettingsPanel : public engine::ComponentOf<SettingsPanel> {
public:
    static constexpr const char* kTypeName = "SettingsPanel";

    enum Setting { ReducedMotion, ColourBlindSafe, TwoThumbs, Ghost, Online, Vibration, FullScreen, kSettings };
    // The stored key of each switch. The ghost's, the online service's and vibration's keys say they are
    // off, so those switches show the opposite.
    static std::string_view keyOf(Setting s);
    static bool isOn(Setting s);
    static bool storedAsOff(Setting s);

    engine::Ref<engine::GameObject> panel;
    // What the panel stands in front of: hidden while it is open.
    engine::Ref<engine::GameObject> menu;
    std::array<SettingsSwitch, kSettings> switches;
    // The captions of the deletion button: what it does, the ask to press again, and that it is done.
    engine::Ref<engine::GameObject> deleteCaption;
    engine::Ref<engine::GameObject> confirmCaption;
    engine::Ref<engine::GameObject> deletedCaption;
    // The first press of "Delete my online data" came; the next one deletes.
    bool confirmingDeletion = false;
    // The music's and the effects' buttons' captions: their volumes.
    enum Volume { MusicVolume, EffectsVolume, kVolumes };
    std::array<engine::Ref<engine::Label>, kVolumes> volumeCaptions;
    // A volume in percent as stored (100 when never set), and both handed to the sound.
    static int volumeOf(Volume v);
    static void applyVolumes();
    // The language button's caption: the chosen language in its own words, or "As the system".
    engine::Ref<engine::Label> languageCaption;

    bool isOpen() const;
    void Abrir();
    void Cerrar();
    void Cambiar(int setting);
    void BorrarDatosEnLinea();
    // The next of the game's languages, after them "as the system": stored, and every text shown
    // again in it at once.
    void CambiarIdioma();
    // The volume a step down, from silence back to full: 100, 75, 50, 25, 0.
    void CambiarVolumen(int volume);
    // The languages the game speaks, by their English names, each with its own name for itself.
    struct Language {
        const char* name;
        const char* ownName;
    };
    static const std::array<Language, 6>& languages();

    void onStart() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void show(Setting s);
    void showDeletion(engine::GameObject* caption);
    void showLanguage();
    void showVolumes();
};

}  // namespace zintaro
