/*
 * Hosts a picture window's logic on a borderless wxFrame that covers display 0. The logic draws
 * into a picture of fixed size: Present copies into the kept picture m_picture, scales the changed
 * part onto the front surface m_front and invalidates it, and the paint handler only paints
 * m_front. Relayout recomputes the scale and redraws the whole picture whenever the client size
 * changes. Mouse points are mapped back to picture coordinates, and closing goes through the logic
 * before Close ends the logic and destroys the frame.
 */
#include "platform/wx/PictureFrame.h"

#include <wx/display.h>

#include "platform/gfx/Blit.h"
#include "platform/gfx/PictureScale.h"
#include "platform/wx/WindowPlacement.h"
#include "platform/wx/WxInput.h"
#include "platform/wx/WxPictures.h"

namespace platform::wx {

PictureFrame::PictureFrame(PictureWindow& window, Services& services, Size picture)
    : m_window(window)
    , m_services(services)
    , m_picture(picture.width, picture.height, 0)
{
    m_layout.picture = picture;
}

PictureFrame::~PictureFrame() { Unbind(); }

bool PictureFrame::CreateFrame(const std::string& title)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The frame's position and size come from the first display's geometry, so it covers that
    // screen only.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    if (!wxFrame::Create(nullptr, wxID_ANY, wxString::FromUTF8(title), screen.GetPosition(), screen.GetSize(),
            wxBORDER_NONE | wxWANTS_CHARS))
        return false;
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_PAINT, &PictureFrame::OnPaintEvent, this);
    Bind(wxEVT_SIZE, &PictureFrame::OnSizeEvent, this);
    Bind(wxEVT_LEFT_DOWN, &PictureFrame::OnMouseEvent, this);
    Bind(wxEVT_LEFT_UP, &PictureFrame::OnMouseEvent, this);
    // The toolkit turns the second press of a quick pair into this.
    Bind(wxEVT_LEFT_DCLICK, &PictureFrame::OnMouseEvent, this);
    Bind(wxEVT_KEY_DOWN, &PictureFrame::OnKeyEvent, this);
    Bind(wxEVT_CLOSE_WINDOW, &PictureFrame::OnCloseEvent, this);
    // The layout and front surface exist before the logic is attached, so anything OnCreate
    // presents has somewhere to land.
    Relayout();
    m_window.AttachHost(this);
    m_bound = true;
    if (m_window.OnCreate() == -1) {
        // m_bound is cleared here without EndWindow, so the destructor's Unbind does nothing for a
        // logic that refused creation.
        m_bound = false;
        m_window.AttachHost(nullptr);
        wxFrame::Destroy();
        return false;
    }
    // The logic gets the picture's size, not the client's: it always draws at picture scale.
    m_window.OnSize(m_layout.picture);
    return true;
}

void PictureFrame::SetIconPicture(const std::string& pictureFile)
{
    SetIconFromPicture(*this, m_services.assets, pictureFile, true);
}

void PictureFrame::Relayout()
{
    const wxSize client = GetClientSize();
    // A negative client size is clamped to zero before the layout and the front surface are
    // rebuilt.
    m_layout = PictureLayout::For({ std::max(client.x, 0), std::max(client.y, 0) }, m_layout.picture);
    m_front.Reset(std::max(client.x, 0), std::max(client.y, 0), 0);
    gfx::ShowScaled(m_front, m_layout, m_picture, m_picture.Bounds());
}

Point PictureFrame::ClientToScreen(Point client) const
{
    // Picture coordinates are scaled and offset to frame coordinates first; with origin (160,60)
    // and factor 2, picture point (10,5) becomes frame point (180,70) before the screen
    // conversion.
    const wxPoint at = ScreenPointOf(
        *this, wxPoint(m_layout.origin.x + client.x * m_layout.factor, m_layout.origin.y + client.y * m_layout.factor));
    return { at.x, at.y };
}

void PictureFrame::Present(const gfx::Surface& back, Rect client)
{
    const Rect area = client.Intersect(m_picture.Bounds()).Intersect(back.Bounds());
    if (area.IsEmpty())
        return;
    // The back buffer's area is kept in m_picture, so a later Relayout can redraw it at a new
    // scale.
    gfx::Blit(m_picture, area.TopLeft(), back, area);
    const Rect shown = gfx::ShowScaled(m_front, m_layout, m_picture, area);
    if (!shown.IsEmpty())
        RefreshRect(wxRect(shown.left, shown.top, shown.Width(), shown.Height()), false);
    // While presents are blocking, the invalidated area is painted at once rather than at the next
    // idle paint.
    if (m_blocking > 0)
        Update();
}

void PictureFrame::Close()
{
    // The guard makes Close safe to reach twice, from the logic's OnClose and from OnCloseEvent.
    if (m_closing)
        return;
    m_closing = true;
    Unbind();
    wxFrame::Destroy();
}

void PictureFrame::Unbind()
{
    if (!m_bound)
        return;
    m_bound = false;
    EndWindow(m_window, m_services.timers);
}

void PictureFrame::OnPaintEvent(wxPaintEvent&) { PaintSurface(*this, m_front); }

void PictureFrame::OnSizeEvent(wxSizeEvent& event)
{
    event.Skip();
    Relayout();
    Refresh(false);
}

void PictureFrame::OnMouseEvent(wxMouseEvent& event)
{
    event.Skip();
    if (!m_bound)
        return;
    MouseEvent mouse;
    const wxEventType type = event.GetEventType();
    // Any type other than a down or double click is taken as a left release; only the three
    // left-button events are bound.
    mouse.kind = type == wxEVT_LEFT_DOWN ? MouseKind::LeftDown
        : type == wxEVT_LEFT_DCLICK      ? MouseKind::LeftDouble
                                         : MouseKind::LeftUp;
    mouse.point = m_layout.ToPicture({ event.GetX(), event.GetY() });
    mouse.buttons = event.LeftIsDown() ? kMouseLeft : 0u;
    mouse.modifiers = ModifiersOf(event);
    EventModifiersScope scope(m_services.keys, mouse.modifiers);
    m_window.OnMouse(mouse);
}

void PictureFrame::OnKeyEvent(wxKeyEvent& event)
{
    event.Skip();
    if (!m_bound)
        return;
    const KeyEvent key = KeyEventOf(event);
    EventModifiersScope scope(m_services.keys, key.modifiers);
    m_window.OnKey(key);
}

void PictureFrame::OnCloseEvent(wxCloseEvent& event)
{
    // The logic decides: it closes the frame through Close, or keeps it.
    if (m_bound) {
        m_window.OnClose();
        // When the logic did not call Close during OnClose and the close can be refused, the frame
        // stays open.
        if (!m_closing && event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    if (!m_closing)
        Close();
}

} // namespace platform::wx
