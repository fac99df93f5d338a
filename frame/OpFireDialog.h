#pragma once
// The opportunity-fire range limits ("OpFireDialog"): for each firing class
// (hard vehicles, anti-tank and heavy anti-aircraft guns, other firing
// units) and target type (hard targets, soft vehicles, other targets) the
// longest range band it fires at: 0 Never, 1 Short, 2 Medium, 3 Long.

#include "platform/ui/Dialog.h"

class COpFireDialog : public platform::ui::Dialog {
public:
    static constexpr int kClasses = 3;
    static constexpr int kTargetTypes = 3;
    static constexpr int kBands = 4;

    COpFireDialog()
        : Dialog("OpFireDialog")
    {
    }

    // The button of a class, target type and band.
    static constexpr int ButtonId(int unitClass, int targetType, int band)
    {
        return 101 + 12 * unitClass + 4 * targetType + band;
    }

    void OnInitDialog() override;
    // Every row is read back, a disabled one too, whichever way it ended.
    void OnDestroy() override;

    // Set before the dialog runs; the limits are read after it.
    bool m_enabled[kClasses] = { true, true, true };
    int m_limits[kClasses][kTargetTypes] = {};
};
