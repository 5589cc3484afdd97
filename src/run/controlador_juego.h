// The run controller: set-up, distance, pace levels, record line, scenery, run end, continue and game-over screen.
#pragma once

#include <string>

#include "common/run_pace.h"
#include "common/run_reward.h"
#include "platform/engine.h"

namespace zintaro {

class ControladorEnem;
class ControladorPersonajes;
class Personaje;
class runtexture;
class datosEntrePartidas;

// `pause` and `nivel` come from RunPace, where the runners and obstacles reach them; the services call
// VideoVisto through RunReward.
class ControladorJuego : public engine::ComponentOf<ControladorJuego>, public RunPace, public RunReward {
public:
    static constexpr const char* kTypeName = "ControladorJuego";

    engine::Ref<ControladorEnem> controlEnem;
    engine::Ref<ControladorPersonajes> jugador;
    engine::Ref<Personaje> personajeD;
    engine::Ref<Personaje> personajeI;
    engine::Ref<ControladorEnem> controEnem;
    engine::Ref<engine::GameObject> datos;
    const engine::Template* noDestruible = nullptr;
    float tiempoSubirNivel = 0.0f;
    float velJuego = 0.0f;
    float timerNivel = 0.0f;
    bool subreMedioNivel = true;
    bool subeCuartoNivel = true;
    float nivelAnterior = 0.0f;
    bool empiezaCuentaAtras = false;
    engine::Ref<engine::Label> marcador;
    engine::Ref<engine::Label> Sombramarcador;
    engine::Ref<engine::Button> botonRetry;
    engine::Ref<runtexture> terreno;
    engine::Ref<engine::Label> puntuacionFinal;
    engine::Ref<engine::Label> SombrapuntuacionFinal;
    engine::Ref<engine::GameObject> _Game_over_Parent;
    engine::Ref<engine::GameObject> _Ver_video_Parent;
    engine::Ref<engine::Label> recordActual;
    engine::Ref<engine::Image> gameover;
    engine::Ref<engine::Button> cerrar;
    engine::Ref<engine::Button> share;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> tuto;
    engine::Ref<engine::Button> select;
    engine::Ref<engine::Button> logros;
    engine::Ref<engine::Button> ranking;
    engine::Ref<engine::Image> fondoRetry;
    engine::Ref<engine::Image> fondo_gameover;
    engine::Ref<engine::Image> timeBar;
    engine::Ref<engine::ParticleSystem> particulasVelocidad;
    engine::Ref<engine::Button> moregames;
    int puntos = 0;
    int countDown = 48;
    int record = 0;
    bool unaVez = true;
    engine::Ref<engine::GameObject> linea;
    float distanciaLinea = 0.0f;
    engine::Ref<engine::GameObject> estadio;
    engine::Ref<engine::GameObject> porteria;
    engine::Vec3 posicion_estadio{0.0f};
    engine::Vec3 posicion_porteria{0.0f};
    bool unavezFinishGame = true;
    engine::Ref<engine::AudioSource> musica;
    std::string awww;
    bool pauseUnaVez = true;
    engine::Ref<engine::Image> tapDerecha;
    engine::Ref<engine::Image> tapIzquierda;
    bool saltaTutorial = false;
    // The game's own additions to the run's end: the game-over screen's call-out of a best beaten in
    // this run, shown by Retry().
    engine::Ref<engine::Label> nuevoRecord;
    // The fall is seen before the end screen comes: over these real seconds the game slows to a stop
    // (with reduced motion it runs on at its own pace for the shorter hold instead).
    float segundosCaida = 0.5f;
    float segundosCaidaReducida = 0.3f;
    float quedaCaida = 0.0f;
    bool finPendiente = false;
    // The card that tells a beginner why the tutorial comes, with the run's distance; its button goes on.
    engine::Ref<engine::GameObject> tarjetaTutorial;
    engine::Ref<engine::Label> distanciaTarjeta;

    // Set-up and per-step loop.
    void addMarcador(int pnt);
    void actualizaDatos();
    void subirNivel();

    // Run end, records and continuing.
    void Retry();
    // The continue offer's "No thanks": the game-over screen at once, as the countdown's end brings it.
    void NoGracias();
    void continuar();
    void VideoVisto() override;
    void juega();
    void tutorial();
    void selector();
    void salir();
    void saltaTuto();
    // The tutorial card's button.
    void irAlTutorial();
    void AnalyticsShare() {}
    void mostrarLogros() {}
    void mostrarRanking() {}
    void ShowMoreGames() {}

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void onPause(bool paused) override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void finPartida();
    void pasoCaida();
    // The end screen once the fall has been seen: the tutorial card, the game-over screen or the offer.
    void mostrarFinal();
    void pasoCuentaAtras();
    // Where the continue offer ends without a continue: its bar running out, or its "No thanks".
    void finCuentaAtras();
    void reentrarGameOver();
    datosEntrePartidas& carried() const;
    bool ambosVivos() const;
    void moverEscenario();

    // The options' reduced motion, read once at the start: no speed lines.
    bool movimientoReducido_ = false;
    // The score's line in the player's language, read once: a run's frames take no memory for it.
    std::string lineaMarcador_ = "{0} mts";
};

// Where the scenery starts in a fresh run, and stands in for an all-zero carried position.
inline const engine::Vec3 kPosicionEstadioInicial{0.93f, -3.3f, 56.17f};
// The stadium rises until its height passes this.
inline constexpr float kAlturaFinalEstadio = 11.0f;
inline const engine::Vec3 kPosicionPorteriaInicial{0.93f, -28.2f, 44.2f};

}  // namespace zintaro
