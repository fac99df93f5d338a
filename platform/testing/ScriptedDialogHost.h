#pragma once
// Dialogs for tests: the dialog's XRC template is read into in-memory
// controls, OnInitDialog runs, then the test's script for that template
// sets values and clicks, and the dialog ends with the code the script
// leaves (Cancel when it leaves none); OnDestroy reads back. A template with
// no script, or a control id the template lacks, is recorded as a failure.
// The script also selects, double-clicks and scrolls to list entries,
// clicks and drags on a painted area, presses keys, fires the dialog's
// timers and reads the painted picture and the dialog's place on a screen of
// the host's size.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/testing/HeadlessKeyboard.h"

namespace platform::testing {

class ScriptedDialogHost final : public ui::DialogHost {
public:
    class Controls final : public ui::IDialogControls {
    public:
        struct TreeItem {
            int parent = 0;
            std::string text;
            int image = -1, selectedImage = -1;
            std::intptr_t data = 0;
            bool expanded = false;
            std::vector<int> children;
        };
        struct State {
            std::string kind;
            int group = 0;
            bool checked = false;
            bool readOnly = false;
            bool masked = false; // edit fields: typed text shown as dots
            bool enabled = true;
            int textLimit = -1; // edit fields: -1 none
            int minimum = 0, maximum = 100, ticks = 0, position = 0;
            std::string text;
            bool atEnd = false; // shown with the caret and the view at its end
            std::vector<std::string> items; // list boxes
            int selection = -1;
            // The first entry in view: moved by the user's scrolling, back
            // at the top when the list is emptied.
            int top = 0;
            ui::IListItemPainter* painter = nullptr; // owner-drawn list boxes
            int redraws = 0;
            gfx::Surface picture; // painted areas: the last one shown
            int shows = 0;
            // tree views: the items by handle, the top items, the images
            std::map<int, TreeItem> tree;
            std::vector<int> treeTop;
            int nextItem = 1;
            int images = 0;
        };

        Controls(const ui::DialogTemplate& dialogTemplate, ui::Dialog& dialog, std::vector<std::string>& failures,
            Rect screen, Rect parent, std::vector<std::string>* helpShown = nullptr);

        // The user's acts: a click on a button, check box or radio button
        // (OK and Cancel end the dialog through the logic), a slider moved.
        // A disabled control takes none of them.
        void Click(int id);
        void MoveSlider(int id, int position);
        // Text typed into an edit field over what it held, cut at its limit.
        void Type(int id, const std::string& text);
        // A stepper's arrow: LineDown the right one, LineUp the left one.
        void Step(int id, ScrollCode code);
        // A list entry selected (the logic is told) or double-clicked.
        void SelectListItem(int id, int index);
        void DoubleClickListItem(int id, int index);
        // The list scrolled by the user to show that entry first.
        void ScrollList(int id, int top);
        // A tree item selected by the user (the logic is told).
        void SelectTreeItem(int id, int item);
        // A tree's items under `parent` (0: the top ones), in order.
        std::vector<int> TreeChildren(int id, int parent) const;
        const TreeItem* FindTreeItem(int id, int item) const;
        // The painted area's mouse: one event, a click (down and up) or a
        // drag of the pointer from one client point by the distance to
        // another (the points after a move follow the window).
        void SurfaceMouse(int id, MouseKind kind, Point at, unsigned buttons = 0);
        void ClickSurface(int id, Point at);
        void DragSurface(int id, Point from, Point to);
        // A key down: the logic's first, then Esc cancels and Enter presses
        // the button the template says (the focused control's own Enter
        // changes nothing here).
        void Key(int key);
        // The close box: OnCancel.
        void CloseBox();
        // Runs OnTimer when the timer runs; false when it does not.
        bool FireTimer(int id);
        bool IsTimerRunning(int id) const { return m_timers.count(id) > 0; }
        int TimerMs(int id) const;
        const State* Find(int id) const;
        const gfx::Surface& Picture(int id) const;
        // An owner-drawn list as the screen shows it: its items painted one
        // under the other, kListWidth wide; the selected item has the focus.
        static constexpr int kListWidth = 240;
        gfx::Surface ListPicture(int id) const;
        bool EndWasRequested() const { return m_endRequested; }

        bool HasControl(int id) const override { return m_states.count(id) > 0; }
        bool IsChecked(int id) const override;
        void SetChecked(int id, bool checked) override;
        void SetCheckReadOnly(int id, bool readOnly) override;
        void SetSliderRange(int id, int minimum, int maximum) override;
        void SetSliderTicks(int id, int frequency) override;
        void SetSliderPos(int id, int position) override;
        int GetSliderPos(int id) const override;
        std::string GetText(int id) const override;
        void SetText(int id, const std::string& text) override;
        void SetTextAtEnd(int id, const std::string& text) override;
        std::string Caption() const override { return m_caption; }
        void EnableControl(int id, bool enabled) override;
        bool IsControlEnabled(int id) const override;
        void SetTextLimit(int id, int maxLength) override;
        void SetFocus(int id) override
        {
            if (Get(id))
                m_focus = id;
        }
        int Focus() const { return m_focus; }
        void ListClear(int id) override;
        int ListAdd(int id, const std::string& text) override;
        int ListCount(int id) const override;
        std::string ListText(int id, int index) const override;
        void ListSetText(int id, int index, const std::string& text) override;
        int GetListSelection(int id) const override;
        void SetListSelection(int id, int index) override;
        void SetListPainter(int id, ui::IListItemPainter* painter) override;
        void RedrawList(int id) override;
        void TreeSetImages(int id, const gfx::Surface& strip, int imageWidth, gfx::Pixel mask) override;
        int TreeAppend(
            int id, int parent, const std::string& text, int image, int selectedImage, std::intptr_t data) override;
        void TreeSetImage(int id, int item, int image, int selectedImage) override;
        void TreeSetData(int id, int item, std::intptr_t data) override;
        std::intptr_t TreeData(int id, int item) const override;
        void TreeDelete(int id, int item) override;
        void TreeExpand(int id, int item) override;
        int TreeSelection(int id) const override;
        void TreeSelect(int id, int item) override;
        void ShowSurface(int id, const gfx::Surface& picture) override;
        void StartTimer(int id, int ms) override { m_timers[id] = ms; }
        void StopTimer(int id) override { m_timers.erase(id); }
        void SetClientSize(Size size) override { m_rect = Rect::FromPointSize(m_rect.TopLeft(), size); }
        void Centre(bool onParent) override;
        void CentreOnParentAt(int xNumerator, int xDenominator, int yNumerator, int yDenominator) override;
        void MoveTo(Point screen) override { m_rect = Rect::FromPointSize(screen, m_rect.GetSize()); }
        void MoveBy(int dx, int dy) override { m_rect = m_rect.Offset(dx, dy); }
        void CoverScreen() override { m_rect = m_screen; }
        Rect ScreenRect() const override { return m_rect; }
        void EndRequested() override
        {
            m_endRequested = true;
            if (m_onEnd)
                m_onEnd();
        }
        // What the host does at each end besides recording it.
        void SetOnEnd(std::function<void()> onEnd) { m_onEnd = std::move(onEnd); }

    private:
        State* Get(int id) const;
        std::map<int, State> m_states;
        std::map<int, int> m_timers;
        Rect m_screen;
        Rect m_parent;
        Rect m_rect;
        bool m_endRequested = false;
        std::function<void()> m_onEnd;
        int m_focus = 0;
        std::vector<std::string>* m_helpShown;
        std::string m_caption;
        ui::DialogTemplate m_template;
        ui::Dialog& m_dialog;
        std::vector<std::string>& m_failures;
    };

    // Plays one showing of a dialog; its end code comes from the dialog's
    // EndDialog (OK/Cancel clicks), else the script's result when not 0.
    using ScriptFn = std::function<int(ui::Dialog&, Controls&)>;

    explicit ScriptedDialogHost(std::filesystem::path templateFolder = {})
        : m_folder(std::move(templateFolder))
    {
    }
    void SetTemplateFolder(std::filesystem::path folder) { m_folder = std::move(folder); }
    // Scripts are used once each, in order, per template.
    void Script(const std::string& templateName, ScriptFn script)
    {
        m_scripts[templateName].push_back(std::move(script));
    }
    // The script of every showing of a template that has no script queued.
    void ScriptEvery(const std::string& templateName, ScriptFn script) { m_every[templateName] = std::move(script); }

    int RunModal(ui::Dialog& dialog) override;
    // Modeless dialogs run OnInitDialog and stay up until closed; each
    // showing and closing is recorded.
    bool ShowModeless(ui::Dialog& dialog) override;
    void CloseModeless(ui::Dialog& dialog) override;
    bool IsModelessShown(const ui::Dialog& dialog) const { return m_modeless.count(&dialog) > 0; }
    // Tool dialogs: made hidden, shown and hidden; the test acts on them
    // through their controls (null for a dialog not made).
    bool CreateToolDialog(ui::Dialog& dialog) override;
    void ShowToolDialog(ui::Dialog& dialog, bool show) override;
    bool IsToolDialogShown(const ui::Dialog& dialog) const override;
    void GiveToolDialogKeyboard(ui::Dialog& dialog) override;
    Controls* ModelessControls(const ui::Dialog& dialog);

    // The display and the program's frame on it, for placement.
    Rect screen { 0, 0, 1280, 1024 };
    Rect parent { 0, 0, 1280, 1024 };
    std::vector<std::string> shown; // templates, in order
    std::vector<std::string> modelessShown;
    std::vector<std::string> modelessClosed;
    // The tool dialogs the program gave the keyboard, in order.
    std::vector<std::string> keyboardGiven;
    std::vector<std::string> helpShown; // the captions whose help the Help buttons asked for
    std::vector<std::string> failures;
    // Taken by a modal dialog while it runs and by a modeless one as it
    // shows (by its template's name); none when null.
    HeadlessKeyboard* keyboard = nullptr;

private:
    std::filesystem::path m_folder;
    std::map<std::string, std::deque<ScriptFn>> m_scripts;
    struct Modeless {
        ui::DialogTemplate dialogTemplate;
        std::unique_ptr<Controls> controls;
        bool tool = false;
        bool visible = false;
    };
    std::optional<ui::DialogTemplate> LoadTemplate(const std::string& name);
    std::map<const ui::Dialog*, Modeless> m_modeless;
    std::map<std::string, ScriptFn> m_every;
};

} // namespace platform::testing
