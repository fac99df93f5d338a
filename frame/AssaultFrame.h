#pragma once
// The Assault menu: units of the current hex join a close assault on an
// adjacent enemy hex, whose odds show and which is resolved by command.

#include "frame/UnitsFrame.h"

class CAssaultFrame : public CUnitsFrame {
public:
    static constexpr const char* kStatusCaption = "Assault Status";
    static constexpr const char* kOddsCaption = "Assault Odds";
    static constexpr const char* kResultsCaption = "Assault Results";
    static constexpr const char* kNoAttackers = "No attacking forces have been specified";
    static constexpr const char* kCannotAssault = "No units can assault specified hex";

    CAssaultFrame(platform::Services& services, FrameResources resources)
        : CUnitsFrame(services, std::move(resources))
    {
    }
    ~CAssaultFrame() override = default;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;

    // ---- commands 401-404 ----
    void OnCancelAssault(int id);
    void OnAddToAssault(int id);
    void OnResolveAssault(int id);
    void OnShowOdds(int id);

    // The right-click on an adjacent enemy hex: the selection joins the
    // assault on the clicked hex, which starts there when another hex was
    // the target. Its caller has checked control and the computer side.
    void AddSelectionToAssault();
};
