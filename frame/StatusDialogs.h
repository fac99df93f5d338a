#pragma once
// The Status menu's dialogs on the battle: strengths and losses of both
// sides ("Dialog102"), the objectives ("Dialog12"; a selected line scrolls
// the map to its hex), the side to move's available air support
// ("AirSupportDialog") and the victory standing ("VictoryDialog_AI").

#include <functional>
#include <string>
#include <vector>

#include "ai/Game.h"
#include "platform/ui/Dialog.h"

class CStrengthDialog : public platform::ui::Dialog {
public:
    static constexpr int kStrength[2] = { 101, 103 };
    static constexpr int kLosses[2] = { 102, 104 };

    explicit CStrengthDialog(const CGame& game)
        : Dialog("Dialog102")
        , m_game(game)
    {
    }
    void OnInitDialog() override;

    // The lines of each list, side by side.
    struct Lines {
        std::vector<std::string> strength[2];
        std::vector<std::string> losses[2];
    };
    Lines Describe() const;

private:
    const CGame& m_game;
};

class CObjectivesDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    explicit CObjectivesDialog(const CGame& game)
        : Dialog("Dialog12")
        , m_game(game)
    {
    }
    // Runs with the hex of a selected line.
    void SetHexSelected(std::function<void(HexPos)> selected) { m_selected = std::move(selected); }
    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;

    struct Line {
        HexPos hex;
        std::string text;
    };
    std::vector<Line> Describe() const;
    HexPos SelectedHex() const { return m_hex; }

private:
    const CGame& m_game;
    std::vector<Line> m_lines;
    HexPos m_hex { -1, -1 };
    std::function<void(HexPos)> m_selected;
};

class CAirSupportDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    explicit CAirSupportDialog(const CGame& game)
        : Dialog("AirSupportDialog")
        , m_game(game)
    {
    }
    void OnInitDialog() override;
    std::vector<std::string> Describe() const;

private:
    const CGame& m_game;
};

class CVictoryDialog : public platform::ui::Dialog {
public:
    // `campaign`: a campaign battle for the player's force.
    CVictoryDialog(const CGame& game, bool campaign)
        : Dialog("VictoryDialog_AI")
        , m_game(game)
        , m_campaign(campaign)
    {
    }
    void OnInitDialog() override;
    // Control id and text of each field.
    std::vector<std::pair<int, std::string>> Describe() const;

private:
    const CGame& m_game;
    bool m_campaign;
};
