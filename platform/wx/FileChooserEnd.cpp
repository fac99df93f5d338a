#include "platform/wx/FileChooserEnd.h"

#include <dlfcn.h>

#include <wx/filedlg.h>

#include <cstdint>
#include <memory>

namespace platform::wx {

namespace {

    // The few calls of the toolkit's libraries this needs, found at run time
    // in the libraries the toolkit already loaded (their headers are not part
    // of the toolkit's development files here).
    struct Toolkit {
        using Type = unsigned long;
        using EachChild = void (*)(void* widget, void* data);
        void* (*findSource)(void* context, void* funcs, void* userData) = nullptr;
        void* timeoutFuncs = nullptr;
        void (*setReadyTime)(void* source, std::int64_t readyTime) = nullptr;
        void (*forall)(void* container, EachChild each, void* data) = nullptr;
        Type (*containerType)() = nullptr;
        Type (*chooserWidgetType)() = nullptr;
        int (*isA)(void* instance, Type type) = nullptr;

        Toolkit()
        {
            Find(findSource, "g_main_context_find_source_by_funcs_user_data");
            timeoutFuncs = dlsym(RTLD_DEFAULT, "g_timeout_funcs");
            Find(setReadyTime, "g_source_set_ready_time");
            Find(forall, "gtk_container_forall");
            Find(containerType, "gtk_container_get_type");
            Find(chooserWidgetType, "gtk_file_chooser_widget_get_type");
            Find(isA, "g_type_check_instance_is_a");
        }
        bool Usable() const
        {
            return findSource && timeoutFuncs && setReadyTime && forall && containerType && chooserWidgetType && isA;
        }

    private:
        template <class Call> static void Find(Call& call, const char* name)
        {
            call = reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
        }
    };

    const Toolkit& Calls()
    {
        static const Toolkit toolkit;
        return toolkit;
    }

    // The chooser widget among the dialog's widgets, internal ones included.
    struct Search {
        const Toolkit* calls;
        void* found;
    };

    void LookIn(void* widget, void* data)
    {
        auto* search = static_cast<Search*>(data);
        const Toolkit& calls = *search->calls;
        if (search->found || !widget)
            return;
        if (calls.isA(widget, calls.chooserWidgetType())) {
            search->found = widget;
            return;
        }
        if (calls.isA(widget, calls.containerType()))
            calls.forall(widget, &LookIn, search);
    }

    // A turn of the loop is enough for a timer made due; more never come
    // unless the toolkit arms it again at each turn.
    constexpr int kMostHolds = 50;

} // namespace

void FinishChooserTimerBeforeEnd(wxFileDialog& dialog)
{
    const Toolkit& calls = Calls();
    if (!calls.Usable() || !dialog.GetHandle())
        return;
    Search search { &calls, nullptr };
    LookIn(dialog.GetHandle(), &search);
    void* chooser = search.found;
    if (!chooser)
        return;
    auto holds = std::make_shared<int>(0);
    dialog.Bind(wxEVT_BUTTON, [&dialog, chooser, holds](wxCommandEvent& event) {
        const int id = event.GetId();
        // The chooser's timers carry the chooser itself as their data.
        void* timer
            = id == wxID_OK || id == wxID_CANCEL ? Calls().findSource(nullptr, Calls().timeoutFuncs, chooser) : nullptr;
        if (!timer || ++*holds > kMostHolds) {
            event.Skip();
            return;
        }
        Calls().setReadyTime(timer, 0);
        // Taken again once the loop has run the timer, the dialog still modal.
        dialog.CallAfter([&dialog, id] {
            wxCommandEvent again(wxEVT_BUTTON, id);
            again.SetEventObject(&dialog);
            dialog.HandleWindowEvent(again);
        });
    });
}

} // namespace platform::wx
