#include "platform/wx/WxDialogs.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/sizer.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>
#include <wx/treectrl.h>
#include <wx/imaglist.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/gfx/TextFit.h"
#include "platform/wx/App.h"
#include "platform/wx/FileChooserEnd.h"
#include "platform/wx/FocusReturn.h"
#include "platform/wx/WindowHost.h"
#include "platform/wx/WindowPlacement.h"
#include "platform/wx/WxEventPump.h"
#include "platform/wx/WxPictures.h"

namespace platform::wx {

namespace {

    // How long a dialog run beside the frame waits for events before it looks
    // at its interruption again.
    constexpr int kBesideSliceMs = 50;

    // A dialog with a title bar is made at least as wide as its whole title
    // (the window manager cuts a title that does not fit); sizers lay the
    // controls out again in the wider window.
    void FitTitle(wxDialog& dialog)
    {
        if (!dialog.HasFlag(wxCAPTION) || dialog.GetTitle().empty())
            return;
        const int wanted = TitleBarWidth(dialog.GetFont(), dialog.GetTitle());
        const wxSize size = dialog.GetSize();
        if (size.GetWidth() >= wanted)
            return;
        dialog.SetMinSize(wxSize(wanted, dialog.GetMinSize().GetHeight()));
        dialog.SetSize(wanted, size.GetHeight());
        dialog.Layout();
    }

    // Our end codes and control ids as wx ids and back.
    int ToolkitId(int id)
    {
        if (id == ui::kEndOk)
            return wxID_OK;
        if (id == ui::kEndCancel)
            return wxID_CANCEL;
        return id;
    }
    int OurId(int id)
    {
        if (id == wxID_OK)
            return ui::kEndOk;
        if (id == wxID_CANCEL)
            return ui::kEndCancel;
        return id;
    }

    // A dialog timer: the logic's OnTimer while the dialog runs.
    class DialogTimer final : public wxTimer {
    public:
        DialogTimer(std::function<void()> fire)
            : m_fire(std::move(fire))
        {
        }
        void Notify() override { m_fire(); }

    private:
        std::function<void()> m_fire;
    };

    // GTK lists have no tab stops: a list whose entries hold tabs shows in a
    // fixed-width font with each field padded to its column's widest.
    // A list box's line as its list shows it: measured with the list's own
    // font, cut to end in "..." where it would run past the list's right
    // edge (room kept for the scroll bar a long list brings and the rows'
    // padding). Drop-down lists show their lines whole.
    wxString FittedLine(wxControlWithItems& items, const std::string& text)
    {
        constexpr int kRowPadding = 12;
        auto* list = dynamic_cast<wxListBox*>(&items);
        const int room = list
            ? list->GetClientSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) - kRowPadding
            : 0;
        if (room <= 0)
            return wxString::FromUTF8(text);
        return wxString::FromUTF8(gfx::FitTextToWidth(text, room, [list](std::string_view piece) {
            return list->GetTextExtent(wxString::FromUTF8(piece.data(), piece.size())).GetWidth();
        }));
    }

    // The entry's whole row is in the list's view.
    bool IsRowInView(wxListBox& list, int index)
    {
        GtkTreeView* tree = list.m_treeview;
        if (!tree || !gtk_widget_get_realized(GTK_WIDGET(tree)))
            return false;
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        GdkRectangle row {};
        gtk_tree_view_get_background_area(tree, path, nullptr, &row);
        gtk_tree_path_free(path);
        GdkRectangle view {};
        gtk_tree_view_get_visible_rect(tree, &view);
        return row.height > 0 && row.y >= 0 && row.y + row.height <= view.height;
    }

    std::vector<std::string> AlignedColumns(const std::vector<std::string>& entries)
    {
        std::vector<std::vector<std::string>> rows;
        std::vector<std::size_t> widths;
        for (const std::string& entry : entries) {
            std::vector<std::string> fields;
            std::size_t start = 0;
            for (;;) {
                const std::size_t tab = entry.find('\t', start);
                fields.push_back(entry.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
                if (tab == std::string::npos)
                    break;
                start = tab + 1;
            }
            for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
                if (widths.size() <= i)
                    widths.resize(i + 1, 0);
                widths[i] = std::max(widths[i], fields[i].size());
            }
            rows.push_back(std::move(fields));
        }
        std::vector<std::string> out;
        for (const auto& fields : rows) {
            std::string line;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                line += fields[i];
                if (i + 1 < fields.size())
                    line += std::string(widths[i] - fields[i].size() + 1, ' ');
            }
            out.push_back(std::move(line));
        }
        return out;
    }

    // An owner-drawn list box: GTK's list box draws its own items, so the
    // template's list is swapped for a virtual list whose items the logic's
    // painter paints into a surface each; it sends the list box's events.
    class OwnerDrawListBox final : public wxVListBox {
    public:
        OwnerDrawListBox(wxWindow* parent, int id, const wxPoint& at, const wxSize& size, long style,
            ui::IListItemPainter& painter, const std::vector<std::string>& texts)
            : wxVListBox(parent, id, at, size, style)
            , m_painter(painter)
            , m_texts(texts)
        {
        }
        void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
        {
            if (rect.width <= 0 || rect.height <= 0 || n >= m_texts.size())
                return;
            gfx::Surface item(rect.width, rect.height, 0xFFFFFF);
            const ui::ListItemState state { IsSelected(n), HasFocus() && IsCurrent(n) };
            m_painter.PaintItem(int(n), m_texts[n], state, item);
            dc.SetDeviceOrigin(rect.x, rect.y);
            PaintSurface(dc, item);
            dc.SetDeviceOrigin(0, 0);
        }
        // The painter fills the whole item, selection included.
        void OnDrawBackground(wxDC&, const wxRect&, size_t) const override { }
        wxCoord OnMeasureItem(size_t) const override { return m_painter.ItemHeight(); }

    private:
        ui::IListItemPainter& m_painter;
        const std::vector<std::string>& m_texts;
    };

    class WxControls final : public ui::IDialogControls {
    public:
        WxControls(wxDialog& dialog, ui::Dialog& logic)
            : m_dialog(dialog)
            , m_logic(logic)
        {
            // The painted areas: panels named by a number.
            for (wxWindow* child : dialog.GetChildren()) {
                if (!child->IsKindOf(wxCLASSINFO(wxPanel)) || child->GetId() <= 0 || child->GetId() >= wxID_LOWEST)
                    continue;
                const int id = child->GetId();
                child->SetBackgroundStyle(wxBG_STYLE_PAINT);
                m_areas[id] = { child, {} };
                child->Bind(wxEVT_PAINT, [this, id](wxPaintEvent&) {
                    wxPaintDC dc(m_areas[id].window);
                    PaintSurface(dc, m_areas[id].front);
                });
                for (auto type : { wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                         wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK })
                    child->Bind(type, [this, id](wxMouseEvent& event) {
                        event.Skip();
                        if (!m_logic.IsRunning())
                            return;
                        const MouseEvent mouse = MouseOfWxEvent(event);
                        // The pointer stays ours while a button drags it off the area.
                        wxWindow* area = m_areas[id].window;
                        if (mouse.kind == MouseKind::LeftDown && !area->HasCapture())
                            area->CaptureMouse();
                        else if (mouse.kind == MouseKind::LeftUp && area->HasCapture())
                            area->ReleaseMouse();
                        m_logic.OnSurfaceMouse(id, mouse);
                    });
                child->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
            }
            WatchListClicks(dialog);
        }
        ~WxControls() override
        {
            // A window deleted later paints no item from texts and a painter
            // that are gone.
            for (auto& [id, drawn] : m_drawn)
                drawn->SetItemCount(0);
            for (auto& [id, area] : m_areas)
                if (area.window->HasCapture())
                    area.window->ReleaseMouse();
        }
        bool IsPainted() const { return !m_areas.empty(); }
        // True while the left button is down on that list: the toolkit
        // raises a list's double-click for Enter on its entry too, and for
        // the mouse's while the second press is being handled.
        bool IsMouseOnList(int id) const { return *m_leftDown == id; }
        void StopTimers() { m_timers.clear(); }
        bool HasControl(int id) const override { return Find(id) != nullptr; }
        bool IsChecked(int id) const override
        {
            if (auto* check = dynamic_cast<wxCheckBox*>(Find(id)))
                return check->GetValue();
            if (auto* radio = dynamic_cast<wxRadioButton*>(Find(id)))
                return radio->GetValue();
            return false;
        }
        void SetChecked(int id, bool checked) override
        {
            if (auto* check = dynamic_cast<wxCheckBox*>(Find(id)))
                check->SetValue(checked);
            else if (auto* radio = dynamic_cast<wxRadioButton*>(Find(id)))
                radio->SetValue(checked);
        }
        void SetCheckReadOnly(int id, bool readOnly) override
        {
            if (readOnly)
                m_readOnly.insert(id);
            else
                m_readOnly.erase(id);
        }
        bool IsReadOnly(int id) const { return m_readOnly.count(id) > 0; }
        void SetSliderRange(int id, int minimum, int maximum) override
        {
            if (auto* slider = dynamic_cast<wxSlider*>(Find(id)))
                slider->SetRange(minimum, maximum);
        }
        void SetSliderTicks(int id, int frequency) override
        {
            if (auto* slider = dynamic_cast<wxSlider*>(Find(id)))
                slider->SetTickFreq(frequency);
        }
        void SetSliderPos(int id, int position) override
        {
            if (auto* slider = dynamic_cast<wxSlider*>(Find(id))) {
                slider->SetValue(position);
            } else if (auto* stepper = dynamic_cast<wxSpinButton*>(Find(id))) {
                // After the click being handled: its veto puts the old
                // number back once the logic returns.
                wxWeakRef<wxSpinButton> alive(stepper);
                m_dialog.CallAfter([alive, position] {
                    if (alive)
                        alive->SetValue(position);
                });
            }
        }
        int GetSliderPos(int id) const override
        {
            if (auto* stepper = dynamic_cast<wxSpinButton*>(Find(id)))
                return stepper->GetValue();
            auto* slider = dynamic_cast<wxSlider*>(Find(id));
            return slider ? slider->GetValue() : 0;
        }
        std::string GetText(int id) const override
        {
            wxWindow* window = Find(id);
            if (auto* text = dynamic_cast<wxTextCtrl*>(window))
                return text->GetValue().ToStdString(wxConvUTF8);
            return window ? window->GetLabel().ToStdString(wxConvUTF8) : std::string();
        }
        void SetText(int id, const std::string& text) override
        {
            wxWindow* window = Find(id);
            if (auto* ctrl = dynamic_cast<wxTextCtrl*>(window))
                ctrl->ChangeValue(wxString::FromUTF8(text));
            else if (window)
                window->SetLabel(wxString::FromUTF8(text));
            if (auto* label = dynamic_cast<wxStaticText*>(window))
                MakeRoomFor(*label);
        }
        // A label given a text longer than its place in the template widens
        // its place and, when need be, the dialog (never narrower), so that
        // the whole text shows.
        void MakeRoomFor(wxStaticText& label)
        {
            wxSizer* sizer = m_dialog.GetSizer();
            if (!sizer || !label.GetContainingSizer())
                return;
            label.InvalidateBestSize();
            const wxSize best = label.GetBestSize();
            const wxSize least = label.GetMinSize();
            if (least.GetWidth() >= 0 && least.GetWidth() < best.GetWidth())
                label.SetMinSize(wxSize(best.GetWidth(), least.GetHeight()));
            const wxSize need = sizer->ComputeFittingWindowSize(&m_dialog);
            const wxSize now = m_dialog.GetSize();
            if (need.GetWidth() > now.GetWidth() || need.GetHeight() > now.GetHeight())
                m_dialog.SetSize(
                    std::max(now.GetWidth(), need.GetWidth()), std::max(now.GetHeight(), need.GetHeight()));
            m_dialog.Layout();
        }
        void SetTextAtEnd(int id, const std::string& text) override
        {
            auto* ctrl = dynamic_cast<wxTextCtrl*>(Find(id));
            if (!ctrl) {
                SetText(id, text);
                return;
            }
            ctrl->ChangeValue(wxString::FromUTF8(text));
            ctrl->SetInsertionPointEnd();
            ctrl->ShowPosition(ctrl->GetLastPosition());
        }
        std::string Caption() const override { return m_dialog.GetTitle().ToStdString(wxConvUTF8); }
        void EnableControl(int id, bool enabled) override
        {
            if (wxWindow* window = Find(id))
                window->Enable(enabled);
        }
        bool IsControlEnabled(int id) const override
        {
            const wxWindow* window = Find(id);
            return window && window->IsEnabled();
        }
        void SetFocus(int id) override
        {
            if (wxWindow* window = Find(id)) {
                window->SetFocus();
                m_lastFocus = window;
            }
        }
        // The control the logic or the player focused last (a window hidden
        // and shown again focuses its first control): null when none.
        wxWindow* LastFocus() const { return m_lastFocus; }
        void NoteFocus(wxWindow* control) { m_lastFocus = control; }
        void SetTextLimit(int id, int maxLength) override
        {
            if (auto* text = dynamic_cast<wxTextCtrl*>(Find(id)))
                text->SetMaxLength(static_cast<unsigned long>(std::max(maxLength, 0)));
        }
        // Drop-down lists and list boxes alike.
        void ListClear(int id) override
        {
            m_lists[id].clear();
            if (auto* drawn = Drawn(id)) {
                drawn->SetItemCount(0);
                drawn->Refresh();
            }
            if (auto* list = Items(id))
                list->Clear();
        }
        int ListAdd(int id, const std::string& text) override
        {
            if (auto* drawn = Drawn(id)) {
                auto& entries = m_lists[id];
                entries.push_back(text);
                drawn->SetItemCount(entries.size());
                drawn->Refresh();
                return int(entries.size()) - 1;
            }
            auto* list = Items(id);
            if (!list)
                return -1;
            auto& entries = m_lists[id];
            entries.push_back(text);
            if (text.find('\t') == std::string::npos && !m_tabbed.count(id)) {
                list->Append(FittedLine(*list, text));
            } else {
                // Columns: every entry again at the new widths.
                ShowColumns(id, *list);
                const int selection = list->GetSelection();
                wxArrayString shown;
                for (const std::string& line : AlignedColumns(entries))
                    shown.Add(FittedLine(*list, line));
                list->Set(shown);
                if (selection != wxNOT_FOUND)
                    list->SetSelection(selection);
            }
            return int(entries.size()) - 1;
        }
        int ListCount(int id) const override
        {
            const auto it = m_lists.find(id);
            return it == m_lists.end() ? 0 : int(it->second.size());
        }
        std::string ListText(int id, int index) const override
        {
            const auto it = m_lists.find(id);
            if (it == m_lists.end() || index < 0 || index >= int(it->second.size()))
                return {};
            return it->second[std::size_t(index)];
        }
        void ListSetText(int id, int index, const std::string& text) override
        {
            const auto it = m_lists.find(id);
            if (it == m_lists.end() || index < 0 || index >= int(it->second.size()))
                return;
            auto& entries = it->second;
            entries[std::size_t(index)] = text;
            if (auto* drawn = Drawn(id)) {
                drawn->RefreshRow(std::size_t(index));
                return;
            }
            auto* list = Items(id);
            if (!list)
                return;
            if (text.find('\t') == std::string::npos && !m_tabbed.count(id)) {
                list->SetString(unsigned(index), FittedLine(*list, text));
                return;
            }
            // Columns: the widths may change with the one entry, so each
            // line whose shown text changes is set again where it stands.
            ShowColumns(id, *list);
            const std::vector<std::string> lines = AlignedColumns(entries);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const wxString shown = FittedLine(*list, lines[i]);
                if (list->GetString(unsigned(i)) != shown)
                    list->SetString(unsigned(i), shown);
            }
        }
        int GetListSelection(int id) const override
        {
            if (auto* drawn = Drawn(id))
                return drawn->GetSelection() == wxNOT_FOUND ? -1 : drawn->GetSelection();
            auto* list = Items(id);
            const int selection = list ? list->GetSelection() : wxNOT_FOUND;
            return selection == wxNOT_FOUND ? -1 : selection;
        }
        void SetListSelection(int id, int index) override
        {
            if (auto* drawn = Drawn(id)) {
                drawn->SetSelection(index >= 0 && index < int(drawn->GetItemCount()) ? index : wxNOT_FOUND);
                drawn->Refresh();
                return;
            }
            auto* list = Items(id);
            if (!list)
                return;
            if (index < 0 || index >= int(list->GetCount())) {
                list->SetSelection(wxNOT_FOUND);
                return;
            }
            // The toolkit scrolls the entry it selects into view, and after
            // the mouse wheel it moves the list by a pixel even when the
            // entry shows whole: the selected entry selected again where it
            // shows whole is left as it is.
            auto* box = dynamic_cast<wxListBox*>(list);
            if (box && !box->HasMultipleSelection() && box->GetSelection() == index && IsRowInView(*box, index))
                return;
            list->SetSelection(index);
        }

        void SetListPainter(int id, ui::IListItemPainter* painter) override
        {
            auto* list = dynamic_cast<wxListBox*>(Find(id));
            if (!list || !painter || Drawn(id))
                return;
            // The template's place and size, in its sizer when it has one.
            auto& entries = m_lists[id];
            auto* drawn = new OwnerDrawListBox(list->GetParent(), list->GetId(), list->GetPosition(), list->GetSize(),
                wxBORDER_SUNKEN, *painter, entries);
            drawn->SetMinSize(list->GetMinSize().IsFullySpecified() ? list->GetMinSize() : list->GetSize());
            if (wxSizer* sizer = list->GetContainingSizer())
                sizer->Replace(list, drawn);
            drawn->MoveAfterInTabOrder(list);
            WatchDoubleClicks(*drawn);
            list->Destroy();
            drawn->SetItemCount(entries.size());
            m_drawn[id] = drawn;
            m_dialog.Layout();
        }
        void RedrawList(int id) override
        {
            if (auto* drawn = Drawn(id))
                drawn->Refresh(true);
        }
        // ---- tree views: a hidden toolkit root stands for our top (the
        // template's style has wxTR_HIDE_ROOT) ----
        void TreeSetImages(int id, const gfx::Surface& strip, int imageWidth, gfx::Pixel mask) override
        {
            auto* tree = Tree(id);
            if (!tree || imageWidth <= 0 || strip.Width() < imageWidth)
                return;
            const int count = strip.Width() / imageWidth;
            auto images = std::make_unique<wxImageList>(imageWidth, strip.Height(), true, count);
            for (int i = 0; i < count; ++i) {
                wxImage image(imageWidth, strip.Height());
                for (int y = 0; y < strip.Height(); ++y)
                    for (int x = 0; x < imageWidth; ++x) {
                        const gfx::Pixel p = strip.GetPixel(i * imageWidth + x, y);
                        image.SetRGB(x, y, static_cast<unsigned char>(gfx::RedOf(p)),
                            static_cast<unsigned char>(gfx::GreenOf(p)), static_cast<unsigned char>(gfx::BlueOf(p)));
                    }
                images->Add(wxBitmap(image),
                    wxColour(static_cast<unsigned char>(gfx::RedOf(mask)),
                        static_cast<unsigned char>(gfx::GreenOf(mask)), static_cast<unsigned char>(gfx::BlueOf(mask))));
            }
            tree->AssignImageList(images.release());
        }
        int TreeAppend(
            int id, int parent, const std::string& text, int image, int selectedImage, std::intptr_t data) override
        {
            auto* tree = Tree(id);
            if (!tree)
                return 0;
            TreeItems& items = m_trees[id];
            wxTreeItemId under;
            if (parent == 0) {
                if (!tree->GetRootItem().IsOk())
                    tree->AddRoot(wxEmptyString);
                under = tree->GetRootItem();
            } else {
                const auto it = items.byHandle.find(parent);
                if (it == items.byHandle.end())
                    return 0;
                under = it->second;
            }
            const wxTreeItemId added = tree->AppendItem(under, wxString::FromUTF8(text), image, selectedImage);
            const int handle = items.next++;
            items.byHandle[handle] = added;
            items.byItem[added.GetID()] = handle;
            items.data[handle] = data;
            return handle;
        }
        void TreeSetImage(int id, int item, int image, int selectedImage) override
        {
            if (const wxTreeItemId found = TreeItemOf(id, item); found.IsOk()) {
                Tree(id)->SetItemImage(found, image, wxTreeItemIcon_Normal);
                Tree(id)->SetItemImage(found, selectedImage, wxTreeItemIcon_Selected);
            }
        }
        void TreeSetData(int id, int item, std::intptr_t data) override
        {
            if (TreeItemOf(id, item).IsOk())
                m_trees[id].data[item] = data;
        }
        std::intptr_t TreeData(int id, int item) const override
        {
            const auto tree = m_trees.find(id);
            if (tree == m_trees.end())
                return 0;
            const auto it = tree->second.data.find(item);
            return it == tree->second.data.end() ? 0 : it->second;
        }
        void TreeDelete(int id, int item) override
        {
            auto* tree = Tree(id);
            if (!tree)
                return;
            m_quietTree = true;
            if (item == 0) {
                tree->DeleteAllItems();
                m_trees[id] = {};
            } else if (const wxTreeItemId found = TreeItemOf(id, item); found.IsOk()) {
                Forget(id, found);
                tree->Delete(found);
            }
            m_quietTree = false;
        }
        void TreeExpand(int id, int item) override
        {
            if (const wxTreeItemId found = TreeItemOf(id, item); found.IsOk())
                Tree(id)->Expand(found);
        }
        int TreeSelection(int id) const override
        {
            auto* tree = Tree(id);
            const auto items = m_trees.find(id);
            if (!tree || items == m_trees.end())
                return 0;
            const wxTreeItemId selected = tree->GetSelection();
            if (!selected.IsOk())
                return 0;
            const auto it = items->second.byItem.find(selected.GetID());
            return it == items->second.byItem.end() ? 0 : it->second;
        }
        void TreeSelect(int id, int item) override
        {
            auto* tree = Tree(id);
            if (!tree)
                return;
            m_quietTree = true;
            if (const wxTreeItemId found = TreeItemOf(id, item); found.IsOk())
                tree->SelectItem(found);
            else
                tree->UnselectAll();
            m_quietTree = false;
        }
        // A selection the logic made itself, or items going: no notice.
        bool IsTreeQuiet() const { return m_quietTree; }

        void ShowSurface(int id, const gfx::Surface& picture) override
        {
            const auto it = m_areas.find(id);
            if (it == m_areas.end())
                return;
            it->second.front = picture;
            it->second.window->Refresh(false);
            it->second.window->Update();
        }

        void StartTimer(int id, int ms) override
        {
            auto timer = std::make_unique<DialogTimer>([this, id] {
                if (m_logic.IsRunning())
                    m_logic.OnTimer(id);
            });
            timer->Start(ms);
            m_timers[id] = std::move(timer);
        }
        void StopTimer(int id) override { m_timers.erase(id); }

        void SetClientSize(Size size) override
        {
            m_dialog.SetClientSize(size.width, size.height);
            FitTitle(m_dialog);
            for (auto& [id, area] : m_areas)
                area.window->SetSize(0, 0, size.width, size.height);
        }
        void Centre(bool onParent) override
        {
            MovedByProgram();
            CentreOver(m_dialog, OwnerArea(onParent ? m_dialog.GetParent() : nullptr));
        }
        void CentreOnParentAt(int xNumerator, int xDenominator, int yNumerator, int yDenominator) override
        {
            MovedByProgram();
            const wxRect outer = OwnerArea(m_dialog.GetParent());
            const Point at = Rect::FromPointSize({ outer.x, outer.y }, { outer.width, outer.height })
                                 .AtFraction(xNumerator, xDenominator, yNumerator, yDenominator);
            const wxSize size = m_dialog.GetSize();
            m_dialog.Move(at.x - size.GetWidth() / 2, at.y - size.GetHeight() / 2);
        }
        void MoveTo(Point screen) override
        {
            MovedByProgram();
            const wxPoint offset = ClientOffset();
            m_dialog.Move(screen.x - offset.x, screen.y - offset.y);
        }
        void MoveBy(int dx, int dy) override
        {
            MovedByProgram();
            const wxPoint at = m_dialog.GetPosition();
            m_dialog.Move(at.x + dx, at.y + dy);
        }
        // Told when the logic places the dialog again once it is shown.
        void SetOnMovedByProgram(std::function<void()> moved) { m_onMoved = std::move(moved); }
        void CoverScreen() override
        {
            MovedByProgram();
            const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
            m_dialog.SetSize(screen);
            const wxSize client = m_dialog.GetClientSize();
            for (auto& [id, area] : m_areas)
                area.window->SetSize(0, 0, client.GetWidth(), client.GetHeight());
        }
        Rect ScreenRect() const override
        {
            const wxPoint at = m_dialog.GetScreenPosition() + ClientOffset();
            const wxSize size = m_dialog.GetClientSize();
            return Rect::FromPointSize({ at.x, at.y }, { size.GetWidth(), size.GetHeight() });
        }
        void EndRequested() override
        {
            if (m_dialog.IsModal())
                m_dialog.EndModal(ToolkitId(m_logic.EndCode()));
            else if (m_hideOnEnd)
                m_dialog.Hide();
        }
        // A tool dialog's end hides it; it stays made.
        void HideOnEnd() { m_hideOnEnd = true; }

    private:
        void WatchListClicks(wxWindow& parent)
        {
            for (wxWindow* child : parent.GetChildren()) {
                if (dynamic_cast<wxListBox*>(child) || dynamic_cast<wxVListBox*>(child))
                    WatchDoubleClicks(*child);
                WatchListClicks(*child);
            }
        }
        void WatchDoubleClicks(wxWindow& list)
        {
            const auto down = [leftDown = m_leftDown, id = OurId(list.GetId())](wxMouseEvent& event) {
                event.Skip();
                *leftDown = id;
            };
            list.Bind(wxEVT_LEFT_DOWN, down);
            list.Bind(wxEVT_LEFT_DCLICK, down);
            list.Bind(wxEVT_LEFT_UP, [leftDown = m_leftDown](wxMouseEvent& event) {
                event.Skip();
                *leftDown = 0;
            });
        }
        // Shared with the lists' handlers, which the toolkit may run after
        // these controls are gone.
        std::shared_ptr<int> m_leftDown = std::make_shared<int>(0);
        void MovedByProgram()
        {
            if (m_onMoved && m_dialog.IsShown())
                m_onMoved();
        }
        std::function<void()> m_onMoved;
        wxWeakRef<wxWindow> m_lastFocus;
        bool m_hideOnEnd = false;
        // The client area's place in the window; the toolkit knows it only
        // once the window is on the screen, which may come after Show()
        // (and a painted dialog has no decoration).
        wxPoint ClientOffset() const
        {
            if (!IsOnScreen(m_dialog))
                return m_dialog.GetClientAreaOrigin();
            return m_dialog.ClientToScreen(wxPoint(0, 0)) - m_dialog.GetScreenPosition();
        }
        struct Area {
            wxWindow* window;
            gfx::Surface front;
        };
        struct TreeItems {
            int next = 1;
            std::map<int, wxTreeItemId> byHandle;
            std::map<void*, int> byItem;
            std::map<int, std::intptr_t> data;
        };
        wxTreeCtrl* Tree(int id) const { return dynamic_cast<wxTreeCtrl*>(Find(id)); }
        wxTreeItemId TreeItemOf(int id, int item) const
        {
            const auto tree = m_trees.find(id);
            if (tree == m_trees.end())
                return {};
            const auto it = tree->second.byHandle.find(item);
            return it == tree->second.byHandle.end() ? wxTreeItemId() : it->second;
        }
        // Drops the handles of an item and its children before it goes.
        void Forget(int id, const wxTreeItemId& item)
        {
            wxTreeCtrl* tree = Tree(id);
            TreeItems& items = m_trees[id];
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie))
                Forget(id, child);
            const auto it = items.byItem.find(item.GetID());
            if (it != items.byItem.end()) {
                items.byHandle.erase(it->second);
                items.data.erase(it->second);
                items.byItem.erase(it);
            }
        }
        wxWindow* Find(int id) const { return m_dialog.FindWindow(ToolkitId(id)); }
        wxControlWithItems* Items(int id) const { return dynamic_cast<wxControlWithItems*>(Find(id)); }
        // A list that shows columns from now on: in a fixed-width font.
        void ShowColumns(int id, wxControlWithItems& list)
        {
            if (m_tabbed.insert(id).second)
                list.SetFont(wxFont(
                    list.GetFont().GetPointSize(), wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        }
        OwnerDrawListBox* Drawn(int id) const
        {
            const auto it = m_drawn.find(id);
            return it == m_drawn.end() ? nullptr : it->second;
        }
        std::map<int, OwnerDrawListBox*> m_drawn; // children of the dialog, which deletes them
        wxDialog& m_dialog;
        ui::Dialog& m_logic;
        std::set<int> m_readOnly;
        std::map<int, std::vector<std::string>> m_lists;
        std::set<int> m_tabbed;
        std::map<int, Area> m_areas;
        std::map<int, std::unique_ptr<DialogTimer>> m_timers;
        std::map<int, TreeItems> m_trees;
        bool m_quietTree = false;
    };

    // A key a dialog leaves to the frame (its accelerators and commands, as
    // if the frame had the keyboard); false when there is no other frame.
    bool ForwardKeyToFrame(wxDialog& dialog, wxKeyEvent& event)
    {
        wxWindow* frame = TopWindow();
        if (!frame || frame == &dialog)
            return false;
        wxKeyEvent copy(event);
        copy.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(copy);
        return true;
    }

    bool IsEnter(const wxKeyEvent& event)
    {
        return event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
    }

    // Enter as the template says, whatever has the keyboard: left to the
    // toolkit, Enter ticks a focused check box of a dialog without a default
    // button, and a list takes it as a double-click on its entry. The button
    // the template presses (0 for none); nothing when the key is the focused
    // control's own or the template is not ours.
    std::optional<int> EnterButton(wxDialog& dialog, const ui::DialogTemplate* dialogTemplate)
    {
        if (!dialogTemplate)
            return std::nullopt;
        int focused = 0;
        for (wxWindow* window = wxWindow::FindFocus(); window && window != &dialog; window = window->GetParent())
            if (dialogTemplate->controls.count(OurId(window->GetId()))) {
                focused = OurId(window->GetId());
                break;
            }
        return dialogTemplate->EnterPresses(focused);
    }

    // A click on the button, as the user's would be; none on a disabled or
    // hidden one.
    void PressButton(wxDialog& dialog, int id)
    {
        wxWindow* button = dialog.FindWindow(ToolkitId(id));
        if (!button || !button->IsEnabled() || !button->IsShown())
            return;
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    // A list's double-click that the mouse did not make: the toolkit's, for
    // Enter or Space on the list's entry. Enter presses the dialog's button
    // as it does elsewhere; Space (still held) opens nothing.
    void KeyOnListEntry(wxDialog& dialog, const ui::DialogTemplate* dialogTemplate, const std::set<int>& keysDown)
    {
        if (keysDown.count(kKeySpace))
            return;
        if (const auto pressed = EnterButton(dialog, dialogTemplate); pressed && *pressed != 0)
            PressButton(dialog, *pressed);
    }

} // namespace

int TitleBarWidth(const wxFont& font, const wxString& title)
{
    // Window managers draw the title in a bold face of about the dialog's
    // size, with the window's icon before it and its three buttons after.
    wxFont bold = font;
    bold.MakeBold();
    wxScreenDC dc;
    dc.SetFont(bold);
    const wxSize text = dc.GetTextExtent(title);
    return text.GetWidth() + 6 * text.GetHeight();
}

int TitleBarWidth(const std::string& title)
{
    return TitleBarWidth(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), wxString::FromUTF8(title));
}

int WxMessageBoxes::Show(const std::string& text, const std::string& caption, int type, bool owned)
{
    // The buttons left to right as the desktop's own boxes have them: No and
    // Cancel before Yes or OK, which is the default.
    std::vector<int> buttons;
    switch (type & 0xF) {
    case ui::kBoxOkCancel:
        buttons = { wxID_CANCEL, wxID_OK };
        break;
    case ui::kBoxYesNoCancel:
        buttons = { wxID_NO, wxID_CANCEL, wxID_YES };
        break;
    case ui::kBoxYesNo:
        buttons = { wxID_NO, wxID_YES };
        break;
    default:
        buttons = { wxID_OK };
        break;
    }
    // A dialog of our own rather than the toolkit's box, which takes the width
    // of its text and buttons only (the window manager then cuts a longer
    // title) and stands wherever the window manager puts it.
    wxWindow* owner = owned ? TopWindow() : nullptr;
    // Noted before the box's button takes the focus; given back once the
    // box is gone (the map's accelerators are seen by the window that has
    // the focus, the chat's line by its edit).
    FocusReturn keyboard(owner);
    PlacedDialog box(owner, wxString::FromUTF8(caption), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    box.SetBeforeEnd([&keyboard, &box] { keyboard.BeforeBoxGoes(&box); });
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* message = new wxStaticText(
        &box, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    message->Wrap(box.FromDIP(420));
    column->Add(message, 1, wxALL | wxALIGN_CENTRE_HORIZONTAL, box.FromDIP(18));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const int id : buttons) {
        auto* button = new wxButton(&box, id);
        button->Bind(wxEVT_BUTTON, [&box, id](wxCommandEvent&) { box.EndModal(id); });
        row->Add(button, 1, wxLEFT | wxRIGHT, box.FromDIP(3));
        if (id == buttons.back()) {
            button->SetDefault();
            button->SetFocus();
        }
    }
    column->Add(row, 0, wxEXPAND | wxALL, box.FromDIP(6));
    box.SetSizerAndFit(column);
    FitTitle(box);
    PlaceCentred(box, owner);
    int answer = wxID_CANCEL;
    {
        const OwnerFollow follow(box);
        // Typed in another window: not its own.
        box.Bind(wxEVT_CHAR_HOOK, [&box](wxKeyEvent& event) {
            if (!KeepEarlyKey(event, &box))
                event.Skip();
        });
        answer = box.ShowModal();
    }
    switch (answer) {
    case wxID_YES:
        return ui::kAnswerYes;
    case wxID_NO:
        return ui::kAnswerNo;
    case wxID_OK:
        return ui::kAnswerOk;
    default:
        return ui::kAnswerCancel;
    }
}

std::optional<std::string> WxFileDialogs::Run(const ui::FileDialogRequest& request)
{
    long style = request.save ? wxFD_SAVE : wxFD_OPEN;
    if (request.mustExist && !request.save)
        style |= wxFD_FILE_MUST_EXIST;
    if (request.overwritePrompt && request.save)
        style |= wxFD_OVERWRITE_PROMPT;
    const wxString folder = wxString::FromUTF8(std::filesystem::absolute(request.folder).string());
    const std::string title = !request.title.empty() ? request.title : request.save ? "Save File" : "Open File";
    const FocusReturn keyboard;
    wxFileDialog dialog(TopWindow(), wxString::FromUTF8(title), folder, wxString::FromUTF8(request.fileName),
        wxString::FromUTF8(ui::ToToolkitFilter(request.filter)), style);
    dialog.CentreOnParent();
    const ChooserEndHold hold(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return ui::WithDefaultExtension(dialog.GetPath().ToStdString(wxConvUTF8), request.defaultExtension);
}

XrcDialogHost::~XrcDialogHost()
{
    while (!m_modeless.empty())
        CloseModeless(*const_cast<ui::Dialog*>(m_modeless.begin()->first));
}

bool XrcDialogHost::LoadTemplate(const std::string& name)
{
    wxXmlResource* resources = wxXmlResource::Get();
    if (m_loaded.empty())
        resources->InitAllHandlers();
    const std::string file = (m_folder / (name + ".xrc")).string();
    if (!m_loaded.count(file)) {
        if (!resources->Load(wxString::FromUTF8(file)))
            return false;
        m_loaded.insert(file);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (auto parsed = ui::DialogTemplate::Parse(text.str(), error))
            m_templates[file] = std::move(*parsed);
    }
    return true;
}

const ui::DialogTemplate* XrcDialogHost::TemplateOf(const std::string& name) const
{
    const auto it = m_templates.find((m_folder / (name + ".xrc")).string());
    return it == m_templates.end() ? nullptr : &it->second;
}

wxDialog* XrcDialogHost::MakeModelessDialog(const ui::Dialog& logic)
{
    if (!LoadTemplate(logic.Template()))
        return nullptr;
    auto* dialog = new PlacedDialog;
    if (!wxXmlResource::Get()->LoadDialog(dialog, TopWindow(), wxString::FromUTF8(logic.Template()))) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

bool XrcDialogHost::ShowModeless(ui::Dialog& logic)
{
    if (m_modeless.count(&logic))
        return true;
    auto* dialog = MakeModelessDialog(logic);
    if (!dialog)
        return false;
    Modeless& shown = m_modeless[&logic];
    shown.dialog = dialog;
    auto controls = std::make_unique<WxControls>(*dialog, logic);
    WxControls& placed = *controls;
    shown.controls = std::move(controls);
    logic.Bind(shown.controls.get());
    logic.ResetEnd();
    FitTitle(*dialog);
    logic.OnInitDialog();
    placed.SetOnMovedByProgram(PlaceCentred(*dialog, dialog->GetParent()));
    dialog->Show();
    dialog->Raise();
    // The program works without returning to the loop while the box
    // stands: it must be drawn now.
    DispatchPendingEvents(20);
    dialog->Update();
    return true;
}

void XrcDialogHost::CloseModeless(ui::Dialog& logic)
{
    const auto it = m_modeless.find(&logic);
    if (it == m_modeless.end())
        return;
    logic.OnDestroy();
    logic.Bind(nullptr);
    if (it->second.tool) {
        // The window goes later: its handlers find no logic meanwhile.
        it->second.tool->logic = nullptr;
        it->second.dialog->Hide();
    }
    it->second.dialog->Destroy();
    m_modeless.erase(it);
}

bool XrcDialogHost::CreateToolDialog(ui::Dialog& logic)
{
    if (m_modeless.count(&logic))
        return true;
    auto* dialog = MakeModelessDialog(logic);
    if (!dialog)
        return false;
    Modeless& made = m_modeless[&logic];
    made.dialog = dialog;
    made.tool = std::make_shared<Modeless::Link>();
    made.tool->logic = &logic;
    auto controls = std::make_unique<WxControls>(*dialog, logic);
    controls->HideOnEnd();
    made.tool->treeQuiet = [shown = controls.get()] { return shown->IsTreeQuiet(); };
    made.tool->mouseOnList = [shown = controls.get()](int id) { return shown->IsMouseOnList(id); };
    made.tool->focused = [shown = controls.get()](wxWindow* control) { shown->NoteFocus(control); };
    made.controls = std::move(controls);
    BindToolDialog(*dialog, made.tool, TemplateOf(logic.Template()));
    // Centred unless its logic places it.
    FitTitle(*dialog);
    CentreOver(*dialog, OwnerArea(dialog->GetParent()));
    logic.Bind(made.controls.get());
    logic.ResetEnd();
    logic.OnInitDialog();
    return true;
}

void XrcDialogHost::BindToolDialog(
    wxDialog& dialog, const std::shared_ptr<Modeless::Link>& link, const ui::DialogTemplate* dialogTemplate)
{
    dialog.Bind(wxEVT_BUTTON, [this, link](wxCommandEvent& event) {
        ui::Dialog* logic = link->logic;
        if (!logic || !logic->IsRunning())
            return;
        const int id = OurId(event.GetId());
        if (id == ui::kEndOk)
            logic->OnOk();
        else if (id == ui::kEndCancel)
            logic->OnCancel();
        else if (!logic->OnCommand(id) && id == ui::kEndHelp && logic->Controls())
            m_help.ShowKeyword("vl", logic->Controls()->Caption());
    });
    dialog.Bind(wxEVT_LISTBOX, [link](wxCommandEvent& event) {
        if (link->logic && link->logic->IsRunning() && event.GetSelection() != wxNOT_FOUND)
            link->logic->OnListNotice(OurId(event.GetId()), ui::ListNotice::SelectionChanged);
    });
    // The window may outlive the host: its own copy of the template.
    std::shared_ptr<const ui::DialogTemplate> layout
        = dialogTemplate ? std::make_shared<const ui::DialogTemplate>(*dialogTemplate) : nullptr;
    dialog.Bind(wxEVT_LISTBOX_DCLICK, [link, layout, &dialog](wxCommandEvent& event) {
        if (!link->logic || !link->logic->IsRunning())
            return;
        const int id = OurId(event.GetId());
        if (link->mouseOnList && link->mouseOnList(id))
            link->logic->OnListNotice(id, ui::ListNotice::DoubleClick);
        else
            KeyOnListEntry(dialog, layout.get(), link->keysDown);
    });
    dialog.Bind(wxEVT_CHECKBOX, [link](wxCommandEvent& event) {
        if (link->logic && link->logic->IsRunning())
            link->logic->OnCommand(OurId(event.GetId()));
    });
    dialog.Bind(wxEVT_TREE_SEL_CHANGED, [link](wxTreeEvent& event) {
        if (link->logic && link->logic->IsRunning() && !(link->treeQuiet && link->treeQuiet()))
            link->logic->OnListNotice(OurId(event.GetId()), ui::ListNotice::SelectionChanged);
    });
    // A tree taking the focus makes its selection the logic's again (a
    // click into another tree that keeps its selected item changes none).
    dialog.Bind(wxEVT_CHILD_FOCUS, [link](wxChildFocusEvent& event) {
        event.Skip();
        if (link->logic && link->focused)
            link->focused(event.GetWindow());
        auto* tree = dynamic_cast<wxTreeCtrl*>(event.GetWindow());
        if (tree && link->logic && link->logic->IsRunning())
            link->logic->OnListNotice(OurId(tree->GetId()), ui::ListNotice::SelectionChanged);
    });
    // The close box ends it as Cancel does; the window stays made.
    dialog.Bind(wxEVT_CLOSE_WINDOW, [link, &dialog](wxCloseEvent& event) {
        if (!event.CanVeto() || !link->logic) {
            event.Skip();
            return;
        }
        event.Veto();
        ui::Dialog& logic = *link->logic;
        if (logic.IsRunning()) {
            logic.OnCancel();
            if (logic.EndCode() == 0)
                logic.EndDialog(ui::kEndCancel);
        }
        dialog.Hide();
    });
    // The list keeps its own moving keys and Esc cancels; every other key
    // is the frame's (its accelerators and commands work while the
    // dialog has the focus).
    const auto toFrame = [&dialog](wxKeyEvent& event) { return ForwardKeyToFrame(dialog, event); };
    dialog.Bind(wxEVT_CHAR_HOOK, [link, toFrame, layout, &dialog](wxKeyEvent& event) {
        const KeyEvent key = KeyOfWxEvent(event, link->keysDown);
        KeyReachedWindow(&dialog);
        // An edit line keeps its typing; Enter in it is OK, which a tool
        // dialog's logic may take without ending.
        auto* edit = dynamic_cast<wxTextCtrl*>(KeyTarget(&dialog));
        if (edit && edit->IsEditable() && key.key != kKeyEscape) {
            if (!edit->IsMultiLine() && (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)) {
                if (link->logic && link->logic->IsRunning())
                    link->logic->OnOk();
                return;
            }
            event.Skip();
            return;
        }
        switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_DOWN:
        case WXK_HOME:
        case WXK_END:
        case WXK_PAGEUP:
        case WXK_PAGEDOWN:
        case WXK_TAB:
            event.Skip();
            return;
        default:
            break;
        }
        if (!link->logic) {
            event.Skip();
            return;
        }
        if (key.key == kKeyEscape) {
            if (link->logic->IsRunning())
                link->logic->OnCancel();
            return;
        }
        if (IsEnter(event) && link->logic->IsRunning()) {
            if (const auto pressed = EnterButton(dialog, layout.get()); pressed && *pressed != 0) {
                PressButton(dialog, *pressed);
                return;
            }
        }
        if (!toFrame(event))
            event.Skip();
    });
    dialog.Bind(wxEVT_KEY_UP, [link, toFrame](wxKeyEvent& event) {
        KeyOfWxEvent(event, link->keysDown);
        if (!link->logic || !toFrame(event))
            event.Skip();
    });
}

void XrcDialogHost::ShowToolDialog(ui::Dialog& logic, bool show)
{
    const auto it = m_modeless.find(&logic);
    if (it == m_modeless.end() || !it->second.tool)
        return;
    wxDialog* dialog = it->second.dialog;
    if (!show) {
        dialog->Hide();
        return;
    }
    logic.ResetEnd();
    if (!dialog->IsShown())
        dialog->Show();
    dialog->Raise();
}

bool XrcDialogHost::IsToolDialogShown(const ui::Dialog& logic) const
{
    const auto it = m_modeless.find(&logic);
    return it != m_modeless.end() && it->second.tool && it->second.dialog->IsShown();
}

void XrcDialogHost::GiveToolDialogKeyboard(ui::Dialog& logic)
{
    const auto it = m_modeless.find(&logic);
    if (it == m_modeless.end() || !it->second.tool || !it->second.dialog->IsShown())
        return;
    wxWindow* control = static_cast<WxControls*>(it->second.controls.get())->LastFocus();
    GiveKeyboardTo(control && control->IsShownOnScreen() ? control : it->second.dialog);
}

int XrcDialogHost::RunModal(ui::Dialog& logic)
{
    wxXmlResource* resources = wxXmlResource::Get();
    if (!LoadTemplate(logic.Template()))
        return -1;
    // Noted before the dialog's controls take the focus.
    FocusReturn keyboard;
    PlacedDialog dialog;
    dialog.SetBeforeEnd([&keyboard, &dialog] { keyboard.BeforeBoxGoes(&dialog); });
    if (!resources->LoadDialog(&dialog, TopWindow(), wxString::FromUTF8(logic.Template())))
        return -1;
    WxControls controls(dialog, logic);
    logic.Bind(&controls);
    logic.ResetEnd();
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        // Once ended, no second press: the toolkit presses the default
        // button itself after Enter on a list, which pressed it already.
        if (!logic.IsRunning())
            return;
        const int id = OurId(event.GetId());
        if (id == ui::kEndOk)
            logic.OnOk();
        else if (id == ui::kEndCancel)
            logic.OnCancel();
        else if (!logic.OnCommand(id) && id == ui::kEndHelp)
            m_help.ShowKeyword("vl", controls.Caption());
    });
    const auto toggled = [&](wxCommandEvent& event) {
        const int id = OurId(event.GetId());
        if (controls.IsReadOnly(id))
            controls.SetChecked(id, !controls.IsChecked(id));
        logic.OnCommand(id);
    };
    dialog.Bind(wxEVT_CHECKBOX, toggled);
    dialog.Bind(wxEVT_RADIOBUTTON, toggled);
    dialog.Bind(wxEVT_CHOICE, [&](wxCommandEvent& event) {
        if (event.GetSelection() != wxNOT_FOUND)
            logic.OnListNotice(OurId(event.GetId()), ui::ListNotice::SelectionChanged);
    });
    dialog.Bind(wxEVT_LISTBOX, [&](wxCommandEvent& event) {
        if (event.GetSelection() != wxNOT_FOUND)
            logic.OnListNotice(OurId(event.GetId()), ui::ListNotice::SelectionChanged);
    });
    // A stepper is a spin button held at its middle: each arrow is a line
    // code for the logic, vetoed so the button never reaches an end. The
    // right arrow of a horizontal one and the lower arrow of a vertical one
    // are LineDown (wx calls the upper arrow "up").
    const auto isVertical = [](const wxSpinEvent& event) {
        const auto* button = dynamic_cast<const wxSpinButton*>(event.GetEventObject());
        return button && button->IsVertical();
    };
    dialog.Bind(wxEVT_SPIN_UP, [&, isVertical](wxSpinEvent& event) {
        event.Veto();
        logic.OnStepper(OurId(event.GetId()), isVertical(event) ? ScrollCode::LineUp : ScrollCode::LineDown);
    });
    dialog.Bind(wxEVT_SPIN_DOWN, [&, isVertical](wxSpinEvent& event) {
        event.Veto();
        logic.OnStepper(OurId(event.GetId()), isVertical(event) ? ScrollCode::LineDown : ScrollCode::LineUp);
    });
    dialog.Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent& event) {
        if (!controls.IsTreeQuiet() && logic.IsRunning())
            logic.OnListNotice(OurId(event.GetId()), ui::ListNotice::SelectionChanged);
    });
    std::set<int> keysDown;
    const ui::DialogTemplate* layout = TemplateOf(logic.Template());
    dialog.Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent& event) {
        const int id = OurId(event.GetId());
        if (controls.IsMouseOnList(id))
            logic.OnListNotice(id, ui::ListNotice::DoubleClick);
        else if (logic.IsRunning())
            KeyOnListEntry(dialog, layout, keysDown);
    });
    dialog.Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
        // Typed in another window: not its own.
        if (KeepEarlyKey(event, &dialog))
            return;
        const KeyEvent key = KeyOfWxEvent(event, keysDown);
        if (logic.IsRunning() && logic.OnSurfaceKey(key))
            return;
        // A painted dialog has no Cancel button for the toolkit to press.
        if (key.key == kKeyEscape && !dialog.FindWindow(wxID_CANCEL)) {
            logic.OnCancel();
            return;
        }
        // Enter presses the template's button, or nothing.
        if (IsEnter(event) && logic.IsRunning()) {
            if (const auto pressed = EnterButton(dialog, layout)) {
                if (*pressed != 0)
                    PressButton(dialog, *pressed);
                return;
            }
        }
        // Beside the frame, every other key is the frame's, as if it had the
        // keyboard (the frame holds what may not run yet).
        if (logic.RunBeside() && ForwardKeyToFrame(dialog, event))
            return;
        event.Skip();
    });
    dialog.Bind(wxEVT_KEY_UP, [&](wxKeyEvent& event) {
        KeyOfWxEvent(event, keysDown);
        if (!logic.RunBeside() || !ForwardKeyToFrame(dialog, event))
            event.Skip();
    });
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent&) {
        logic.OnCancel();
        if (logic.EndCode() == 0)
            logic.EndDialog(ui::kEndCancel);
    });
    dialog.SetEscapeId(wxID_CANCEL);
    // Centred first: the logic may size and place it otherwise.
    FitTitle(dialog);
    CentreOver(dialog, OwnerArea(dialog.GetParent()));
    logic.OnInitDialog();
    {
        const OwnerFollow follow(dialog, static_cast<bool>(logic.RunBeside()));
        controls.SetOnMovedByProgram(HoldPlace(dialog, follow.KeptPlace(dialog)));
        // One that closes by itself takes the keyboard only from the frame:
        // typed in another window of ours (the help book, an open menu, the
        // chat), keys stay there, Esc too, and the keyboard is left there as
        // it goes. (A modal one hands them back to that window as it goes.)
        const bool takes
            = !logic.TakesKeyboardOnlyFromFrame() || (keyboard.WasIn(TopWindow()) && !WxEventPump::IsMenuOpen());
        if (!takes)
            gtk_window_set_focus_on_map(GTK_WINDOW(dialog.GetHandle()), FALSE);
        // As it goes: the keyboard given back only when it took it (or was
        // given it meanwhile, by a click), and a key typed as it goes
        // reaches that window, not the one going.
        const auto goes = [&] {
            if (!takes && !dialog.IsActive())
                keyboard.LeaveKeyboard();
            keyboard.BeforeBoxGoes(&dialog);
        };
        if (logic.EndCode() == 0 && logic.RunBeside()) {
            // The frame stays enabled: its menus open at the first click.
            dialog.Show();
            while (logic.EndCode() == 0 && dialog.IsShown()) {
                if (logic.RunBeside()()) {
                    logic.EndDialog(ui::kEndCancel);
                    break;
                }
                HandleCaughtSignal();
                DispatchUntil([&] { return logic.EndCode() != 0; }, kBesideSliceMs);
            }
            goes();
            dialog.Hide();
        } else if (logic.EndCode() == 0) {
            dialog.SetBeforeEnd(goes);
            dialog.ShowModal();
        }
    }
    controls.StopTimers();
    logic.OnDestroy();
    logic.Bind(nullptr);
    return logic.EndCode() ? logic.EndCode() : ui::kEndCancel;
}

} // namespace platform::wx
