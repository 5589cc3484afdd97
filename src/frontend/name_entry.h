// The name the online board shows for the player, asked for once: typed into the engine's text field
// (the keyboard on the desktop, the page's own input in the browser), sent to the service, and a
// refusal (taken, too short or long, not allowed) said in the player's language.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zintaro {

class OnlineBoard;

class NameEntry : public engine::ComponentOf<NameEntry> {
public:
    static constexpr const char* kTypeName = "NameEntry";
    // The service's own limits, which it checks again.
    static constexpr int kShortest = 3;
    static constexpr int kLongest = 16;
    // A field left open by a scene's end is closed, so that the keys are the game's again.
    ~NameEntry() override;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Label> field;    // the text typed, or the placeholder in grey
    engine::Ref<engine::Label> message;  // why the name was refused
    engine::Ref<OnlineBoard> board;      // opened once the name is settled

    // "" while typing, "sending", "accepted", "taken", "length", "characters", "not_allowed", "offline".
    std::string outcome;
    std::string sent;  // the name last sent

    bool isOpen() const;
    void open(OnlineBoard& then);
    // Confirms the text typed (the OK button; Enter does the same through the text field).
    void Aceptar();
    // Gives up for now: the board opens without a name, and it is not asked again.
    void Omitir();

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void send(const std::string& name);
    void refuse(const std::string& why);
    void close(bool openBoard);
    bool opened_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Why the service refused a name, from its answer (its reason, or its words): "taken", "length",
// "characters", "not_allowed".
std::string nameRefusal(int status, const std::string& reason, const std::string& error);

}  // namespace zintaro
