// The settings panel: a title, six rows of a name and its switch, "Delete my online data", and Back.
#include "scenes/settings_menu.h"

#include "scenes/scene_ui.h"

namespace zintaro::home_parts {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using namespace scene_ui;

namespace {

struct Row {
    const char* key;
    const char* english;
};

// Where row i stands from the panel's middle: on a wide screen, and on a tall one, where the rows stand
// far enough apart that switches grown to a fingertip's height stay apart.
float rowY(int i) { return 250.0f - 62.0f * static_cast<float>(i); }
float tallRowY(int i) { return 440.0f - 110.0f * static_cast<float>(i); }

}  // namespace

SettingsPanel& settingsMenu(World& w, GameObject& canvas, GameObject& menu) {
    GameObject& layer = fullLayer(w, "settingsMenu", canvas);
    SettingsPanel& settings = layer.add<SettingsPanel>();
    GameObject& holder = fullLayer(w, "panelAjustes", layer);
    holder.setActive(false);
    settings.panel = holder;
    settings.menu = menu;

    engine::Image& back = image(w, "fondoAjustes", holder, Vec2(0.5f), Vec2(640.0f, 740.0f), {}, kPanelDark);
    back.cornerRadius = 24.0f;
    // Tall: rows far enough apart that switches grown to a fingertip's height stay apart.
    placeInPortrait(back, Vec2(0.5f), Vec2(0.5f), {}, Vec2(640.0f, 1300.0f));
    GameObject& panel = back.object();
    fixedText(w, "settingsText", panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -55.0f), "Settings", 48.0f,
              Color(1.0f, 0.86f, 0.2f, 1.0f), 600.0f);

    const Row rows[SettingsPanel::kSettings] = {{"reducedMotionText", "Reduced motion"},
                                                {"colourBlindText", "Colour-blind colours"},
                                                {"twoThumbsText", "Two-thumb play"},
                                                {"ghostText", "Ghost"},
                                                {"onlineText", "Online"},
                                                {"fullScreenText", "Full screen"}};
    const char* names[SettingsPanel::kSettings] = {"switchReducedMotion", "switchColourBlind", "switchTwoThumbs",
                                                   "switchGhost",         "switchOnline",      "switchFullScreen"};
    for (int i = 0; i < SettingsPanel::kSettings; ++i) {
        const float y = rowY(i);
        const float tallY = tallRowY(i);
        engine::Label& name = fixedText(w, rows[i].key, panel, Vec2(0.0f, 0.5f), Vec2(210.0f, y), rows[i].english,
                                        28.0f, Color(1.0f), 380.0f);
        name.align = engine::Label::Align::Left;
        placeInPortrait(name, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(210.0f, tallY));
        engine::Button& toggle = button(w, names[i], panel, Vec2(1.0f, 0.5f), Vec2(170.0f, 58.0f), Vec2(-115.0f, y),
                                        settings, "Cambiar", "onText", "On", 28.0f, i);
        placeInPortrait(toggle, Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(-115.0f, tallY));
        // The caption made with the button says "On"; its twin says "Off", one of them shown at a time.
        SettingsSwitch& sw = settings.switches[static_cast<std::size_t>(i)];
        sw.face = toggle.object().get<engine::Image>();
        sw.onCaption = *toggle.object().children().front();
        sw.offCaption =
            fixedText(w, "offText", toggle.object(), Vec2(0.5f), {}, "Off", 28.0f, kButtonText, captionWidth(170.0f))
                .object();
    }
    // The language, below the switches: a wider button whose caption is the chosen language.
    engine::Label& languageName =
        fixedText(w, "languageText", panel, Vec2(0.0f, 0.5f), Vec2(210.0f, rowY(SettingsPanel::kSettings)), "Language",
                  28.0f, Color(1.0f), 380.0f);
    languageName.align = engine::Label::Align::Left;
    placeInPortrait(languageName, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(210.0f, tallRowY(SettingsPanel::kSettings)));
    engine::Image& languageFace = image(w, "botonIdioma", panel, Vec2(1.0f, 0.5f), Vec2(250.0f, 60.0f),
                                        Vec2(-155.0f, rowY(SettingsPanel::kSettings)), kButtonYellow, "button");
    languageFace.object().add<engine::Button>().bind(settings, "CambiarIdioma");
    settings.languageCaption =
        label(w, "idiomaElegido", languageFace.object(), Vec2(0.5f), {}, "", 26.0f, kButtonText, captionWidth(250.0f));
    placeInPortrait(languageFace, Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(-155.0f, tallRowY(SettingsPanel::kSettings)));
    engine::Button& erase =
        button(w, "botonBorrarEnLinea", panel, Vec2(0.5f, 0.0f), Vec2(460.0f, 64.0f), Vec2(0.0f, 150.0f), settings,
               "BorrarDatosEnLinea", "deleteOnlineText", "Delete my online data", 26.0f);
    placeInPortrait(erase, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0.0f, 200.0f));
    settings.deleteCaption = *erase.object().children().front();
    settings.confirmCaption = fixedText(w, "confirmDeleteText", erase.object(), Vec2(0.5f), {}, "Press again to delete",
                                        26.0f, kButtonText, captionWidth(460.0f))
                                  .object();
    settings.deletedCaption = fixedText(w, "onlineDeletedText", erase.object(), Vec2(0.5f), {}, "Online data deleted",
                                        26.0f, kButtonText, captionWidth(460.0f))
                                  .object();
    settings.confirmCaption->setActive(false);
    settings.deletedCaption->setActive(false);
    engine::Button& closing = button(w, "botonVolverAjustes", panel, Vec2(0.5f, 0.0f), Vec2(240.0f, 72.0f),
                                     Vec2(0.0f, 60.0f), settings, "Cerrar", "backText", "Back", 28.0f);
    placeInPortrait(closing, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0.0f, 80.0f));
    return settings;
}

}  // namespace zintaro::home_parts
