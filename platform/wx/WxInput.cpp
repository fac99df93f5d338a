/*
 * Reads modifier keys, pointer position and display size live from wx when asked, while the cursor
 * object keeps its own busy count and hidden flag so callers can query what they set.
 */
#include "platform/wx/WxInput.h"

#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace platform::wx {

Modifiers WxKeyState::Live() const
{
    return { wxGetKeyState(WXK_CONTROL), wxGetKeyState(WXK_ALT), wxGetKeyState(WXK_SHIFT) };
}

void WxCursors::BeginBusy()
{
    ++m_busy;
    wxBeginBusyCursor();
}

void WxCursors::EndBusy()
{
    // An unmatched EndBusy is ignored, so the count never goes below zero and wx is never asked to
    // end a busy cursor this object did not begin.
    if (m_busy == 0)
        return;
    --m_busy;
    wxEndBusyCursor();
}

void WxCursors::Hide()
{
    m_hidden = true;
    wxSetCursor(wxCursor(wxCURSOR_BLANK));
}

void WxCursors::Show()
{
    m_hidden = false;
    wxSetCursor(wxNullCursor);
}

Size WxScreen::GetSize() const
{
    const wxSize size = wxGetDisplaySize();
    return { size.x, size.y };
}

int WxScreen::Depth() const { return wxDisplayDepth(); }

Point WxScreen::PointerOnScreen() const
{
    const wxPoint at = wxGetMousePosition();
    return { at.x, at.y };
}

} // namespace platform::wx
