#pragma once
// The map's labelled locations ("Dialog16"): one line per label, "text (x, y)";
// selecting a line tells the owner at once, so the map follows the
// selection while the dialog stays open; a double-click closes it as OK.

#include <memory>
#include <vector>

#include "model/Callback.h"
#include "model/HexSide.h"
#include "platform/ui/Dialog.h"

class CGame;

class CLocationDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    explicit CLocationDialog(CGame* game)
        : Dialog("Dialog16")
        , m_game(game)
    {
    }

    void SetCallback(std::unique_ptr<CCallback> callback) { m_onChosen = std::move(callback); }
    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;

    // The chosen location; (-1, -1) before any choice.
    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }

private:
    CGame* m_game;
    std::vector<HexPos> m_locations;
    int m_column = -1;
    int m_row = -1;
    std::unique_ptr<CCallback> m_onChosen;
};
