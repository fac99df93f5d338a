#pragma once
// The Display and Highlight menus of the frame: the map's display toggles,
// the highlight filters, the five views with zoom in and out, Rotate Map,
// the next and previous stack, and the Locations, Find Organization and
// Jump Map dialogs.

#include <memory>

#include "frame/AssaultFrame.h"

class CLocationDialog;
class CFindOrgDialog;

class CDisplayFrame : public CAssaultFrame {
public:
    static constexpr const char* kRemoteControl = "Cannot advance to next stack under Remote Control";
    static constexpr const char* kFogOfWar = "Next Stack may not be used when FOW is in effect";
    static constexpr const char* kAllConsidered = "All units have been considered";
    static constexpr const char* kNextStackCaption = "Next Stack Dialog";

    CDisplayFrame(platform::Services& services, FrameResources resources);
    ~CDisplayFrame() override;

    int OnCreate() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;

    // The views from the smallest picture to the largest are 2, 1, 4, 3, 0:
    // zooming in steps towards 0, out towards 2; -1 at the end of the chain.
    static int ZoomedIn(int mode);
    static int ZoomedOut(int mode);

    // ---- commands ----
    void OnDisplayCommand(int id);
    void OnUpdateDisplay(platform::ui::CmdUI& ui);
    void OnHighlight(int id);
    void OnZoom(int id);
    void OnNextStack(int id);

    void OnLocationChosen();
    void OnOrganizationPicked();
    void OnBarModeChanged();

    bool AreThermometersOn() const { return m_thermometers; }
    CLocationDialog& LocationDialog() { return *m_locationDialog; }

private:
    void SetView(int mode);
    void ApplyThermometers();
    void RunLocations();
    void RunFindOrganization();
    void RunJumpMap();
    void OrganisationHighlight();

    std::unique_ptr<CLocationDialog> m_locationDialog;
    CFindOrgDialog* m_findDialog = nullptr;
    bool m_thermometers = false;
};
