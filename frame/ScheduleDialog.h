#pragma once
// The reinforcement schedule ("ScheduleDialog"): every group whose side the
// player may see, with its turn, chance, entry hex, side and units. A
// selected line takes the map to the group's entry hex; a double-click lists
// the group's units. The frame keeps one and fills it anew at each showing.

#include <functional>
#include <string>
#include <vector>

#include "ai/Game.h"
#include "platform/ui/Dialog.h"

class CScheduleDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    // The unit list opens through the dialog host.
    CScheduleDialog(const CGame& game, platform::ui::DialogHost& dialogs)
        : Dialog("ScheduleDialog")
        , m_game(game)
        , m_dialogs(dialogs)
    {
    }
    // Runs with the entry hex of a selected line.
    void SetHexSelected(std::function<void(HexPos)> selected) { m_selected = std::move(selected); }
    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;

    struct Line {
        HexPos hex;
        int side = -1;
        std::vector<std::string> units;
        std::string text;
    };
    std::vector<Line> Describe() const;

private:
    const Line* SelectedLine() const;

    const CGame& m_game;
    platform::ui::DialogHost& m_dialogs;
    std::vector<Line> m_lines;
    std::function<void(HexPos)> m_selected;
};
