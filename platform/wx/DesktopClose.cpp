#include "platform/wx/DesktopClose.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace platform::wx {

namespace {

    bool AnyModalWindow()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                return true;
        return false;
    }

} // namespace

struct DesktopCloseWatch::State {
    wxTopLevelWindow* window = nullptr;
    std::function<void()> onDropped;

    // A close request of this window that the toolkit is about to drop: the
    // window is disabled under a modal one, or a modal one is up.
    bool Drops(const GdkEvent& event) const
    {
        auto* widget = window->GetHandle();
        return event.type == GDK_DELETE && widget && event.any.window == gtk_widget_get_window(widget)
            && (!window->IsEnabled() || AnyModalWindow());
    }
};

namespace {

    // The toolkit has one event handler for the whole process, which sees
    // each event before the toolkit's own handling; the watches share it.
    std::vector<DesktopCloseWatch::State*> g_watches;
    GSource* g_keeper = nullptr;

    void Handle(GdkEvent* event, gpointer /*data*/)
    {
        for (DesktopCloseWatch::State* state : g_watches)
            if (state->Drops(*event))
                state->window->CallAfter([onDropped = state->onDropped] { onDropped(); });
        gtk_main_do_event(event);
    }

    void ToolkitHandling(GdkEvent* event, gpointer /*data*/) { gtk_main_do_event(event); }

    void Install() { gdk_event_handler_set(&Handle, nullptr, nullptr); }

    // The toolkit's yield (a progress dialog's, the help's search) puts a
    // handler of its own in place while it runs and then the toolkit's
    // default, not the one it found: the handler is put back at every turn
    // of a loop, before any event of that turn is handled, except while a
    // yield runs (one outside any running loop cannot be told, so none is
    // touched there; a box always runs a loop of its own).
    gboolean KeepHandler(GSource* /*source*/, gint* timeout)
    {
        *timeout = -1;
        const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (!g_watches.empty() && loop && !loop->IsYielding())
            Install();
        return FALSE;
    }

    gboolean NeverDue(GSource* /*source*/) { return FALSE; }

    gboolean NothingToRun(GSource* /*source*/, GSourceFunc /*callback*/, gpointer /*data*/)
    {
        return G_SOURCE_CONTINUE;
    }

    GSourceFuncs g_keeperFuncs { &KeepHandler, &NeverDue, &NothingToRun, nullptr, nullptr, nullptr };

} // namespace

DesktopCloseWatch::DesktopCloseWatch(wxTopLevelWindow& window, std::function<void()> onDropped)
    : m_state(std::make_unique<State>())
{
    m_state->window = &window;
    m_state->onDropped = std::move(onDropped);
    g_watches.push_back(m_state.get());
    Install();
    if (!g_keeper) {
        g_keeper = g_source_new(&g_keeperFuncs, sizeof(GSource));
        // Prepared first: a source of a lower priority than a ready one is
        // not prepared at all in that turn.
        g_source_set_priority(g_keeper, G_PRIORITY_HIGH - 100);
        g_source_attach(g_keeper, nullptr);
    }
}

DesktopCloseWatch::~DesktopCloseWatch()
{
    g_watches.erase(std::remove(g_watches.begin(), g_watches.end(), m_state.get()), g_watches.end());
    if (!g_watches.empty())
        return;
    if (g_keeper) {
        g_source_destroy(g_keeper);
        g_source_unref(g_keeper);
        g_keeper = nullptr;
    }
    // The toolkit's own handling back.
    gdk_event_handler_set(&ToolkitHandling, nullptr, nullptr);
}

void DesktopCloseWatch::EndModalWindows()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
}

} // namespace platform::wx
