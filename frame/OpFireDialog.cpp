/*
 * Shows the limits as one checked button per class and target type, ids from ButtonId, with each
 * class's buttons enabled per m_enabled; on destroy the checked band of each pair is copied back
 * into m_limits.
 */
#include "frame/OpFireDialog.h"

void COpFireDialog::OnInitDialog()
{
    platform::ui::IDialogControls& controls = *Controls();
    for (int c = 0; c < kClasses; ++c)
        for (int t = 0; t < kTargetTypes; ++t)
            for (int band = 0; band < kBands; ++band) {
                const int id = ButtonId(c, t, band);
                controls.SetChecked(id, band == m_limits[c][t]);
                controls.EnableControl(id, m_enabled[c]);
            }
}

void COpFireDialog::OnDestroy()
{
    const platform::ui::IDialogControls& controls = *Controls();
    for (int c = 0; c < kClasses; ++c)
        for (int t = 0; t < kTargetTypes; ++t)
            for (int band = 0; band < kBands; ++band)
                if (controls.IsChecked(ButtonId(c, t, band)))
                    m_limits[c][t] = band;
}
