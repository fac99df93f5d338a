#pragma once
// The formations held until a time ("ReleaseDialog"), with the release turn,
// chance and side; a selected line highlights its formation on the map, a
// double-click ends the dialog with OK. Made for one showing.

#include <functional>
#include <string>
#include <vector>

#include "ai/Game.h"
#include "platform/ui/Dialog.h"

class CReleaseDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    explicit CReleaseDialog(const CGame& game)
        : Dialog("ReleaseDialog")
        , m_game(game)
    {
    }
    // Runs with the organisation entry of a selected line.
    void SetOrganizationSelected(std::function<void(const OrgNode*)> selected) { m_selected = std::move(selected); }
    void OnInitDialog() override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;

    struct Line {
        const OrgNode* node = nullptr;
        std::string text;
    };
    std::vector<Line> Describe() const;

private:
    const CGame& m_game;
    std::vector<const OrgNode*> m_nodes;
    std::function<void(const OrgNode*)> m_selected;
};
