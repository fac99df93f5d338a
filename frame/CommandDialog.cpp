/*
 * Fills the headquarters report dialog: SetTexts stores its title and text, and on init the text
 * is measured before the window is sized and centred; when auto-close is set, a timer's firing
 * acts as OK.
 */
#include "frame/CommandDialog.h"

#include "frame/Pacing.h"

using namespace platform;

CCommandDialog::CCommandDialog(platform::Services& services)
    : CReportDialog(services, "CommandDialog", "Command.bmp")
{
}

void CCommandDialog::SetTexts(const std::string& title, const std::string& text)
{
    m_title = title;
    m_text = text;
}

void CCommandDialog::OnInitDialog()
{
    MeasureText();
    ui::IDialogControls& controls = *Controls();
    controls.SetClientSize({ m_width, m_height });
    LoadCloseButton();
    controls.Centre(true);
    if (m_autoClose)
        controls.StartTimer(0, ReadingTimeMs(kAutoCloseMs));
    Repaint();
}

void CCommandDialog::OnTimer(int /*id*/) { OnOk(); }

void CCommandDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event) { CloseButtonMouse(event); }
