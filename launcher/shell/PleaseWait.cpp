/*
 * Keeps at most one modeless box. Template 147 opens "Dialog147".
 */
#include "launcher/shell/PleaseWait.h"

#include <string>

void PleaseWaitBox::Show(std::uint16_t templateId)
{
    Hide();
    auto dialog = std::make_unique<platform::ui::Dialog>("Dialog" + std::to_string(templateId));
    // A box the host could not show is not kept, so Hide has nothing to close.
    if (m_host.ShowModeless(*dialog))
        m_dialog = std::move(dialog);
}

void PleaseWaitBox::Hide()
{
    if (!m_dialog)
        return;
    m_host.CloseModeless(*m_dialog);
    m_dialog.reset();
}
