// The settings panel: a title, seven rows of a name and its switch, the language and the two volumes,
// "Delete my online data", and Back; on a wide screen in two columns, on a tall one in one.
#include "scenes/settings_menu.h"

#include <optional>

#include "scenes/scene_ui.h"

namespace zintaro::home_parts {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using namespace scene_ui;

namespace {

// Builds the settings panel as two nested layers: the outer one carries the SettingsPanel
// component, the inner one holds everything seen. A loop lays out one row per setting, and its
// index alone ties together the row's texts, the button's name, the argument sent to Cambiar and
// the slot in switches. The order of the two tables must therefore agree with the order in which
// the panel numbers its settings.
struct Row {
    const char* key;
    const char* english;
};

// Where row i stands from the panel's middle: on a wide screen (each column's rows from the top), and on
// a tall one (one column), where the rows stand far enough apart that switches grown to a fingertip's
// height stay apart.
float rowY(int i) { return 250.0f - 59.0f * static_cast<float>(i); }
float tallRowY(int i) { return 505.0f - 100.0f * static_cast<float>(i); }
constexpr float kRowHeight = 52.0f;

// A row of a name and a wide button whose caption the panel sets: the language, the volumes. On a wide
// screen the k-th row of the right-hand column; on a tall one under the switches.
engine::Label& choiceRow(World& w, GameObject& panel, int k, const char* key, const char* english, const char* name,
                         const char* captionName, SettingsPanel& settings, const char* operation,
                         std::optional<int> argument = std::nullopt) {
    const float tallY = tallRowY(SettingsPanel::kSettings + k);
    engine::Label& title =
        fixedText(w, key, panel, Vec2(0.5f, 0.5f), Vec2(140.0f, rowY(k)), english, 28.0f, Color(1.0f), 220.0f);
    title.align = engine::Label::Align::Left;
    const Vec2 titleSize = title.object().get<engine::UIRect>()->size;
    placeInPortrait(title, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(210.0f, tallY), Vec2(340.0f, titleSize.y));
    engine::Image& face = image(w, name, panel, Vec2(1.0f, 0.5f), Vec2(250.0f, kRowHeight), Vec2(-155.0f, rowY(k)),
                                kButtonYellow, "button");
    face.object().add<engine::Button>().bind(settings, operation, argument);
    placeInPortrait(face, Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(-155.0f, tallY));
    return label(w, captionName, face.object(), Vec2(0.5f), {}, "", 26.0f, kButtonText, captionWidth(250.0f));
}

}  // namespace

SettingsPanel& settingsMenu(World& w, GameObject& canvas, GameObject& menu) {
    GameObject& layer = fullLayer(w, "settingsMenu", canvas);
    SettingsPanel& settings = layer.add<SettingsPanel>();
    GameObject& holder = fullLayer(w, "panelAjustes", layer);
    holder.setActive(false);
    settings.panel = holder;
    settings.menu = menu;

    engine::Image& back = image(w, "fondoAjustes", holder, Vec2(0.5f), Vec2(1100.0f, 760.0f), {}, kPanelDark);
    back.cornerRadius = 24.0f;
    // Tall: one column as high as the squarest phone's screen, "Delete my online data" and Back side by
    // side under it, its rows far enough apart that switches grown to a fingertip's height stay apart.
    placeInPortrait(back, Vec2(0.5f), Vec2(0.5f), {}, Vec2(640.0f, 1280.0f));
    GameObject& panel = back.object();
    fixedText(w, "settingsText", panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -55.0f), "Settings", 48.0f,
              Color(1.0f, 0.86f, 0.2f, 1.0f), 600.0f);

    const Row rows[SettingsPanel::kSettings] = {{"reducedMotionText", "Reduced motion"},
                                                {"colourBlindText", "Colour-blind colours"},
                                                {"twoThumbsText", "Two-thumb play"},
                                                {"ghostText", "Ghost"},
                                                {"onlineText", "Online"},
                                                {"vibrationText", "Vibration"},
                                                {"fullScreenText", "Full screen"}};
    const char* names[SettingsPanel::kSettings] = {"switchReducedMotion", "switchColourBlind", "switchTwoThumbs",
                                                   "switchGhost",         "switchOnline",      "switchVibration",
                                                   "switchFullScreen"};
    for (int i = 0; i < SettingsPanel::kSettings; ++i) {
        const float y = rowY(i);
        const float tallY = tallRowY(i);
        engine::Label& name = fixedText(w, rows[i].key, panel, Vec2(0.0f, 0.5f), Vec2(190.0f, y), rows[i].english,
                                        28.0f, Color(1.0f), 340.0f);
        name.align = engine::Label::Align::Left;
        placeInPortrait(name, Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(210.0f, tallY));
        engine::Button& toggle = button(w, names[i], panel, Vec2(0.5f, 0.5f), Vec2(170.0f, kRowHeight),
                                        Vec2(-105.0f, y), settings, "Cambiar", "onText", "On", 28.0f, i);
        placeInPortrait(toggle, Vec2(1.0f, 0.5f), Vec2(0.5f), Vec2(-115.0f, tallY));
        // The caption made with the button says "On"; its twin says "Off", one of them shown at a time.
        SettingsSwitch& sw = settings.switches[static_cast<std::size_t>(i)];
        sw.face = toggle.object().get<engine::Image>();
        sw.onCaption = *toggle.object().children().front();
        sw.offCaption =
            fixedText(w, "offText", toggle.object(), Vec2(0.5f), {}, "Off", 28.0f, kButtonText, captionWidth(170.0f))
                .object();
    }
    // The language and the two volumes: beside the switches, or below them.
    settings.languageCaption =
        choiceRow(w, panel, 0, "languageText", "Language", "botonIdioma", "idiomaElegido", settings, "CambiarIdioma");
    settings.volumeCaptions[SettingsPanel::MusicVolume] =
        choiceRow(w, panel, 1, "musicText", "Music", "botonMusica", "volumenMusica", settings, "CambiarVolumen", 0);
    settings.volumeCaptions[SettingsPanel::EffectsVolume] = choiceRow(
        w, panel, 2, "effectsText", "Effects", "botonEfectos", "volumenEfectos", settings, "CambiarVolumen", 1);
    engine::Button& erase =
        button(w, "botonBorrarEnLinea", panel, Vec2(0.5f, 0.0f), Vec2(460.0f, 64.0f), Vec2(0.0f, 126.0f), settings,
               "BorrarDatosEnLinea", "deleteOnlineText", "Delete my online data", 26.0f);
    settings.deleteCaption = *erase.object().children().front();
    settings.confirmCaption = fixedText(w, "confirmDeleteText", erase.object(), Vec2(0.5f), {}, "Press again to delete",
                                        26.0f, kButtonText, captionWidth(460.0f))
                                  .object();
    settings.deletedCaption = fixedText(w, "onlineDeletedText", erase.object(), Vec2(0.5f), {}, "Online data deleted",
                                        26.0f, kButtonText, captionWidth(460.0f))
                                  .object();
    settings.confirmCaption->setActive(false);
    settings.deletedCaption->setActive(false);
    // Tall: narrower, beside Back (its three captions made first, so that all of them fit it).
    placeInPortrait(erase, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(-110.0f, 70.0f), Vec2(390.0f, 64.0f));
    engine::Button& closing = button(w, "botonVolverAjustes", panel, Vec2(0.5f, 0.0f), Vec2(240.0f, 72.0f),
                                     Vec2(0.0f, 48.0f), settings, "Cerrar", "backText", "Back", 28.0f);
    placeInPortrait(closing, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(205.0f, 70.0f), Vec2(190.0f, 72.0f));
    return settings;
}

}  // namespace zintaro::home_parts
