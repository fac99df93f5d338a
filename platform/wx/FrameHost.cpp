#include "platform/wx/FrameHost.h"
#include "platform/wx/FocusReturn.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/Accelerators.h"
#include "platform/ui/MenuModel.h"
#include "platform/wx/DesktopClose.h"
#include "platform/wx/WindowHost.h"
#include "platform/wx/WxEventPump.h"
#include "platform/wx/WxInput.h"
#include "platform/wx/WxPictures.h"

namespace platform::wx {

namespace {

    // The frame is always made with a title bar: the toolkit cannot add or
    // remove decorations of a frame once made, but the window manager drops
    // them for a full-screen window and gives them back when it leaves that
    // state. Menu, tool and status bars stay in full screen.
    constexpr long kFrameStyle = wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN;
    constexpr long kFullScreenStyle = wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION;
    // A frame's client area at least this wide and high is the one it was
    // made for, not the toolkit's first few pixels.
    constexpr int kPlacedSize = 100;

    // The screen less the panels and docks of the desktop.
    wxRect WorkArea(const wxWindow* window)
    {
        const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
        return wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    }

    // Sends a size the toplevel was given to the window manager now rather
    // than at the toolkit's next layout.
    void SendPendingSize(wxWindow& window)
    {
        if (GtkWidget* widget = window.GetHandle(); widget && GTK_IS_CONTAINER(widget))
            gtk_container_check_resize(GTK_CONTAINER(widget));
    }

    // A key's name as the toolkit reads it after a menu label's tab; the
    // toolkit shows it in its own words ("KP 0" for the keypad's 0).
    std::string ToolkitKeyText(std::string text)
    {
        const std::pair<std::string_view, std::string_view> names[]
            = { { "Page Up", "PageUp" }, { "Page Down", "PageDown" }, { "Keypad ", "KP_" }, { "Backspace", "Back" } };
        for (const auto& [ours, toolkit] : names)
            if (const auto at = text.find(ours); at != std::string::npos)
                text.replace(at, ours.size(), toolkit);
        return text;
    }

    wxMenu* BuildMenu(const std::vector<ui::MenuItem>& items)
    {
        auto* menu = new wxMenu;
        for (const ui::MenuItem& item : items) {
            if (item.separator) {
                menu->AppendSeparator();
            } else if (item.submenu) {
                menu->AppendSubMenu(BuildMenu(item.children), wxString::FromUTF8(item.label));
            } else {
                // The key after a tab: shown at the item's right. The frame's
                // key table takes the key before the toolkit's menu would.
                const std::string key = item.ShownKey();
                menu->Append(item.id,
                    wxString::FromUTF8(key.empty() ? item.label : item.label + "\t" + ToolkitKeyText(key)),
                    wxEmptyString, item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
            }
        }
        return menu;
    }

} // namespace

FrameHost::FrameHost(ui::FrameWindow& logic, Services& services)
    : m_logic(logic)
    , m_services(services)
    , m_alive(std::make_shared<bool>(true))
{
}

FrameHost::~FrameHost()
{
    *m_alive = false;
    if (m_bound) {
        m_bound = false;
        m_logic.OnDestroy();
        m_logic.StopTimers();
        m_logic.AttachHost(nullptr);
    }
}

bool FrameHost::CreateFrame(const std::string& title, bool decorated)
{
    m_decorated = decorated;
    const wxRect place = decorated ? WorkArea(nullptr) : wxRect(wxPoint(0, 0), wxGetDisplaySize());
    if (!wxFrame::Create(
            nullptr, wxID_ANY, wxString::FromUTF8(title), place.GetPosition(), place.GetSize(), kFrameStyle))
        return false;
    Bind(wxEVT_MENU, &FrameHost::OnMenuEvent, this);
    Bind(wxEVT_MENU_OPEN, &FrameHost::OnMenuOpen, this);
    Bind(wxEVT_MENU_CLOSE, &FrameHost::OnMenuClose, this);
    Bind(wxEVT_MENU_HIGHLIGHT, &FrameHost::OnMenuHighlight, this);
    Bind(wxEVT_CLOSE_WINDOW, &FrameHost::OnCloseEvent, this);
    Bind(wxEVT_ACTIVATE, &FrameHost::OnActivateEvent, this);
    Bind(wxEVT_SIZE, &FrameHost::OnSizeEvent, this);
    Bind(wxEVT_CHAR_HOOK, &FrameHost::OnCharHook, this);
    Bind(wxEVT_KEY_UP, &FrameHost::OnKeyUpEvent, this);
    m_logic.AttachHost(this);
    m_bound = true;
    if (m_logic.OnCreate() == -1) {
        m_bound = false;
        m_logic.AttachHost(nullptr);
        wxFrame::Destroy();
        return false;
    }
    // A desktop's close under a modal box would be lost: it ends the boxes
    // (as Cancel) and is asked as any close, once the handler under them
    // has ended.
    m_closeWatch = std::make_unique<DesktopCloseWatch>(*this, [this] {
        if (!m_bound)
            return;
        m_logic.RequestClose();
        DesktopCloseWatch::EndModalWindows();
    });
    // The first show runs once, posted: a frame covered by its children may
    // never get a paint.
    std::weak_ptr<bool> alive = m_alive;
    m_services.dispatcher.Post([this, alive] {
        if (auto a = alive.lock(); a && *a && m_bound)
            m_logic.RunFirstShow();
    });
    return true;
}

WindowHost* FrameHost::ChildHost(const Window& child) const
{
    for (const Child& c : m_children)
        if (c.logic == &child)
            return c.host;
    return nullptr;
}

FrameHost::Child* FrameHost::Find(const Window& child)
{
    for (Child& c : m_children)
        if (c.logic == &child)
            return &c;
    return nullptr;
}

int FrameHost::TopHeight() const
{
    int height = 0;
    for (const Child& c : m_children)
        if (c.dock == ui::ChildDock::Top && c.shown)
            height += c.place.Height();
    return height;
}

Size FrameHost::ClientSize() const
{
    const wxSize client = GetClientSize();
    return { client.GetWidth(), std::max(0, client.GetHeight() - TopHeight()) };
}

void FrameHost::SetTitle(const std::string& title) { wxFrame::SetTitle(wxString::FromUTF8(title)); }

void FrameHost::ShowMenuBar(bool shown)
{
    m_menuShown = shown;
    if (!shown) {
        if (wxMenuBar* bar = GetMenuBar()) {
            SetMenuBar(nullptr);
            delete bar;
            WxEventPump::ForgetMenus();
        }
        m_menuRevision = -1;
        return;
    }
    RebuildMenuBar();
}

void FrameHost::MenuChanged()
{
    if (m_menuShown)
        RebuildMenuBar();
}

void FrameHost::RebuildMenuBar()
{
    const ui::MenuModel* model = m_logic.GetMenu();
    if (!model || !m_placed)
        return;
    if (GetMenuBar() && m_menuRevision == model->Revision())
        return;
    auto* bar = new wxMenuBar;
    for (const ui::MenuItem& top : model->TopMenus())
        bar->Append(BuildMenu(top.children), wxString::FromUTF8(top.label));
    wxMenuBar* old = GetMenuBar();
    SetMenuBar(bar);
    delete old;
    WxEventPump::ForgetMenus();
    m_menuRevision = model->Revision();
}

void FrameHost::ShowAtStart(bool maximized)
{
    // With a title bar, a frame mapped maximized would keep as its normal
    // size, the one its restore returns to, the few pixels the toolkit first
    // maps a program's first frame with: it is maximized once it stands at
    // its size. Without one the frame is shown full screen; the window
    // manager keeps it maximized under that and gives it back so with the
    // title bar (see TakeNormalSize).
    if (maximized && m_decorated)
        m_maximizeWhenPlaced = true;
    else if (maximized)
        Maximize();
    m_maximizedUnderFullScreen = maximized && !m_decorated;
    Show();
}

bool FrameHost::Show(bool show)
{
    // Without a title bar the first show is the full-screen one (which shows
    // the frame through this function again).
    if (show && !m_decorated && !IsFullScreen() && !m_enteringFullScreen) {
        m_enteringFullScreen = true;
        ShowFullScreen(true, kFullScreenStyle);
        m_enteringFullScreen = false;
        return true;
    }
    return wxFrame::Show(show);
}

void FrameHost::SetDecorated(bool decorated)
{
    if (decorated == m_decorated)
        return;
    m_decorated = decorated;
    // The frame stays shown: under a window manager that places new windows
    // by hand, a hidden frame shown again would wait to be placed.
    if (!IsShown())
        return;
    if (decorated) {
        // The window manager gives back the size the frame had before full
        // screen, and keeps it as the size its restore returns to: for a
        // frame shown full screen at once, the few pixels it was mapped
        // with. Once it has (a size event, see OnSizeEvent), the frame takes
        // the work area as that size, decorations included; a size asked for
        // before would be the full screen's, ignored or lost.
        m_fullScreenClient = GetClientSize();
        m_maximizedUnderFullScreen = m_maximizedUnderFullScreen || IsMaximized();
        m_awaitingNormalSize = true;
        m_leavingMaximized = false;
        ShowFullScreen(false, kFullScreenStyle);
    } else {
        m_maximizedUnderFullScreen = IsMaximized();
        m_awaitingNormalSize = false;
        m_leavingMaximized = false;
        ShowFullScreen(true, kFullScreenStyle);
    }
    LayoutChildren();
}

bool FrameHost::CreateChild(Window& child, ui::ChildDock dock, Rect place, bool shown)
{
    auto* host = new WindowHost(child, m_services);
    wxWindow* parent = this;
    if (dock == ui::ChildDock::Bottom) {
        m_statusBar = new wxStatusBar(this, wxID_ANY, 0);
        m_statusBar->SetFieldsCount(1);
        m_statusBar->SetMinHeight(place.Height());
        SetStatusBar(m_statusBar);
        m_statusBar->Bind(wxEVT_SIZE, &FrameHost::OnStatusBarSize, this);
        parent = m_statusBar;
        place = Rect { 0, 0, m_statusBar->GetClientSize().GetWidth(), place.Height() };
    }
    if (!host->CreateHost(
            parent, wxPoint(place.left, place.top), wxSize(std::max(place.Width(), 1), std::max(place.Height(), 1))))
        return false;
    if (dock == ui::ChildDock::Floating)
        host->SetTakesFocus(false);
    host->Show(shown);
    // Key ups do not climb to the frame: each child hands them over.
    host->Bind(wxEVT_KEY_UP, &FrameHost::OnKeyUpEvent, this);
    m_children.push_back({ &child, host, dock, place, shown });
    LayoutChildren();
    return true;
}

void FrameHost::PlaceChild(Window& child, Rect place, bool shown)
{
    if (Child* c = Find(child)) {
        c->place = place;
        c->shown = shown;
        LayoutChildren();
    }
}

void FrameHost::SetToolTip(Window& child, const std::string& text)
{
    if (Child* c = Find(child))
        c->host->SetToolTip(wxString::FromUTF8(text));
}

void FrameHost::SetIcon(const std::string& pictureFile)
{
    // Our pictures key on their top-left pixel.
    SetIconFromPicture(*this, m_services.assets, pictureFile, false);
}

void FrameHost::PostClose()
{
    std::weak_ptr<bool> alive = m_alive;
    m_services.dispatcher.Post([this, alive] {
        if (auto a = alive.lock(); a && *a)
            Close();
    });
}

void FrameHost::DestroyFrame()
{
    if (m_destroying)
        return;
    m_destroying = true;
    if (m_bound) {
        m_bound = false;
        m_logic.OnDestroy();
        m_logic.StopTimers();
    }
    // Children go with their logic still alive; the frame itself later.
    for (Child& c : m_children)
        c.host->Destroy();
    m_children.clear();
    m_logic.AttachHost(nullptr);
    wxFrame::Destroy();
}

void FrameHost::Beep() { wxBell(); }

void FrameHost::TakeFocus() { KeyboardTarget()->SetFocus(); }

wxWindow* FrameHost::KeyboardTarget()
{
    for (Child& c : m_children)
        if (c.dock == ui::ChildDock::Client && c.shown && c.host->AcceptsFocus())
            return c.host;
    return this;
}

void FrameHost::DoGiveHelp(const wxString& /*text*/, bool show)
{
    if (!show && m_bound)
        m_logic.OnMenuHelp(0);
}

void FrameHost::OnMenuEvent(wxCommandEvent& event)
{
    if (!m_bound)
        return;
    const ui::CmdUI state = m_logic.QueryCommand(event.GetId());
    if (state.enabled)
        m_logic.ExecuteCommand(event.GetId());
}

void FrameHost::OnMenuOpen(wxMenuEvent& event)
{
    WxEventPump::NoteMenu(true);
    if (m_bound)
        UpdateMenu(event.GetMenu());
}

void FrameHost::OnMenuClose(wxMenuEvent& event)
{
    event.Skip();
    WxEventPump::NoteMenu(false);
}

void FrameHost::UpdateMenu(wxMenu* menu)
{
    if (!menu)
        return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (item->IsSubMenu()) {
            UpdateMenu(item->GetSubMenu());
            continue;
        }
        const ui::CmdUI state = m_logic.QueryCommand(item->GetId());
        item->Enable(state.enabled);
        if (item->IsCheckable())
            item->Check(state.checked);
        if (state.text)
            item->SetItemLabel(wxString::FromUTF8(*state.text));
    }
}

void FrameHost::OnMenuHighlight(wxMenuEvent& event)
{
    if (m_bound)
        m_logic.OnMenuHelp(event.GetMenuId() > 0 ? event.GetMenuId() : 0);
}

void FrameHost::OnCloseEvent(wxCloseEvent& event)
{
    if (!m_bound) {
        event.Skip();
        return;
    }
    // The logic decides: it destroys the window or keeps it open.
    if (event.CanVeto())
        event.Veto();
    m_logic.RequestClose();
    if (!event.CanVeto() && !m_destroying)
        DestroyFrame();
}

void FrameHost::OnActivateEvent(wxActivateEvent& event)
{
    event.Skip();
    if (m_bound)
        m_logic.OnActivate(event.GetActive());
}

void FrameHost::OnSizeEvent(wxSizeEvent& event)
{
    event.Skip();
    if (!m_bound)
        return;
    // The menu bar joins the frame once the frame stands at its size: under a
    // window manager the toolkit first lays a new frame out a few pixels
    // wide, and a menu bar in it then warns on the terminal that it was given
    // less room than it needs. Looked at again once the event has passed, as
    // that first layout follows a size event of the frame's own.
    if (!m_placed && IsShown()) {
        std::weak_ptr<bool> alive = m_alive;
        CallAfter([this, alive] {
            const wxSize client = GetClientSize();
            if (auto a = alive.lock();
                !a || !*a || m_placed || client.GetWidth() < kPlacedSize || client.GetHeight() < kPlacedSize)
                return;
            m_placed = true;
            if (m_menuShown)
                RebuildMenuBar();
            if (m_maximizeWhenPlaced) {
                m_maximizeWhenPlaced = false;
                MaximizeAtNormalSize();
            }
        });
    }
    // The window manager has left full screen: its decorations take room.
    if (m_awaitingNormalSize && m_decorated && GetClientSize() != m_fullScreenClient)
        TakeNormalSize();
    if (m_statusBar)
        PositionStatusBar();
    LayoutChildren();
    if (!IsIconized())
        m_logic.DeliverSize(ClientSize());
}

void FrameHost::TakeNormalSize()
{
    const wxSize client = GetClientSize();
    // Given back at a real size (not the few pixels of a window that was
    // not maximized after all).
    const bool cameBackMaximized
        = m_maximizedUnderFullScreen && client.GetWidth() >= kPlacedSize && client.GetHeight() >= kPlacedSize;
    if (!m_leavingMaximized && (IsMaximized() || cameBackMaximized)) {
        // Maximized under full screen, the frame comes back maximized, and a
        // size asked for it then is not kept as the one its restore returns
        // to (that stays the few pixels it was first mapped with): it is
        // asked once the window manager has un-maximized the frame, which is
        // then maximized again.
        m_leavingMaximized = true;
        m_maximizedUnderFullScreen = false;
        m_maximizedClient = client;
        Maximize(false);
        return;
    }
    if (m_leavingMaximized && client == m_maximizedClient)
        return;
    const bool maximize = m_leavingMaximized;
    m_awaitingNormalSize = false;
    m_leavingMaximized = false;
    if (maximize)
        MaximizeAtNormalSize();
    else
        SetSize(WorkArea(this));
}

void FrameHost::MaximizeAtNormalSize()
{
    SetSize(WorkArea(this));
    // The toolkit would send the size at its next layout, after the
    // maximize, and the window manager would drop it.
    SendPendingSize(*this);
    Maximize();
}

void FrameHost::OnStatusBarSize(wxSizeEvent& event)
{
    event.Skip();
    for (Child& c : m_children)
        if (c.dock == ui::ChildDock::Bottom)
            c.host->SetSize(0, 0, m_statusBar->GetClientSize().GetWidth(), m_statusBar->GetClientSize().GetHeight());
}

void FrameHost::LayoutChildren()
{
    const wxSize client = GetClientSize();
    int top = 0;
    for (Child& c : m_children) {
        if (c.dock == ui::ChildDock::Top) {
            c.host->SetSize(0, top, client.GetWidth(), std::max(c.place.Height(), 1));
            c.host->Show(c.shown);
            if (c.shown)
                top += c.place.Height();
        }
    }
    for (Child& c : m_children) {
        if (c.dock == ui::ChildDock::Client || c.dock == ui::ChildDock::Floating) {
            c.host->SetSize(
                c.place.left, c.place.top + top, std::max(c.place.Width(), 1), std::max(c.place.Height(), 1));
            c.host->Show(c.shown && c.place.Width() > 0 && c.place.Height() > 0);
            if (c.dock == ui::ChildDock::Floating)
                c.host->Raise();
        } else if (c.dock == ui::ChildDock::Bottom && m_statusBar) {
            c.host->SetSize(0, 0, m_statusBar->GetClientSize().GetWidth(), m_statusBar->GetClientSize().GetHeight());
        }
    }
}

void FrameHost::OnKeyUpEvent(wxKeyEvent& event)
{
    event.Skip();
    if (!m_bound)
        return;
    const KeyEvent key = KeyOfWxEvent(event, m_keysDown);
    EventModifiersScope scope(m_services.keys, key.modifiers);
    m_logic.DeliverKey(key);
}

void FrameHost::OnCharHook(wxKeyEvent& event)
{
    if (!m_bound) {
        event.Skip();
        return;
    }
    if (TakeKeyForGivenControl(event))
        return;
    if (WxEventPump::IsMenuOpen()) {
        event.Skip();
        return;
    }
    KeyEvent key = KeyOfWxEvent(event, m_keysDown);
    key.character = event.GetUnicodeKey() != WXK_NONE ? static_cast<char32_t>(event.GetUnicodeKey()) : 0;
    const ui::Accelerators* table = m_logic.GetAccelerators();
    int command = table ? table->Lookup(key) : 0;
    if (command == 0 && (event.GetKeyCode() == WXK_NUMPAD_ADD || event.GetKeyCode() == WXK_NUMPAD_SUBTRACT)) {
        key.character = event.GetKeyCode() == WXK_NUMPAD_ADD ? U'+' : U'-';
        command = table->Lookup(key);
    }
    // A hooked key carries its unshifted character ('=' for the '+' typed
    // with Shift on many layouts); the toolkit's raw key is the one typed,
    // which is its character in the printable range.
    if (command == 0 && table) {
        const auto raw = static_cast<char32_t>(event.GetRawKeyCode());
        if (raw >= 0x20 && raw < 0x7F && raw != key.character) {
            key.character = raw;
            command = table->Lookup(key);
        }
    }
    EventModifiersScope scope(m_services.keys, key.modifiers);
    if (command == 0) {
        // Not a command: the frame sees it, then the focused window.
        m_logic.DeliverKey(key);
        event.Skip();
        return;
    }
    if (m_logic.QueryCommand(command).enabled)
        m_logic.ExecuteCommand(command);
}

} // namespace platform::wx
