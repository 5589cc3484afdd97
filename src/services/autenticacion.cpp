// The games-service component: every answer of the service arrives on a later frame through a callback.
#include "services/autenticacion.h"

#include "common/achievements.h"
#include "localisation/i18n_dictionary.h"
#include "platform/kits/kit_config.h"
#include "services/character_count.h"

namespace zintaro {

namespace kits = engine::kits;

namespace {
constexpr const char* kLeaderboard = "Ranking";
constexpr const char* kSignInText = "signInText";
}  // namespace

void Autenticacion::onStart() {
    signIn();
    engine::scene::keepAcrossLoads(object());
}

void Autenticacion::signIn() {
    if (autenticado) return;
    // The answer may come after this component is gone (it dies with its world), hence the safe reference.
    engine::Ref<Autenticacion> self(this);
    kits::games().authenticate([self](bool success) {
        if (Autenticacion* a = self.get()) a->ProcessAuthentication(success);
    });
}

void Autenticacion::onFrame() {
    // The control may belong to a scene that is already gone; then there is nothing left to hide.
    engine::Button* button = mando.get();
    if (autenticado && unaVez) {
        if (button) button->object().setActive(false);
        unaVez = false;
    }
    if (!button || autenticado) return;
    // Until then it waits on the front end's screens: in a run its corner is the pause's and the game-over
    // screen's.
    const std::string& scene = engine::scene::currentName();
    const bool shown = scene != "gameplay" && scene != "Tutorial";
    if (button->object().activeSelf() != shown) button->object().setActive(shown);
    // Its name in the player's language: the badge is made before the translations are loaded.
    if (!shown) return;
    for (engine::GameObject* child : button->object().children())
        if (engine::Label* name = child->get<engine::Label>(); name && child->name() == kSignInText)
            if (const std::optional<std::string> text = I18NDictionary::Get(kSignInText); text && name->text != *text)
                name->text = *text;
}

void Autenticacion::ProcessAuthentication(bool success) {
    if (!success) {
        engine::log::info("Failed to authenticate");
        return;
    }
    engine::log::info("Authenticated, checking achievements");
    autenticado = true;
    engine::Ref<Autenticacion> self(this);
    kits::games().loadAchievements([self](std::vector<kits::AchievementProgress> list) {
        if (Autenticacion* a = self.get()) a->ProcessLoadedAchievements(list);
    });
}

void Autenticacion::ProcessLoadedAchievements(const std::vector<kits::AchievementProgress>& achievements) {
    if (achievements.empty()) {
        engine::log::info("Error: no achievements found");
    } else {
        engine::log::info("Got " + std::to_string(achievements.size()) + " achievements");
    }
    ReportaLogro(achievements::kSignInAchievement);
}

void Autenticacion::ReportaLogro(const std::string& ID) {
    // The reply needs nothing of this component, so it is safe even once the component is gone.
    kits::games().reportProgress(ID, 100.0, [](bool accepted) {
        engine::log::info(accepted ? "Successfully reported achievement progress" : "Failed to report achievement");
    });
}

void Autenticacion::reportThresholds(int value, int firstSlot, std::span<const int> thresholds) {
    const std::vector<std::string> ids = kits::config::list(kits::config::kAchievements);
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (value < thresholds[i]) break;
        const std::size_t slot = static_cast<std::size_t>(firstSlot) + i;  // 1-based
        // A configuration short of identifiers reports an empty one, which the service refuses.
        ReportaLogro(slot <= ids.size() ? ids[slot - 1] : std::string());
    }
}

void Autenticacion::ReportAchievementMeters(int metros) {
    engine::log::info("Trying to report achievement");
    reportThresholds(metros, achievements::kFirstRunMetresSlot, achievements::kRunMetres);
}

void Autenticacion::ReportAchievementTotalMeters(int metros) {
    engine::log::info("Trying to report achievement");
    reportThresholds(metros, achievements::kFirstTotalMetresSlot, achievements::kTotalMetres);
}

void Autenticacion::ReportAchievementCharacter() {
    const int n = lineUpLength();
    if (n < 3) return;
    int available = 0;
    for (int id = 2; id < n; ++id)
        if (characterAvailable(id)) ++available;
    reportThresholds(available, achievements::kFirstCharactersSlot, achievements::kCharacters);
}

void Autenticacion::mandarPuntuacion(int puntuacion) {
    kits::games().reportScore(static_cast<std::int64_t>(puntuacion), kLeaderboard);
}

void Autenticacion::mostrarLogros() { kits::games().showAchievements(); }

void Autenticacion::MostrarRanking() { kits::games().showLeaderboard(); }

void Autenticacion::listFields(engine::Fields& f) const {
    f.add("mando", mando);
    f.add("unaVez", unaVez);
    f.add("autenticado", autenticado);
}

void Autenticacion::listOperations(engine::Operations& ops) {
    ops.add("signIn", [this] { signIn(); });
    ops.add("mostrarLogros", [this] { mostrarLogros(); });
    ops.add("MostrarRanking", [this] { MostrarRanking(); });
    ops.addWithInt("mandarPuntuacion", [this](int v) { mandarPuntuacion(v); });
    ops.addWithInt("ReportAchievementMeters", [this](int v) { ReportAchievementMeters(v); });
    ops.addWithInt("ReportAchievementTotalMeters", [this](int v) { ReportAchievementTotalMeters(v); });
    ops.add("ReportAchievementCharacter", [this] { ReportAchievementCharacter(); });
}

}  // namespace zintaro
