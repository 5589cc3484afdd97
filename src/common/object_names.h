// The names of the objects that one folder makes and another finds by name, each written once here.
// They are the scenes' own names and stay exactly as the game gives them.
#pragma once

namespace zintaro::names {

// The run controller's object (the tutorial's controller sits on one of the same name).
inline constexpr const char* kControladorJuegoo = "ControladorJuegoo";
// The input reader's object in the run scene.
inline constexpr const char* kControladorInputs = "ControladorInputs";
// The object of the line-up loader, the runner pair and the fall sound in the run scene.
inline constexpr const char* kControladorPersonajes = "ControladorPersonajes";
// The object of the run's cues (near miss, level-up, every 100 m, the best passed) and their sound.
inline constexpr const char* kRunCues = "RunCues";
// The defenders' spawner's object.
inline constexpr const char* kControladorEnemigos = "ControladorEnemigos";
// The home and the selector scenes' controller object.
inline constexpr const char* kStateController = "StateController";
// The two characters the selector shows.
inline constexpr const char* kPersonajeIzquierda = "PersonajeIzquierda";
inline constexpr const char* kPersonajeDerecha = "PersonajeDerecha";
// Every scene's camera.
inline constexpr const char* kMainCamera = "Main Camera";
// The background music's template, and its copy (a copy takes the template's name and "(Clone)").
inline constexpr const char* kMusicaDeFondo = "Musica de fondo";
inline constexpr const char* kMusicaDeFondoCopia = "Musica de fondo(Clone)";
// The carried-run-state's template, and its copy.
inline constexpr const char* kNoSeDestruye = "No se destruye";
inline constexpr const char* kNoSeDestruyeCopia = "No se destruye(Clone)";
// The online board's screen, in the scenes that open it (common/board_screen.h).
inline constexpr const char* kOnlineBoard = "OnlineBoard";

}  // namespace zintaro::names
