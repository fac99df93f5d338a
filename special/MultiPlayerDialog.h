#pragma once
// "MultiDialog_AI": the players of both sides and the organisation trees
// their assignments mark. The frame owns one for the whole session and calls
// its operations whether or not its window exists; without a window each of
// them only keeps what it is given.

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"
#include "special/GamePlayer.h"

namespace platform {
class AssetFiles;
}
class CAssignmentTreeCtrl;
class CGame;
class CPlayerListBox;

class CMultiPlayerDialog : public platform::ui::Dialog {
public:
    static constexpr int kSide0List = 101;
    static constexpr int kSide1List = 102;
    static constexpr int kSide0Tree = 103;
    static constexpr int kSide1Tree = 104;
    static constexpr int kAssign = 105;
    static constexpr int kDeassign = 106;
    static constexpr int kPromote = 107;
    static constexpr int kSwitch = 108;
    static constexpr const char* kImages = "Players.bmp";

    CMultiPlayerDialog();
    ~CMultiPlayerDialog() override;
    CMultiPlayerDialog(const CMultiPlayerDialog&) = delete;
    CMultiPlayerDialog& operator=(const CMultiPlayerDialog&) = delete;

    // What the window shows: the battle's organisation, the frame's two
    // player lists, and where the "Players" pictures are found.
    void Attach(const CGame* game, const std::vector<GamePlayer>* playerLists, platform::AssetFiles* assets);
    bool IsMade() const { return Controls() != nullptr; }
    // Makes the window when it is not made yet, then shows it.
    void Show(platform::ui::DialogHost& host);
    // Takes the window down (before the frame goes).
    void Close();

    // Assign and Deassign follow the commander controls, Promote and Switch
    // the host controls.
    void SetHostControls(bool on);
    void SetCommanderControls(bool on);
    bool HasHostControls() const { return m_hostControls; }
    bool HasCommanderControls() const { return m_commanderControls; }

    void RefreshTrees();
    void RefreshPlayerLists();
    // The new row becomes the selected row and side.
    void AddPlayerRow(const GamePlayer& player, int side);
    // Position counts from 1 (the Commander).
    void MarkAssignments(const GamePlayer& player, int position, int side);
    void ClearAssignments(const std::vector<int>& nodeIds, int side);
    void RemovePlayerRow(const GamePlayer& player, int position, int side);
    void RefreshDoneMarks();

    // The selection the frame's actions work on: a node id (-1 none), a
    // 0-based row (-1 none) and a side (-1 none).
    int SelectedNodeId() const { return m_selectedNodeId; }
    int SelectedPosition() const { return m_selectedPosition; }
    int SelectedSide() const { return m_selectedSide; }
    void SetSelectedNodeId(int id) { m_selectedNodeId = id; }
    void SetSelectedPosition(int position) { m_selectedPosition = position; }
    void SetSelectedSide(int side) { m_selectedSide = side; }

    // Set by the frame: the highlight of the selected organisation, and the
    // four buttons.
    std::function<void()> onHighlight;
    std::function<void()> onAssign;
    std::function<void()> onDeassign;
    std::function<void()> onPromote;
    std::function<void()> onSwitch;

    // The window's parts while it is made (null otherwise).
    CPlayerListBox* List(int side) const;
    CAssignmentTreeCtrl* Tree(int side) const;

    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;
    // The close box hides the window; the map's highlight goes with it.
    void OnCancel() override;
    void OnDestroy() override;

private:
    void ApplyEnabling();
    const std::vector<GamePlayer>& Players(int side) const;
    void MarkNodes(const std::vector<int>& nodeIds, int image, int side);

    const CGame* m_game = nullptr;
    const std::vector<GamePlayer>* m_playerLists = nullptr;
    platform::AssetFiles* m_assets = nullptr;
    platform::ui::DialogHost* m_host = nullptr;
    platform::gfx::Surface m_images;
    std::unique_ptr<CPlayerListBox> m_lists[2];
    std::unique_ptr<CAssignmentTreeCtrl> m_trees[2];
    bool m_hostControls = false;
    bool m_commanderControls = false;
    int m_selectedNodeId = -1;
    int m_selectedPosition = -1;
    int m_selectedSide = -1;
};
