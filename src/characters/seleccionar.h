// The character selector: two previews side by side, arrows through the roster, confirm into a run.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace zintaro {

// Behind the selection menu. Shows roster id L (`indexIzquierda`) at the left and R
// (`indexDerecha`) at the right; the arrows skip the id shown on the other side; the confirm stores
// the pair and starts the home scene's fly-in.
//
// Stored ids that the arrows could never produce are repaired when the component is created: an id
// outside the list is replaced by the lowest id not shown on the other side, and a pair of equal ids
// keeps the left one and gives the right side the lowest other id. The repaired pair is stored at
// once (as the fresh-install default is), so the run dresses the same pair the menu shows, and a
// warning line names both pairs. A fresh install (both ids 0) gets the default pair 0 and 1 quietly.
//
// Layer 8, the layer of a greyed preview, is drawn like any other layer: the grey is what tells the
// player that the character cannot be picked.
class seleccionar : public engine::ComponentOf<seleccionar> {
public:
    static constexpr const char* kTypeName = "seleccionar";

    std::vector<engine::Template> listaPersonajes;
    engine::Ref<engine::Label> nombreIzquierda;
    engine::Ref<engine::Label> descripcionIzquierda;
    engine::Ref<engine::Label> nombreDerecha;
    engine::Ref<engine::Label> descripcionDerecha;
    engine::Ref<engine::Button> botonSeleccionar;
    engine::Ref<engine::Label> recordText;
    engine::Ref<engine::Label> totalText;
    engine::Ref<engine::Button> compartirIzq;
    engine::Ref<engine::Button> compartirDer;
    engine::Ref<engine::GameObject> personajeSeleccionadoIzquierda;
    engine::Ref<engine::GameObject> personajeSeleccionadoDerecha;
    std::int32_t indexIzquierda = 0;
    std::int32_t indexDerecha = 0;
    engine::Vec3 posicionIzquierda{0.0f};
    engine::Vec3 posicionDerecha{0.0f};
    engine::Quat rotacion = engine::identityRotation();

    void flechaArribaIzquierda();
    void flechaAbajoIzquierda();
    void flechaArribaDerecha();
    void fechaAbajoDerecha();
    void GuardarSeleccion();
    void Volver();
    void cargaIzquierda();
    void cargaDerecha();
    void recarga();

    void onCreate() override;
    void onStart() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void creationSteps();
    void repairStoredPair();
    void RellenarTexto(int pos, std::int32_t id);
    void ControlBotones(std::int32_t id, std::int32_t id2);
    void MostrarBotonCompartir(bool mostrar, bool izq);
    void Tintar(engine::GameObject& obj);
    std::int32_t size() const { return static_cast<std::int32_t>(listaPersonajes.size()); }
};

// The arrow rules on their own, for one side: `mine` is the side's id, `other` the other side's,
// n the roster's size. Each gives the side's new id.
std::int32_t nextSkipping(std::int32_t mine, std::int32_t other, std::int32_t n);
std::int32_t previousSkipping(std::int32_t mine, std::int32_t other, std::int32_t n);

}  // namespace zintaro
