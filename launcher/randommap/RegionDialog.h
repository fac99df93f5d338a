#pragma once
// The region dialog ("Dialog150"): a drop-down list of the three regions,
// "NW Europe" selected first, and OK.

#include "platform/ui/Dialog.h"

// Runs the dialog modally over the launcher: -1 for NW Europe, 0 the
// Mediterranean, 1 the desert (the list index less one). A dialog ended
// any other way than OK, or one that cannot be shown, answers -1.
int ChooseRegion(platform::ui::DialogHost& host);

class RegionDialog final : public platform::ui::Dialog {
public:
    static constexpr int kRegionList = 101;

    RegionDialog()
        : Dialog("Dialog150")
    {
    }
    void OnInitDialog() override;
    void OnOk() override;
    int Choice() const { return m_choice; }

private:
    int m_choice = -1;
};
