// The tutorial's run controller: the scripted hints, halts and lane moves, the end panel and its share links.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zintaro {

class ControladorEnem1;
class ControladorPersonajes;
class Personaje;
class runtexture;

// Counts nothing and never raises the pace: it plays one fixed script by fixed steps, then reloads
// "Tutorial" so that the demonstration repeats until the player leaves.
class ControladorJuego1 : public engine::ComponentOf<ControladorJuego1> {
public:
    static constexpr const char* kTypeName = "ControladorJuego1";

    engine::Ref<ControladorEnem1> controlEnem;
    engine::Ref<ControladorPersonajes> jugador;
    engine::Ref<Personaje> personajeD;
    engine::Ref<Personaje> personajeI;
    engine::Ref<ControladorEnem1> controEnem;
    float tiempoSubirNivel = 0.0f;
    int nivel = -1;
    float velJuego = 0.0f;
    float timerNivel = 0.0f;
    engine::Ref<engine::Label> marcador;
    engine::Ref<engine::Label> Textonivel;
    engine::Ref<engine::Label> Textovelocidad;
    engine::Ref<engine::Button> botonRetry;
    engine::Ref<runtexture> terreno;
    engine::Ref<engine::Label> puntuacionFinal;
    engine::Ref<engine::Label> puntuacionAnterior;
    engine::Ref<engine::Label> nuevoRecord;
    engine::Ref<engine::Button> tweet;
    engine::Ref<engine::Button> Face;
    engine::Ref<engine::Label> recordActual;
    engine::Ref<engine::Label> nuevoRecordEnPartida;
    int puntos = 0;
    int record = 0;
    bool unaVez = true;
    engine::Ref<engine::GameObject> linea;
    float distanciaLinea = 0.0f;
    engine::Ref<engine::Image> tapIzquierdo;
    engine::Ref<engine::Image> tapDerecho;
    int fotogramas = 0;
    int fotogramas2 = 0;
    int fotogramas3 = 0;
    int fotogramas4 = 0;
    int fotogramas5 = 0;
    int fotogramas6 = 0;
    bool fase1 = true;
    bool fase2 = false;
    bool fase3 = false;
    bool fase4 = false;
    bool fase5 = false;
    bool fase6 = false;
    engine::Ref<engine::Button> OtraVez;
    engine::Ref<engine::AudioListener> receptorAudio;
    engine::Vec3 _Posicion_tap_I{0.0f};
    engine::Vec3 _posicion_tap_D{0.0f};
    int I = 0;
    int F = 0;

    void addMarcador(int pnt);
    void salir();
    void Retry();
    void ShareToMicroblog(const std::string& textToDisplay);
    void CompartirEnRedSocial();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    // 0 halts the scene; any other level sets it moving.
    void subirNivel(int level);
    // The run end: acts once.
    void finPartida();
    void ShareToSocialFeed(const std::string& linkParameter, const std::string& nameParameter,
                           const std::string& captionParameter, const std::string& descriptionParameter,
                           const std::string& pictureParameter, const std::string& redirectParameter);
    void mostrarNivelYVelocidad();
    void parar() { subirNivel(0); }
    void mover() { subirNivel(1); }
    void entraTap(engine::Image& tap, const engine::Vec3& home);
    void saleTap(engine::Image& tap, const engine::Vec3& home);
    void fase1Paso();
    void fase2Paso();
    void fase3Paso();
    void fase4Paso();
    void fase5Paso();
    void fase6Paso();
};

}  // namespace zintaro
