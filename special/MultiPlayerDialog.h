#pragma once
// "MultiPlayerDialog": the players of both sides and the organisation trees
// their assignments mark. The frame owns one for the whole session and calls
// its operations whether or not its window exists; without a window each of
// them only keeps what it is given.

#include <functional>
#include <vector>

#include "special/GamePlayer.h"

class CMultiPlayerDialog {
public:
    CMultiPlayerDialog() = default;
    virtual ~CMultiPlayerDialog() = default;
    CMultiPlayerDialog(const CMultiPlayerDialog&) = delete;
    CMultiPlayerDialog& operator=(const CMultiPlayerDialog&) = delete;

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

private:
    bool m_hostControls = false;
    bool m_commanderControls = false;
    int m_selectedNodeId = -1;
    int m_selectedPosition = -1;
    int m_selectedSide = -1;
};
