// The online board as the player sees it: tabs for all time, today and this week; the top of the
// board and the entries about the player's own, that row marked and its rank told; with no entry yet,
// how to get on it; and a button to race the run of the entry just above. The display name is asked
// for once, the first time the board opens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/board_screen.h"
#include "platform/engine.h"

namespace zintaro {

class NameEntry;

class OnlineBoard : public engine::ComponentOf<OnlineBoard>, public BoardScreen {
public:
    static constexpr const char* kTypeName = "OnlineBoard";
    // Rows shown: the top five, then the five about the player's own entry.
    static constexpr int kTopRows = 5;
    static constexpr int kAroundRows = 5;
    static constexpr int kRows = kTopRows + kAroundRows + 1;  // and a row of dots between them
    // The boards, in the order of the tabs.
    static constexpr const char* kBoards[] = {"all", "today", "week"};

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Image> tabs[3];
    // Each row: its rank, name and metres, and the band behind it that marks the player's own.
    struct Row {
        engine::Ref<engine::Label> rank, name, metres;
        engine::Ref<engine::Image> band;
    };
    std::vector<Row> rows;
    engine::Ref<engine::Label> message;  // loading, not reachable, or how to get on the board
    engine::Ref<engine::Label> yourRank;
    engine::Ref<engine::Button> raceButton;
    engine::Ref<engine::Label> raceText;
    engine::Ref<NameEntry> nameEntry;

    // What is shown: the tab, whether an answer is awaited, the player's rank (0: no entry) and row
    // (-1: not shown), and the entry above the player's (its run, 0 when none).
    int tab = 1;
    bool loading = false;
    int ownRank = 0;
    int ownRow = -1;
    int boardSize = 0;
    std::int64_t aboveRun = 0;
    std::string aboveName;
    int aboveRank = 0;
    // The last answer's state: "", "shown", "offline", "off" (switched off in the settings).
    std::string state;

    bool isOpen() const;
    // Opens on today's board; the first time, the name is asked for first.
    void Abrir();
    void Cerrar();
    void Pestana(int index);
    // Races the run of the entry above the player's on the next run.
    void CorrerArriba();
    // Opens the board without asking for a name (the name entry's way back).
    void show();
    void openBoard() override { Abrir(); }

    // The player's own row glows softly (steady with reduced motion).
    void onFrame() override;

    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void fetch();
    void showBoard(const std::string& topBody, const std::string& aroundBody);
    void showMessage(const std::string& text);
    void clearRows();
    float glow_ = 0.0f;
    int request_ = 0;  // answers of an older request (another tab) are dropped
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The translated text of `key`, or `english`.
std::string onlineText(const char* key, const char* english);

}  // namespace zintaro
