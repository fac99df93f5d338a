/*
 * Stands in for the main window's native frame. It binds a FrameWindow, runs its creation, sizing,
 * commands, keys and close requests as a display would, and counts what the logic asks of the
 * frame. Each docked child runs on its own HeadlessWindowHost, kept in a map by window, and the
 * shown top and bottom bars take their heights out of the client size. Posted calls check a shared
 * alive flag and m_created, so a call that runs after destruction or DestroyFrame does nothing.
 */
#include "platform/testing/HeadlessFrameHost.h"

#include "platform/core/KeyState.h"
#include "platform/core/Services.h"
#include "platform/ui/Accelerators.h"

namespace platform::testing {

HeadlessFrameHost::HeadlessFrameHost(ui::FrameWindow& logic, Services& services, Size client)
    : m_logic(logic)
    , m_services(services)
    , m_size(client)
{
}

HeadlessFrameHost::~HeadlessFrameHost()
{
    *m_alive = false;
    DestroyFrame();
}

bool HeadlessFrameHost::Create()
{
    // The logic is attached before OnCreate so it can create children there. On -1 the children
    // made so far are dropped and the logic is detached again.
    m_logic.AttachHost(this);
    m_created = true;
    if (m_logic.OnCreate() == -1) {
        m_created = false;
        m_children.clear();
        m_logic.AttachHost(nullptr);
        return false;
    }
    // The first size excludes the docked bars that OnCreate showed.
    m_logic.OnSize(ClientSize());
    return true;
}

void HeadlessFrameHost::PostFirstShow()
{
    std::weak_ptr<bool> alive = m_alive;
    m_services.dispatcher.Post([this, alive] {
        if (auto a = alive.lock(); a && *a && m_created)
            m_logic.RunFirstShow();
    });
}

void HeadlessFrameHost::Resize(Size client)
{
    m_size = client;
    // Before Create or after DestroyFrame only the stored size changes.
    if (m_created)
        m_logic.DeliverSize(ClientSize());
}

bool HeadlessFrameHost::Command(int id)
{
    // A disabled or unknown command is refused the way a greyed menu item would be.
    if (!m_created || !m_logic.QueryCommand(id).enabled)
        return false;
    return m_logic.ExecuteCommand(id);
}

int HeadlessFrameHost::Key(const KeyEvent& key)
{
    // As on the display: the key's modifiers for its own handling.
    const EventModifiersScope modifiers(m_services.keys, key.modifiers);
    const ui::Accelerators* table = m_logic.GetAccelerators();
    // Only key-downs are looked up: with Ctrl+S bound to command 7, its key-down runs 7 and
    // returns it, while its key-up goes to the logic.
    const int command = table && key.kind == KeyKind::Down ? table->Lookup(key) : 0;
    if (command == 0) {
        // Character events never reach the logic here.
        if (m_created && key.kind != KeyKind::Char)
            m_logic.DeliverKey(key);
        return 0;
    }
    Command(command);
    return command;
}

int HeadlessFrameHost::DockedHeight(ui::ChildDock dock) const
{
    int height = 0;
    for (const auto& [window, child] : m_children)
        if (child.dock == dock && child.shown)
            height += child.place.Height();
    return height;
}

Size HeadlessFrameHost::ClientSize() const
{
    // With a 1000-pixel client, a shown 30-pixel top bar and a hidden 20-pixel bottom bar, the
    // logic sees 970, never less than 0.
    return { m_size.width,
        std::max(0, m_size.height - DockedHeight(ui::ChildDock::Top) - DockedHeight(ui::ChildDock::Bottom)) };
}

void HeadlessFrameHost::ShowMenuBar(bool shown)
{
    // A rebuild is counted when the bar goes from hidden to shown, and MenuChanged counts more
    // only while it stays shown.
    if (shown && !m_menuShown)
        ++m_menuRebuilds;
    m_menuShown = shown;
}

void HeadlessFrameHost::MenuChanged()
{
    if (m_menuShown)
        ++m_menuRebuilds;
}

bool HeadlessFrameHost::CreateChild(Window& child, ui::ChildDock dock, Rect place, bool shown)
{
    // Top and bottom bars span the full width from the origin, and only their asked-for height is
    // kept.
    if (dock == ui::ChildDock::Top || dock == ui::ChildDock::Bottom)
        place = Rect { 0, 0, m_size.width, place.Height() };
    auto host = std::make_unique<HeadlessWindowHost>(child, m_services, place.GetSize(), place.TopLeft());
    if (!host->Create())
        return false;
    m_children[&child] = Child { std::move(host), dock, place, shown, {} };
    return true;
}

void HeadlessFrameHost::PlaceChild(Window& child, Rect place, bool shown)
{
    const auto it = m_children.find(&child);
    if (it == m_children.end())
        return;
    if (it->second.dock == ui::ChildDock::Top || it->second.dock == ui::ChildDock::Bottom)
        place = Rect { 0, 0, m_size.width, place.Height() };
    it->second.shown = shown;
    // An unchanged place neither moves nor resizes the child, though the shown flag is still
    // updated.
    if (!(it->second.place == place)) {
        it->second.place = place;
        it->second.host->MoveTo(place.TopLeft());
        // A place with no area moves the child but leaves its size as it was.
        if (place.Width() > 0 && place.Height() > 0)
            it->second.host->Resize(place.GetSize());
    }
}

void HeadlessFrameHost::SetToolTip(Window& child, const std::string& text)
{
    const auto it = m_children.find(&child);
    if (it != m_children.end())
        it->second.toolTip = text;
}

void HeadlessFrameHost::PostClose()
{
    // Every request is counted, including ones whose task later finds the frame gone.
    ++m_posted;
    std::weak_ptr<bool> alive = m_alive;
    m_services.dispatcher.Post([this, alive] {
        if (auto a = alive.lock(); a && *a && m_created)
            m_logic.RequestClose();
    });
}

void HeadlessFrameHost::DestroyFrame()
{
    if (!m_created)
        return;
    // m_created drops first, so a DestroyFrame reached again from OnDestroy returns at once. The
    // children's hosts are destroyed after the logic's OnDestroy and timer stop, and only then is
    // the logic detached.
    m_created = false;
    m_destroyed = true;
    m_logic.OnDestroy();
    m_logic.StopTimers();
    for (auto& [window, child] : m_children)
        child.host->Destroy();
    m_children.clear();
    m_logic.AttachHost(nullptr);
}

const HeadlessFrameHost::Child* HeadlessFrameHost::Find(const Window& child) const
{
    const auto it = m_children.find(&child);
    return it == m_children.end() ? nullptr : &it->second;
}

HeadlessWindowHost* HeadlessFrameHost::ChildHost(const Window& child) const
{
    const Child* c = Find(child);
    return c ? c->host.get() : nullptr;
}

Rect HeadlessFrameHost::ChildPlace(const Window& child) const
{
    const Child* c = Find(child);
    return c ? c->place : Rect {};
}

bool HeadlessFrameHost::IsChildShown(const Window& child) const
{
    const Child* c = Find(child);
    return c && c->shown;
}

std::string HeadlessFrameHost::ToolTip(const Window& child) const
{
    const Child* c = Find(child);
    return c ? c->toolTip : std::string();
}

} // namespace platform::testing
