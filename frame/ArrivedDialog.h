#pragma once
// The groups of the side to move that have arrived ("ArrivedDialog"): time
// reached and arrival certain. A double-click places the group at once and
// the list is filled again, so that several groups can be placed in one
// showing; OK places the selected one. The frame keeps one.

#include <functional>
#include <string>
#include <vector>

#include "ai/Game.h"
#include "platform/ui/Dialog.h"

class CArrivedDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    explicit CArrivedDialog(const CGame& game)
        : Dialog("ArrivedDialog")
        , m_game(game)
    {
    }
    // Runs on a double-click with the clicked line selected.
    void SetPlaceGroup(std::function<void()> place) { m_place = std::move(place); }
    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;
    void OnDestroy() override;

    struct Line {
        int place = 0; // of the group in the game's list, from 1
        std::string text;
    };
    std::vector<Line> Describe() const;
    // The selected line's group place; 0 without a selection.
    int SelectedPlace() const;

private:
    void Fill();

    const CGame& m_game;
    std::vector<int> m_places;
    int m_selection = -1;
    std::function<void()> m_place;
};
