// The tutorial controller's set-up, its end panel and records, its way out, its sound and its share links.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "localisation/i18n.h"
#include "localisation/i18n_dictionary.h"
#include "platform/kits/kit_config.h"
#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

using engine::settings::getInt;
using engine::settings::setInt;

// The form encoding read back: "+" is a space, %XX a byte.
std::string decodeForm(std::string_view text) {
    // Expects encoded input: "%C2%A1" becomes the two UTF-8 bytes of "¡", while a character that
    // is neither "+" nor an escape passes through as it is.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // A literal plus sign can't arrive here as "+", since the form encoding writes it as
            // "%2B".
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // Base 16 turns "C3" into 195, one byte of the output; std::stoi throws if the first
            // character after the percent sign can't begin a number. A "%" with fewer than two
            // characters after it never gets here and is copied as it stands.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Skips the two digits; the loop's own increment then skips the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The query is a list and not a map, so that comparing it also checks the order of the parameters
// and would show one sent twice.
struct Address {
    std::string base;
    std::vector<std::pair<std::string, std::string>> query;  // in order, values decoded
};

// Cuts at the first "?", then at each "&", then at the first "=" of each part. "b?x=1+2&y" gives
// base "b" and the pairs ("x", "1 2") and ("y", ""). Splitting comes before decoding, so an
// escaped "&" or "=" inside a value can't break it apart.
Address splitAddress(const std::string& url) {
    Address a;
    const std::size_t q = url.find('?');
    // With no "?", q is npos and this takes the whole address.
    a.base = url.substr(0, q);
    // Must come before q + 1 is used: npos + 1 wraps to 0, and the address itself would be read as
    // a query.
    if (q == std::string::npos) return a;
    std::istringstream parts(url.substr(q + 1));
    for (std::string part; std::getline(parts, part, '&');) {
        const std::size_t eq = part.find('=');
        // Only the value is decoded; the name is kept as sent. A part without "=" gets an empty
        // value.
        a.query.emplace_back(part.substr(0, eq), eq == std::string::npos ? "" : decodeForm(part.substr(eq + 1)));
    }
    return a;
}

// Every address opened while `action` runs.
std::vector<std::string> openedBy(const std::function<void()>& action) {
    // Capturing has to begin before the action runs, or the addresses it opens would be missed.
    engine::trace::captureToMemory();
    action();
    std::vector<std::string> urls;
    std::istringstream lines(engine::trace::takeCaptured());
    for (std::string line; std::getline(lines, line);) {
        // The captured text holds one JSON event per line; events of other kinds are passed over.
        const engine::trace::Json event = engine::trace::Json::parse(line);
        if (event["ev"] == "url") urls.push_back(event["url"]);
    }
    // Reached even when an ASSERT inside the action fails, because that returns from the action
    // alone. The caller then sees the failure again as a missing address.
    engine::trace::close();
    return urls;
}

// Runs an operation by its listed name, as a button's binding names it, so it works while the
// button is hidden. A failed ASSERT leaves this helper only; the calling test goes on.
void callOperation(engine::Component& c, const char* name) {
    engine::Operations ops;
    c.listOperations(ops);
    ASSERT_EQ(ops.call(name, std::nullopt), engine::Operations::Result::Done) << name;
}

class TutorialController : public TutorialTest {
protected:
    // The scene with no defenders, so that the test decides when a runner goes down.
    void startQuiet() {
        // The spawner is switched off between the load and the first frame. One frame later would
        // be too late, as the first obstacle is made on that frame.
        loadTutorial();
        spawner().ACTIVADO = false;
        frames();
    }
    // Marks the runner as down directly, with no collision needed, then runs on so that the
    // controller can notice it and end the run.
    void tackle(Personaje& runner) {
        runner.vivo = false;
        frames();
    }
    // Any object of the scene by name, shown or hidden.
    engine::GameObject* anyNamed(std::string_view name) const {
        // Destroyed objects can still be in the list, so they are skipped by hand. The first match
        // wins, and null means there is none.
        for (const auto& o : world->objects())
            if (o->name() == name && !o->isDestroyed()) return o.get();
        return nullptr;
    }
};

// Compares whole lists, so a field added, dropped, renamed or moved fails here. Names count letter
// by letter: "controlEnem" and "controEnem" are two separate entries.
TEST_F(TutorialController, FieldsAreListedOnceInTheirOrder) {
    loadTutorial();
    engine::Fields fields;
    juego().listFields(fields);
    std::vector<std::string> names;
    for (const auto& item : fields.json().items()) names.push_back(item.key());
    const std::vector<std::string> expected = {"controlEnem",
                                               "jugador",
                                               "personajeD",
                                               "personajeI",
                                               "controEnem",
                                               "tiempoSubirNivel",
                                               "nivel",
                                               "velJuego",
                                               "timerNivel",
                                               "marcador",
                                               "Textonivel",
                                               "Textovelocidad",
                                               "botonRetry",
                                               "terreno",
                                               "puntuacionFinal",
                                               "puntuacionAnterior",
                                               "nuevoRecord",
                                               "tweet",
                                               "Face",
                                               "recordActual",
                                               "nuevoRecordEnPartida",
                                               "puntos",
                                               "record",
                                               "unaVez",
                                               "linea",
                                               "distanciaLinea",
                                               "tapIzquierdo",
                                               "tapDerecho",
                                               "fotogramas",
                                               "fotogramas2",
                                               "fotogramas3",
                                               "fotogramas4",
                                               "fotogramas5",
                                               "fotogramas6",
                                               "fase1",
                                               "fase2",
                                               "fase3",
                                               "fase4",
                                               "fase5",
                                               "fase6",
                                               "OtraVez",
                                               "receptorAudio",
                                               "_Posicion_tap_I",
                                               "_posicion_tap_D",
                                               "I",
                                               "F"};
    EXPECT_EQ(names, expected);
}

// Two moments are checked: straight after the load, with no frame run, and after the first frames,
// when the start has set the pace and put the runners in lanes 0 and 2.
TEST_F(TutorialController, CreationShowsNoughtMetresAndTheStartRunsAtLevelThreeAndOneAndAHalfTimesSpeed) {
    loadTutorial();
    EXPECT_EQ(juego().nivel, -1);
    EXPECT_EQ(juego().velJuego, 0.0f);
    EXPECT_EQ(text("marcador"), "Metros: 0");
    EXPECT_EQ(engine::time::timeScale(), 1.0f);
    frames();
    EXPECT_EQ(juego().nivel, 3);
    EXPECT_EQ(juego().velJuego, 8.0f);
    EXPECT_EQ(engine::time::timeScale(), 1.5f);
    EXPECT_EQ(izquierdo().carrilActual, 0);
    EXPECT_EQ(derecho().carrilActual, 2);
}

// The labels are made and assigned before the first frame, so the start's own speed change already
// writes to them. By step 150 the script has come to a halt, and both read 0.
TEST_F(TutorialController, TheLevelAndSpeedLabelsFollowThePaceWhenTheSceneHasThem) {
    loadTutorial();
    engine::GameObject& canvas = object("Canvas");
    engine::Label& level = world->create("Textonivel", &canvas).add<engine::Label>();
    engine::Label& speed = world->create("Textovelocidad", &canvas).add<engine::Label>();
    juego().Textonivel = level;
    juego().Textovelocidad = speed;
    spawner().ACTIVADO = false;
    frames();
    EXPECT_EQ(level.text, "3");
    EXPECT_EQ(speed.text, "8");
    untilStep(150);
    EXPECT_EQ(level.text, "0");
    EXPECT_EQ(speed.text, "0");
}

TEST_F(TutorialController, TheRecordLineStandsJustBeyondTheRecordAndNeverMoves) {
    // Stored before the load, because the line is placed from it: 120 + 0.03 gives z = 120.03.
    setInt("record", 120);
    startQuiet();
    const engine::Vec3 expected(1.593582f, 0.01f, 120.03f);
    EXPECT_EQ(object("linea").position(), expected);
    EXPECT_FLOAT_EQ(juego().distanciaLinea, 120.03f);
    untilStep(300);
    EXPECT_EQ(object("linea").position(), expected);
}

// No frame is run after a load, so the listener has to be set by the load itself. The scene is
// loaded again for each case to pick up the changed setting.
TEST_F(TutorialController, TheAudioListenerIsOffFromTheStartUnlessSonidoIsSet) {
    const struct {
        int sonido;
        bool listening;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        setInt("sonido", c.sonido);
        loadTutorial();
        EXPECT_EQ(object("Main Camera").get<engine::AudioListener>()->enabled, c.listening) << c.sonido;
    }
    // Removes the key altogether, which is a different case from the stored 0 above.
    engine::settings::eraseAll();
    loadTutorial();
    EXPECT_FALSE(object("Main Camera").get<engine::AudioListener>()->enabled) << "never written reads 0";
}

// Follows one pass through its whole length: the panel hidden, the fall at step 100, a second
// fall, the halt at 150 and the reload after 886.
TEST_F(TutorialController, ARunnerDownShowsThePanelOnceAndTheScriptGoesOnToItsReload) {
    setInt("anterior", 7);
    setInt("record", 120);
    startQuiet();
    for (const char* name :
         {"botonRetry", "puntuacionFinal", "puntuacionAnterior", "recordActual", "newRecordText", "tweet", "Face"}) {
        // Hidden and absent would look alike to the first check, so the second one proves that the
        // object is there.
        EXPECT_FALSE(shown(name)) << name;
        EXPECT_NE(anyNamed(name), nullptr) << name;
    }
    untilStep(100);
    tackle(derecho());

    for (const char* name : {"botonRetry", "puntuacionFinal", "puntuacionAnterior", "recordActual", "tweet", "Face"})
        EXPECT_TRUE(shown(name)) << name;
    // A score of 0 doesn't beat 120, so the plain record line shows in place of the new record
    // one.
    EXPECT_FALSE(shown("newRecordText"));
    EXPECT_EQ(text("puntuacionFinal"), "Puntuación Final: 0");
    EXPECT_EQ(text("puntuacionAnterior"), "Puntuación anterior: 7");
    EXPECT_EQ(text("recordActual"), "Record Actual: 120");
    // The previous score is read into its label before this run's score replaces it: the label
    // says 7 while the store already holds 0.
    EXPECT_EQ(getInt("anterior"), 0);
    EXPECT_EQ(getInt("record"), 120);
    EXPECT_FALSE(spawner().ACTIVADO);
    EXPECT_EQ(juego().nivel, -1);
    // This flag is the latch: true until the end has been handled, then false, which keeps a
    // second fall from ending the run again.
    EXPECT_FALSE(juego().unaVez);

    // Once only: a second fall changes nothing, and nothing is stored again.
    setInt("anterior", 33);
    // The 33 stored just before is a marker: ending the run twice would overwrite it with 0 and
    // put 33 in the label.
    tackle(izquierdo());
    frames(5);
    EXPECT_EQ(text("puntuacionAnterior"), "Puntuación anterior: 7");
    EXPECT_EQ(getInt("anterior"), 33);

    // The script is not stopped: the halts still come and the pass ends with the reload.
    untilStep(150);
    // The end left the level at -1, so 0 here shows that the script has gone on to set its halt.
    EXPECT_EQ(juego().nivel, 0);
    const std::int64_t loaded = world->scenesLoaded();
    // Steps still count from the test's own load, as only loadTutorial moves the starting point.
    untilStep(886);
    frames();
    EXPECT_EQ(world->scenesLoaded(), loaded + 1);
    EXPECT_EQ(world->sceneName(), "Tutorial");
    // The reload brings a fresh scene: the panel is hidden and the latch is set again.
    EXPECT_FALSE(shown("puntuacionFinal"));
    EXPECT_TRUE(juego().unaVez);
}

// The comparison is strict: 25 against 25 stores nothing new, while 0 against a stored -3 counts
// as a record. The previous score is stored either way.
TEST_F(TutorialController, TheRecordIsWrittenOnlyWhenTheScoreBeatsIt) {
    const struct {
        int record, score;
        bool beaten;
    } cases[] = {{10, 25, true}, {25, 25, false}, {0, 0, false}, {-3, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.record) + ", score " + std::to_string(c.score));
        setInt("record", c.record);
        startQuiet();
        // Must come before the fall, since the score is stored when the run ends.
        juego().addMarcador(c.score);
        EXPECT_EQ(text("marcador"), "Metros: " + std::to_string(c.score));
        tackle(izquierdo());
        EXPECT_EQ(getInt("record"), c.beaten ? c.score : c.record);
        EXPECT_EQ(getInt("anterior"), c.score);
        EXPECT_EQ(shown("newRecordText"), c.beaten);
        // The two record lines exclude each other.
        EXPECT_EQ(shown("recordActual"), !c.beaten);
        // The best as it stood before this run.
        EXPECT_EQ(anyNamed("recordActual")->get<engine::Label>()->text, "Record Actual: " + std::to_string(c.record));
        EXPECT_EQ(text("puntuacionFinal"), "Puntuación Final: " + std::to_string(c.score));
    }
}

// Ending the run switches the spawner off but sends no speed change, so the obstacle already made
// keeps its 8. Step 120 comes before the script's halt, which would set that speed to 0.
TEST_F(TutorialController, ObstaclesOnThePitchKeepComingAfterTheRunEndButNoNewOnesAreMade) {
    loadTutorial();
    frames();
    ASSERT_EQ(obstacles().size(), 1u);
    tackle(izquierdo());
    untilStep(120);
    EXPECT_EQ(obstacles().size(), 1u);
    EXPECT_EQ(obstacles().front()->get<Enemigo>()->velocidad, 8.0f);
}

TEST_F(TutorialController, TheBackKeyLeavesForTheHomeSceneAtAnyStep) {
    // The steps cover the first moments, a halt and later parts of the script.
    for (int step : {1, 150, 300, 700}) {
        loadTutorial();
        // No defenders, so that a fall can't end the run before the key is pressed.
        spawner().ACTIVADO = false;
        untilStep(step);
        engine::input::queueKeyPress(engine::input::Key::Escape);
        frames();
        EXPECT_EQ(world->sceneName(), "inicio") << step;
        frames();  // the key comes up
    }
}

// First checks that each button names an operation the controller really lists, then presses two
// of them. Retry leads to the run itself, not back to the tutorial.
TEST_F(TutorialController, ButtonsLeaveRetryAndShare) {
    startQuiet();
    const struct {
        const char* button;
        const char* operation;
    } bindings[] = {{"botonRetry", "Retry"},
                    {"tweet", "ShareToMicroblog"},
                    {"Face", "CompartirEnRedSocial"},
                    {"salir", "salir"},
                    {"saltar", "Retry"}};
    engine::Operations ops;
    juego().listOperations(ops);
    for (const auto& b : bindings) {
        const engine::GameObject* o = anyNamed(b.button);
        ASSERT_NE(o, nullptr) << b.button;
        EXPECT_EQ(o->get<engine::Button>()->operation(), b.operation) << b.button;
        EXPECT_TRUE(ops.has(b.operation)) << b.operation;
    }
    // Hidden until the run end: a press on the retry button does nothing before.
    EXPECT_FALSE(anyNamed("botonRetry")->get<engine::Button>()->click());
    tackle(derecho());
    EXPECT_TRUE(on<engine::Button>("botonRetry").click());
    frames();
    EXPECT_EQ(world->sceneName(), "gameplay");

    // The retry has left for another scene, so the tutorial is loaded again before the exit button
    // is tried.
    loadTutorial();
    frames();
    EXPECT_TRUE(on<engine::Button>("salir").click());
    frames();
    EXPECT_EQ(world->sceneName(), "inicio");
}

TEST_F(TutorialController, TheMicroblogShareOpensTheIntentWithTheEscapedPostInSpanish) {
    startQuiet();
    tackle(derecho());
    // The button is pressed for real, which is possible only because the fall has brought up the
    // panel.
    const std::vector<std::string> urls = openedBy([] { ASSERT_TRUE(on<engine::Button>("tweet").click()); });
    ASSERT_EQ(urls.size(), 1u);
    const Address a = splitAddress(urls.front());
    EXPECT_EQ(a.base, engine::kits::config::text(engine::kits::config::kShareMicroblogIntent));
    EXPECT_TRUE(a.base.ends_with("intent/tweet"));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"text", "¡¡Acabo de conseguir una puntuación de 0 metros en Zintaro. !!"}, {"lang", "es"}};
    EXPECT_EQ(a.query, expected);
    // These look at the raw address, because decoding would hide a character that was sent
    // unescaped.
    EXPECT_EQ(urls.front().find(' '), std::string::npos);
    EXPECT_EQ(urls.front().find('!'), std::string::npos) << "every byte outside the form's safe set is escaped";
}

TEST_F(TutorialController, TheSocialShareOpensTheFeedDialogWithEveryValueEscapedInOrder) {
    namespace config = engine::kits::config;
    // A configured address with its own query stays one value: it cannot add parameters.
    ASSERT_TRUE(config::setOverride(config::kShareSite, "https://example.com/z?ref=tuto&x=1"));
    startQuiet();
    juego().addMarcador(12);
    // Called by name, as nobody has fallen and the panel's button is still hidden.
    const std::vector<std::string> urls = openedBy([] { callOperation(juego(), "CompartirEnRedSocial"); });
    // Cleared before the next ASSERT, which could otherwise leave the test with the override still
    // in place.
    config::clearOverrides();
    ASSERT_EQ(urls.size(), 1u);
    const Address a = splitAddress(urls.front());
    EXPECT_EQ(a.base, config::text(config::kShareFeedDialog));
    EXPECT_TRUE(a.base.ends_with("dialog/feed"));
    // Were the link not escaped, its "&x=1" would split off as a pair of its own and the lists
    // would differ.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"app_id", config::text(config::kShareSocialAppId)},
        {"link", "https://example.com/z?ref=tuto&x=1"},
        {"name", "¡Mi puntuación en Zintaro.!"},
        {"caption", "Metros recorridos."},
        {"description", "¡¡He conseguido 12 metros!!"},
        {"picture", config::text(config::kSharePicture)},
        {"redirect_uri", config::text(config::kShareSocialHome)}};
    EXPECT_EQ(a.query, expected);
}

TEST_F(TutorialController, EveryFixedTextIsTranslatedInEveryLanguage) {
    for (const char* language : {"English", "Spanish", "French", "German", "Italian", "Portuguese"}) {
        SCOPED_TRACE(language);
        // Set before the dictionary is loaded, so that the load picks this language.
        engine::device::overrideSystemLanguage(language);
        I18NDictionary::InitXML();
        engine::log::Capture capture;
        // Reset for each language: the previous pass stored 1, and a score of 1 wouldn't beat
        // that.
        setInt("record", 0);
        startQuiet();
        juego().addMarcador(1);  // a new record, so that its line shows too
        tackle(derecho());
        frames();
        for (const engine::log::Line& line : capture.lines())
            EXPECT_FALSE(line.text.starts_with("Can't obtain translation")) << line.text;
        int translated = 0;
        for (const auto& o : world->objects()) {
            if (o->isDestroyed() || !o->get<I18N>()) continue;
            // The object's name is its dictionary key. A missing entry gives "?", so it fails
            // unless the label reads just that.
            EXPECT_EQ(o->get<engine::Label>()->text, I18NDictionary::Get(o->name()).value_or("?")) << o->name();
            ++translated;
        }
        // Keeps the loop from passing with nothing checked, should the scene lose its translated
        // labels.
        EXPECT_GE(translated, 8);
    }
    // The language and the dictionary are shared by the whole process, so both are put back for
    // the tests that follow.
    engine::device::overrideSystemLanguage("");
    I18NDictionary::dicTranslator.reset();
}

}  // namespace
}  // namespace zintaro::testing
