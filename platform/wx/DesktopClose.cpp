#include "platform/wx/DesktopClose.h"

#include <dlfcn.h>

#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace platform::wx {

namespace {

    // The few calls of the toolkit's own libraries this needs, found at run time
    // in the libraries the toolkit already loaded (their headers are not part of
    // the toolkit's development files here).
    struct Gdk {
        using Handler = void (*)(void* event, void* data);
        void (*setHandler)(Handler handler, void* data, void (*notify)(void*)) = nullptr;
        void (*mainDoEvent)(void* event) = nullptr;
        // The same, as the toolkit installs it as the handler.
        Handler toolkitHandler = nullptr;
        void* (*widgetWindow)(void* widget) = nullptr;

        Gdk()
        {
            setHandler = reinterpret_cast<decltype(setHandler)>(dlsym(RTLD_DEFAULT, "gdk_event_handler_set"));
            mainDoEvent = reinterpret_cast<decltype(mainDoEvent)>(dlsym(RTLD_DEFAULT, "gtk_main_do_event"));
            toolkitHandler = reinterpret_cast<Handler>(dlsym(RTLD_DEFAULT, "gtk_main_do_event"));
            widgetWindow = reinterpret_cast<decltype(widgetWindow)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        }
        bool Usable() const { return setHandler && mainDoEvent && widgetWindow; }
    };

    const Gdk& Calls()
    {
        static const Gdk gdk;
        return gdk;
    }

    // The start of every toolkit event: its kind, then its window.
    struct EventHead {
        int type;
        void* window;
    };
    constexpr int kDeleteEvent = 0;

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
    bool installed = false;

    // Sees each event before the toolkit's own handling, which it then runs.
    static void Handle(void* event, void* data)
    {
        auto* state = static_cast<State*>(data);
        const auto* head = static_cast<const EventHead*>(event);
        if (head->type == kDeleteEvent && state->window->GetHandle()
            && head->window == Calls().widgetWindow(state->window->GetHandle())
            && (!state->window->IsEnabled() || AnyModalWindow()))
            state->window->CallAfter([state] { state->onDropped(); });
        Calls().mainDoEvent(event);
    }
};

DesktopCloseWatch::DesktopCloseWatch(wxTopLevelWindow& window, std::function<void()> onDropped)
    : m_state(std::make_unique<State>())
{
    m_state->window = &window;
    m_state->onDropped = std::move(onDropped);
    if (Calls().Usable()) {
        Calls().setHandler(&State::Handle, m_state.get(), nullptr);
        m_state->installed = true;
    }
}

DesktopCloseWatch::~DesktopCloseWatch()
{
    // The toolkit's own handler back.
    if (m_state->installed)
        Calls().setHandler(Calls().toolkitHandler, nullptr, nullptr);
}

void DesktopCloseWatch::EndModalWindows()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
}

} // namespace platform::wx
