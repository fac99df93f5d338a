#include "platform/wx/FileChooserEnd.h"

#include <dlfcn.h>

#include <wx/filedlg.h>

#include <cstdint>

namespace platform::wx {

namespace {

    // The few calls of the toolkit's libraries this needs, found at run time
    // in the libraries the toolkit already loaded (their headers are not part
    // of the toolkit's development files here).
    struct Toolkit {
        using Type = unsigned long;
        using EachChild = void (*)(void* widget, void* data);
        using Notify = void (*)(void* object, void* property, void* data);
        void* (*findSource)(void* context, void* funcs, void* userData) = nullptr;
        void* timeoutFuncs = nullptr;
        void (*setReadyTime)(void* source, std::int64_t readyTime) = nullptr;
        void (*forall)(void* container, EachChild each, void* data) = nullptr;
        Type (*containerType)() = nullptr;
        Type (*chooserWidgetType)() = nullptr;
        Type (*treeViewType)() = nullptr;
        void* (*treeModel)(void* treeView) = nullptr;
        int (*isA)(void* instance, Type type) = nullptr;
        unsigned long (*connect)(
            void* instance, const char* signal, Notify handler, void* data, void* destroy, int flags)
            = nullptr;
        void (*disconnect)(void* instance, unsigned long handler) = nullptr;
        void* (*ref)(void* object) = nullptr;
        void (*unref)(void* object) = nullptr;

        Toolkit()
        {
            Find(findSource, "g_main_context_find_source_by_funcs_user_data");
            timeoutFuncs = dlsym(RTLD_DEFAULT, "g_timeout_funcs");
            Find(setReadyTime, "g_source_set_ready_time");
            Find(forall, "gtk_container_forall");
            Find(containerType, "gtk_container_get_type");
            Find(chooserWidgetType, "gtk_file_chooser_widget_get_type");
            Find(treeViewType, "gtk_tree_view_get_type");
            Find(treeModel, "gtk_tree_view_get_model");
            Find(isA, "g_type_check_instance_is_a");
            Find(connect, "g_signal_connect_data");
            Find(disconnect, "g_signal_handler_disconnect");
            Find(ref, "g_object_ref");
            Find(unref, "g_object_unref");
        }
        bool Usable() const
        {
            return findSource && timeoutFuncs && setReadyTime && forall && containerType && chooserWidgetType
                && treeViewType && treeModel && isA && connect && disconnect && ref && unref;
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

    // The first widget of a type among a widget's own and internal children.
    struct Search {
        Toolkit::Type type;
        void* found;
    };

    void LookIn(void* widget, void* data)
    {
        auto* search = static_cast<Search*>(data);
        const Toolkit& calls = Calls();
        if (search->found || !widget)
            return;
        if (calls.isA(widget, search->type)) {
            search->found = widget;
            return;
        }
        if (calls.isA(widget, calls.containerType()))
            calls.forall(widget, &LookIn, search);
    }

    void* FindIn(void* widget, Toolkit::Type type)
    {
        Search search { type, nullptr };
        LookIn(widget, &search);
        return search.found;
    }

    // Ends asked for beyond this go through: a chooser that never gets its
    // folder's list does not keep its dialog open.
    constexpr int kMostHolds = 20;

} // namespace

struct ChooserEndHold::State {
    wxFileDialog* dialog = nullptr;
    void* chooser = nullptr;
    void* list = nullptr;
    unsigned long listWatch = 0;
    int heldEnd = 0;
    int holds = 0;

    // The end asked for again, once the loop has turned.
    void TakeAgain()
    {
        if (!dialog || !heldEnd)
            return;
        const int id = heldEnd;
        heldEnd = 0;
        dialog->CallAfter([dialog = dialog, id] {
            wxCommandEvent again(wxEVT_BUTTON, id);
            again.SetEventObject(dialog);
            dialog->HandleWindowEvent(again);
        });
    }

    static void OnListModel(void* /*list*/, void* /*property*/, void* data) { static_cast<State*>(data)->TakeAgain(); }
};

ChooserEndHold::ChooserEndHold(wxFileDialog& dialog)
{
    const Toolkit& calls = Calls();
    if (!calls.Usable() || !dialog.GetHandle())
        return;
    void* chooser = FindIn(dialog.GetHandle(), calls.chooserWidgetType());
    if (!chooser)
        return;
    m_state = std::make_shared<State>();
    m_state->dialog = &dialog;
    m_state->chooser = chooser;
    if (void* list = FindIn(chooser, calls.treeViewType())) {
        m_state->list = calls.ref(list);
        m_state->listWatch = calls.connect(list, "notify::model", &State::OnListModel, m_state.get(), nullptr, 0);
    }
    std::weak_ptr<State> weak = m_state;
    dialog.Bind(wxEVT_BUTTON, [weak](wxCommandEvent& event) {
        const std::shared_ptr<State> state = weak.lock();
        const int id = event.GetId();
        if (!state || (id != wxID_OK && id != wxID_CANCEL) || ++state->holds > kMostHolds) {
            event.Skip();
            return;
        }
        const Toolkit& calls = Calls();
        // The chooser's timers carry the chooser itself as their data.
        void* timer = calls.findSource(nullptr, calls.timeoutFuncs, state->chooser);
        const bool reading = state->list && !calls.treeModel(state->list);
        if (!timer && !reading) {
            event.Skip();
            return;
        }
        state->heldEnd = id;
        if (timer) {
            calls.setReadyTime(timer, 0);
            state->TakeAgain();
        }
        // Otherwise taken again when the list gets its model.
    });
}

ChooserEndHold::~ChooserEndHold()
{
    if (!m_state)
        return;
    m_state->dialog = nullptr;
    if (m_state->list) {
        if (m_state->listWatch)
            Calls().disconnect(m_state->list, m_state->listWatch);
        Calls().unref(m_state->list);
    }
}

} // namespace platform::wx
