// The settings panel: opening and closing it, flipping a switch and showing what is stored.
#include "frontend/settings_panel.h"

#include <algorithm>
#include <string>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "frontend/inicio.h"
#include "localisation/i18n.h"
#include "localisation/i18n_dictionary.h"
#include "services/online/online_deletion.h"

namespace zintaro {

namespace {
// Turns each press into a stored setting, then redraws the panel by reading that setting back, so
// the panel holds no copy of its own. Switches, volumes and language follow the same path: store,
// apply, show. Full screen is the exception, as its state is read from the window. The one state
// kept here is whether a first press on the deletion button waits for its second. A Setting's
// number is also its place in the array of switches.
const engine::Color kOnFace{0.98f, 0.78f, 0.12f, 1.0f};
const engine::Color kOffFace{0.78f, 0.8f, 0.82f, 1.0f};
}  // namespace

// The default serves the ghost, so a Setting added to the enum needs a case of its own here;
// without one it would share the ghost's key.
std::string_view SettingsPanel::keyOf(Setting s) {
    switch (s) {
        case ReducedMotion: return keys::kReducedMotion;
        case ColourBlindSafe: return keys::kColourBlindSafe;
        case TwoThumbs: return keys::kTwoThumbs;
        case Online: return keys::kOnlineOff;
        case Vibration: return keys::kVibrationOff;
        case FullScreen: return keys::kFullscreen;
        default: return keys::kGhostOff;
    }
}

// For these a stored 1 means off. Both isOn and Cambiar turn the value round by this answer, so a
// new key that says "off" has to be named here too.
bool SettingsPanel::storedAsOff(Setting s) { return s == Ghost || s == Online || s == Vibration; }

bool SettingsPanel::isOn(Setting s) {
    // The window's own state: F11 flips it too.
    if (s == FullScreen) return engine::device::windowPlacement().fullscreen;
    // Just the value 1 counts as set; a 0 or a 2 reads the same as each other.
    const bool stored = engine::settings::getInt(keyOf(s)) == 1;
    return storedAsOff(s) ? !stored : stored;
}

bool SettingsPanel::isOpen() const { return panel && panel->activeSelf(); }

void SettingsPanel::onStart() {
    for (int s = 0; s < kSettings; ++s) show(static_cast<Setting>(s));
    showLanguage();
    showVolumes();
}

namespace {
std::string_view volumeKey(SettingsPanel::Volume v) {
    return v == SettingsPanel::MusicVolume ? keys::kMusicVolume : keys::kEffectsVolume;
}
// Both the steps of a press and the number of marks come from this: 100 / 25 gives four marks.
constexpr int kVolumeStep = 25;

// A volume as four marks, one filled for each quarter: words in no language.
std::string volumeBar(int percent) {
    std::string bar;
    // A mark is filled once its whole quarter is reached: 60 fills two, as 75 is not reached, and
    // 0 leaves all four empty.
    for (int quarter = 1; quarter <= 100 / kVolumeStep; ++quarter) bar += percent >= quarter * kVolumeStep ? "■" : "□";
    return bar;
}
}  // namespace

int SettingsPanel::volumeOf(Volume v) {
    // The key is looked for first, so that a stored 0, which is silence, is told apart from a
    // volume never set.
    if (!engine::settings::hasKey(volumeKey(v))) return 100;
    return std::clamp(engine::settings::getInt(volumeKey(v)), 0, 100);
}

// Reads the stored percents and hands them on as fractions, 75 as 0.75. A new volume must
// therefore be stored before this is called.
void SettingsPanel::applyVolumes() {
    engine::audio::setGroupVolume(engine::SoundGroup::Music, static_cast<float>(volumeOf(MusicVolume)) / 100.0f);
    engine::audio::setGroupVolume(engine::SoundGroup::Effects, static_cast<float>(volumeOf(EffectsVolume)) / 100.0f);
}

void SettingsPanel::showVolumes() {
    for (int v = 0; v < kVolumes; ++v)
        if (engine::Label* caption = volumeCaptions[static_cast<std::size_t>(v)].get())
            caption->text = volumeBar(volumeOf(static_cast<Volume>(v)));
}

void SettingsPanel::CambiarVolumen(int volume) {
    if (volume < 0 || volume >= kVolumes) return;
    const Volume v = static_cast<Volume>(volume);
    const int now = volumeOf(v);
    // Taking one off before the division makes a full step fall to the next one down: 100 gives 99
    // / 25 = 3, so 75; 25 gives 0. A value between steps drops to the step below it, 60 to 50.
    engine::settings::setInt(volumeKey(v), now == 0 ? 100 : std::max(0, (now - 1) / kVolumeStep * kVolumeStep));
    applyVolumes();
    showVolumes();
    // The music that plays takes its new volume at once: it starts again at it.
    if (v == MusicVolume)
        if (engine::GameObject* music = engine::scene::find(names::kMusicaDeFondoCopia))
            if (engine::AudioSource* source = music->get<engine::AudioSource>(); source && source->isPlaying()) {
                source->stop();
                source->play();
            }
}

// The order here is the order in which the language button goes round. The first name is what is
// stored and compared, the second is what the caption shows.
const std::array<SettingsPanel::Language, 6>& SettingsPanel::languages() {
    static const std::array<Language, 6> list = {{{"English", "English"},
                                                  {"Spanish", "Español"},
                                                  {"French", "Français"},
                                                  {"German", "Deutsch"},
                                                  {"Italian", "Italiano"},
                                                  {"Portuguese", "Português"}}};
    return list;
}

void SettingsPanel::showLanguage() {
    engine::Label* caption = languageCaption.get();
    if (!caption) return;
    const std::string chosen = engine::settings::getText(keys::kLanguage);
    for (const Language& l : languages()) {
        if (chosen == l.name) {
            caption->text = l.ownName;
            return;
        }
    }
    // Reached when the stored choice matches no name in the list. The text comes from the
    // dictionary, so it is in the language loaded at that moment.
    caption->text = I18NDictionary::Get("languageSystemText").value_or("As the system");
}

void SettingsPanel::CambiarIdioma() {
    // "As the system", English, Spanish, ... and round to "as the system".
    const std::string chosen = engine::settings::getText(keys::kLanguage);
    // Stands when the stored choice is not in the list, so the round starts at English. Otherwise
    // the loop replaces it: Spanish gives French, and Portuguese, the last, leads back to the
    // system's language.
    std::string next = languages().front().name;
    for (std::size_t i = 0; i < languages().size(); ++i)
        if (chosen == languages()[i].name) next = i + 1 < languages().size() ? languages()[i + 1].name : "";
    engine::settings::setText(keys::kLanguage, next);
    // Must come before InitXML, which builds the name of its file from the device's language.
    engine::device::overrideSystemLanguage(next);
    I18NDictionary::InitXML();
    // Every text of the scene, the hidden ones included, in the new language.
    for (const auto& o : engine::World::current().objects())
        if (I18N* text = o->isDestroyed() ? nullptr : o->get<I18N>()) text->translate();
    if (Inicio* home = engine::scene::findComponent<Inicio>()) home->showRecords();
    showLanguage();
}

void SettingsPanel::Abrir() {
    if (!panel) return;
    // Drawn afresh at each opening and not just at the start, since F11 can change full screen
    // while the panel is closed.
    for (int s = 0; s < kSettings; ++s) show(static_cast<Setting>(s));
    showLanguage();
    showVolumes();
    panel->setActive(true);
    if (menu) menu->setActive(false);
    // A key press now starts on the first switch, at the top.
    if (engine::Image* first = switches.front().face.get())
        if (engine::Button* b = first->object().get<engine::Button>()) engine::ui_focus::focus(*b);
}

// Closing also forgets a first press on the deletion button and puts its first caption back, so
// after reopening it takes two presses again.
void SettingsPanel::Cerrar() {
    if (!panel) return;
    confirmingDeletion = false;
    showDeletion(deleteCaption.get());
    panel->setActive(false);
    if (menu) menu->setActive(true);
}

void SettingsPanel::Cambiar(int setting) {
    // The number arrives as a plain int; one outside the enum would reach past the end of the
    // switches.
    if (setting < 0 || setting >= kSettings) return;
    const Setting s = static_cast<Setting>(setting);
    const bool on = !isOn(s);
    // Online going from on to off has on = false, and as its key says "off", 1 is stored. Reduced
    // motion going from off to on stores 1 as well.
    engine::settings::setInt(keyOf(s), (storedAsOff(s) ? !on : on) ? 1 : 0);
    if (s == FullScreen) engine::device::setFullscreen(on);
    // For full screen this asks the window again, so it has to follow setFullscreen.
    show(s);
}

// The first press changes just the caption and the flag; the second asks for the deletion and
// switches Online off. The flag is cleared by then, so a third press asks for confirmation anew.
void SettingsPanel::BorrarDatosEnLinea() {
    if (!confirmingDeletion) {
        confirmingDeletion = true;
        showDeletion(confirmCaption.get());
        return;
    }
    confirmingDeletion = false;
    online::askToDeleteOnlineData();
    // From now on nothing but the deletion itself is sent.
    engine::settings::setInt(keys::kOnlineOff, 1);
    show(Online);
    showDeletion(deletedCaption.get());
}

// Shows the given caption and hides the other two; a null caption hides all three.
void SettingsPanel::showDeletion(engine::GameObject* caption) {
    for (engine::GameObject* c : {deleteCaption.get(), confirmCaption.get(), deletedCaption.get()})
        if (c) c->setActive(c == caption);
}

// Draws from the stored state, so callers store first. Parts of a switch that are not set are
// passed over.
void SettingsPanel::show(Setting s) {
    const SettingsSwitch& sw = switches[static_cast<std::size_t>(s)];
    const bool on = isOn(s);
    if (sw.face) sw.face->color = on ? kOnFace : kOffFace;
    if (sw.onCaption) sw.onCaption->setActive(on);
    if (sw.offCaption) sw.offCaption->setActive(!on);
}

void SettingsPanel::listFields(engine::Fields& f) const {
    f.add("panel", panel);
    f.add("menu", menu);
    f.add("open", isOpen());
    f.add("reducedMotion", isOn(ReducedMotion));
    f.add("colourBlindSafe", isOn(ColourBlindSafe));
    f.add("twoThumbs", isOn(TwoThumbs));
    f.add("ghost", isOn(Ghost));
    f.add("online", isOn(Online));
    f.add("vibration", isOn(Vibration));
    f.add("deleteCaption", deleteCaption);
    f.add("confirmCaption", confirmCaption);
    f.add("deletedCaption", deletedCaption);
    f.add("confirmingDeletion", confirmingDeletion);
}

void SettingsPanel::listOperations(engine::Operations& ops) {
    ops.add("Abrir", [this] { Abrir(); });
    ops.add("Cerrar", [this] { Cerrar(); });
    // The int is the place in the enum: 3 flips the ghost, and for CambiarVolumen 0 is the music.
    // Reordering either enum changes what these numbers do.
    ops.addWithInt("Cambiar", [this](int s) { Cambiar(s); });
    ops.add("BorrarDatosEnLinea", [this] { BorrarDatosEnLinea(); });
    ops.add("CambiarIdioma", [this] { CambiarIdioma(); });
    ops.addWithInt("CambiarVolumen", [this](int v) { CambiarVolumen(v); });
}

}  // namespace zintaro
