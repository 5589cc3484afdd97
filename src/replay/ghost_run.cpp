// The ghost follows the raced run's taps through the formation rules and the runners' glide. The pace
// depends on run time alone, so at the same moment both runs have come equally far: the ghost runs level
// with the pair, and falls where that run ended, on the record line, then stays on that spot of the pitch.
#include "replay/ghost_run.h"

#include <algorithm>

#include "characters/roster_models.h"
#include "common/datos_partida.h"
#include "localisation/i18n_dictionary.h"
#include "play/animator_controllers.h"
#include "play/formation.h"
#include "replay/run_store.h"
#include "run/controlador_juego.h"
#include "services/online/online_orders.h"

namespace zintaro {

namespace {
constexpr float kSeeThrough = 0.4f;
using formation::kGlideRate;
// Beside the pair rather than inside it: a stride ahead, so both stay visible.
constexpr float kAhead = 1.5f;

using formation::laneX;

void applyTap(int side, int& left, int& right) {
    const formation::Lanes lanes = formation::afterTap({left, right}, side);
    left = lanes.left;
    right = lanes.right;
}

// Half the character's colours, half a pale blue, and see-through: the same pair as the player's still
// reads as a ghost.
engine::Color faded(engine::Color c) {
    return engine::Color(0.5f * c.r + 0.35f, 0.5f * c.g + 0.42f, 0.5f * c.b + 0.5f, kSeeThrough);
}

// The longer of the player's best recorded run and the run imported from a friend.
std::optional<RunRecord> runToRace() {
    std::optional<RunRecord> best;
    std::vector<std::filesystem::path> files;
    if (auto f = run_store::bestFile()) files.push_back(*f);
    std::error_code ec;
    if (std::filesystem::exists(run_store::importedFile(), ec)) files.push_back(run_store::importedFile());
    for (const auto& file : files) {
        ParsedRun run = run_store::load(file);
        if (run.run && !run.run->inputs.empty() && (!best || run.run->metres > best->metres)) best = *run.run;
    }
    return best;
}
// "Racing Ana" or, for today's challenge, "Today's challenge: racing Ana".
std::string racingLine(const online::RacedRun& run) {
    const char* key = run.daily ? "racingDailyText" : "racingText";
    std::string line =
        I18NDictionary::Get(key).value_or(run.daily ? "Today's challenge: racing {name}" : "Racing {name}");
    const std::string who = run.who.empty() ? "#" + std::to_string(std::max(run.rank, 1)) : run.who;
    if (const std::size_t at = line.find("{name}"); at != std::string::npos) line.replace(at, 6, who);
    return line;
}
}  // namespace

void GhostRun::dress(engine::GameObject& figureObject, int rosterId) {
    engine::Figure& figure = figureObject.add<engine::Figure>();
    dressAs(static_cast<std::size_t>(std::max(rosterId, 0)), figure);
    for (engine::Color* c : {&figure.top, &figure.sleeves, &figure.bottoms, &figure.stockings, &figure.shoes,
                             &figure.skin, &figure.hairColor, &figure.numberColor, &figure.patternColor})
        *c = faded(*c);
    figureObject.add<engine::Animator>().setController(controladores::corredor());
}

void GhostRun::onStart() {
    std::optional<RunRecord> run;
    // A board entry's run the player chose to race comes first, even with the ghost of the best switched off.
    if (std::optional<online::RacedRun> chosen = online::takeRacedRun()) {
        ParsedRun parsed = unpack(chosen->bytes, ZINTARO_VERSION);
        if (parsed.run && !parsed.run->inputs.empty()) {
            run = std::move(parsed.run);
            racedName = chosen->who;
            if (engine::Label* line = racedLabel.get()) line->text = racingLine(*chosen);
        } else {
            engine::log::info("online: the board's run cannot be raced (" + parsed.error + ")");
        }
    }
    if (!run && engine::settings::getInt(kGhostOffKey) != 1) run = runToRace();
    if (!run) {
        object().setActive(false);
        return;
    }
    raced_ = *run;
    racing_ = true;
    metresRaced = raced_.metres;
    if (engine::GameObject* l = fantasmaIzq.get()) dress(*l, raced_.left);
    if (engine::GameObject* r = fantasmaDer.get()) dress(*r, raced_.right);
}

void GhostRun::onFrame() {
    const ControladorJuego* j = juego.get();
    if (!racing_ || !j) return;
    if (!started_) {
        // Both runs start at their first tap.
        if (j->pause) return;
        started_ = true;
        ghostFrame = raced_.inputs.front().frame;
    } else if (engine::time::deltaTime() > 0.0f) {
        ++ghostFrame;
    }
    // The line naming the raced run goes with the run's end, before the game-over screen.
    if (!j->unaVez)
        if (engine::Label* line = racedLabel.get(); line && !line->text.empty()) line->text.clear();
    const float dt = engine::time::deltaTime();
    if (!fallen) {
        while (nextInput_ < raced_.inputs.size() && raced_.inputs[nextInput_].frame <= ghostFrame)
            applyTap(raced_.inputs[nextInput_++].side, laneLeft_, laneRight_);
        const float glide = std::clamp(dt * kGlideRate, 0.0f, 1.0f);
        xLeft_ += (laneX(laneLeft_) - xLeft_) * glide;
        xRight_ += (laneX(laneRight_) - xRight_) * glide;
        if (raced_.fell && ghostFrame >= raced_.endFrame) {
            fallen = true;
            for (const engine::Ref<engine::GameObject>* g : {&fantasmaIzq, &fantasmaDer})
                if (engine::GameObject* o = g->get())
                    if (engine::Animator* a = o->get<engine::Animator>()) a->play("Caida");
        }
    }
    // Where the raced run ended stays on its spot of the pitch, which comes toward the pair a metre a metre.
    const float z = fallen ? static_cast<float>(metresRaced - j->puntos) + kAhead : kAhead;
    if (engine::GameObject* l = fantasmaIzq.get()) l->setPosition(engine::Vec3(xLeft_, 0.0f, z));
    if (engine::GameObject* r = fantasmaDer.get()) r->setPosition(engine::Vec3(xRight_, 0.0f, z));
    for (const engine::Ref<engine::GameObject>* g : {&fantasmaIzq, &fantasmaDer})
        if (engine::GameObject* o = g->get())
            if (engine::Animator* a = o->get<engine::Animator>()) a->speed = j->unaVez || fallen ? 1.0f : 0.0f;
}

void GhostRun::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("fantasmaIzq", fantasmaIzq);
    f.add("fantasmaDer", fantasmaDer);
    f.add("metresRaced", metresRaced);
    f.add("ghostFrame", static_cast<int>(ghostFrame));
    f.add("fallen", fallen);
    f.add("racedName", racedName);
    f.add("racedLabel", racedLabel);
}

}  // namespace zintaro
