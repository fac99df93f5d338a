#include "platform/wx/FileChooserEnd.h"

#include <wx/filedlg.h>

#include <gtk/gtk.h>

namespace platform::wx {

namespace {

    // The first widget of a type among a widget's own and internal children.
    struct Search {
        GType type;
        GtkWidget* found;
    };

    void LookIn(GtkWidget* widget, gpointer data)
    {
        auto* search = static_cast<Search*>(data);
        if (search->found || !widget)
            return;
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, search->type)) {
            search->found = widget;
            return;
        }
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(GTK_CONTAINER(widget), &LookIn, search);
    }

    GtkWidget* FindIn(GtkWidget* widget, GType type)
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
    GtkWidget* chooser = nullptr;
    GtkTreeView* list = nullptr;
    gulong listWatch = 0;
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

    static void OnListModel(GObject* /*list*/, GParamSpec* /*property*/, gpointer data)
    {
        static_cast<State*>(data)->TakeAgain();
    }
};

ChooserEndHold::ChooserEndHold(wxFileDialog& dialog)
{
    if (!dialog.GetHandle())
        return;
    GtkWidget* chooser = FindIn(dialog.GetHandle(), GTK_TYPE_FILE_CHOOSER_WIDGET);
    if (!chooser)
        return;
    m_state = std::make_shared<State>();
    m_state->dialog = &dialog;
    m_state->chooser = chooser;
    if (GtkWidget* list = FindIn(chooser, GTK_TYPE_TREE_VIEW)) {
        m_state->list = GTK_TREE_VIEW(g_object_ref(list));
        m_state->listWatch = g_signal_connect(list, "notify::model", G_CALLBACK(&State::OnListModel), m_state.get());
    }
    std::weak_ptr<State> weak = m_state;
    dialog.Bind(wxEVT_BUTTON, [weak](wxCommandEvent& event) {
        const std::shared_ptr<State> state = weak.lock();
        const int id = event.GetId();
        if (!state || (id != wxID_OK && id != wxID_CANCEL) || ++state->holds > kMostHolds) {
            event.Skip();
            return;
        }
        // The chooser's timers carry the chooser itself as their data.
        GSource* timer = g_main_context_find_source_by_funcs_user_data(nullptr, &g_timeout_funcs, state->chooser);
        const bool reading = state->list && !gtk_tree_view_get_model(state->list);
        if (!timer && !reading) {
            event.Skip();
            return;
        }
        state->heldEnd = id;
        if (timer) {
            g_source_set_ready_time(timer, 0);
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
            g_signal_handler_disconnect(m_state->list, m_state->listWatch);
        g_object_unref(m_state->list);
    }
}

} // namespace platform::wx
