#pragma once
// A modal dialog's logic on a template ("<Template>.xrc", control names are
// numeric ids). The host shows it (wx) or plays a script (tests); the logic
// reaches its controls by id through the host. End codes: 1 OK, 2 Cancel,
// 9 Help, or the code given to EndDialog.
//
// A painted dialog is one SurfaceArea ("wxPanel" in its template) covering
// its client area: the logic paints into a surface of its own and shows it,
// draws and hit-tests its own buttons, and sees the area's mouse and the
// dialog's keys before the dialog does (Esc, which runs OnCancel).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/Size.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Events.h"

namespace platform::ui {

enum DialogEnd : int { kEndOk = 1, kEndCancel = 2, kEndHelp = 9 };

enum class ListNotice { SelectionChanged, DoubleClick };

// The items of an owner-drawn list box: the logic paints each one into a
// surface of the item's size (the list's width by ItemHeight), the whole of
// it, selection and focus marks included.
struct ListItemState {
    bool selected = false;
    bool focused = false;
};
class IListItemPainter {
public:
    virtual ~IListItemPainter() = default;
    virtual int ItemHeight() const = 0;
    virtual void PaintItem(int index, const std::string& text, ListItemState state, gfx::Surface& item) = 0;
};

// The controls of the dialog being shown.
class IDialogControls {
public:
    virtual ~IDialogControls() = default;
    virtual bool HasControl(int id) const = 0;
    virtual bool IsChecked(int id) const = 0; // check boxes and radio buttons
    virtual void SetChecked(int id, bool checked) = 0;
    // A check box whose clicks do not change it.
    virtual void SetCheckReadOnly(int id, bool readOnly) = 0;
    virtual void SetSliderRange(int id, int minimum, int maximum) = 0;
    virtual void SetSliderTicks(int id, int frequency) = 0;
    // Also the number a stepper shows in its field (it steps nothing).
    virtual void SetSliderPos(int id, int position) = 0;
    virtual int GetSliderPos(int id) const = 0;
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    // A multi-line, read-only text (a log): shows the text with the caret
    // and the view at its end, so the newest line is in sight.
    virtual void SetTextAtEnd(int id, const std::string& text) = 0;
    virtual std::string Caption() const = 0;
    // A disabled control takes no clicks or keys.
    virtual void EnableControl(int id, bool enabled) = 0;
    virtual bool IsControlEnabled(int id) const = 0;
    // An edit field takes at most this many characters from the user.
    virtual void SetTextLimit(int id, int maxLength) = 0;
    // The control the keys go to.
    virtual void SetFocus(int id) = 0;

    // ---- lists (list boxes and drop-down lists): an entry's tab-separated fields
    // show as aligned columns in a list box ----
    virtual void ListClear(int id) = 0;
    // The new entry's index.
    virtual int ListAdd(int id, const std::string& text) = 0;
    virtual int ListCount(int id) const = 0;
    virtual std::string ListText(int id, int index) const = 0;
    // An entry's text replaced where it stands: every other entry, the
    // selection and the part of the list in view stay as they are (a list
    // written again scrolls, and what was under the pointer moves). An index
    // outside the list changes nothing.
    virtual void ListSetText(int id, int index, const std::string& text) = 0;
    // -1: none.
    virtual int GetListSelection(int id) const = 0;
    // -1 clears it; the logic hears no notice of its own change. The entry
    // is scrolled into view; the selected one selected again where it shows
    // whole leaves the list as it is.
    virtual void SetListSelection(int id, int index) = 0;
    // A list box becomes owner-drawn: the painter (kept by the logic, alive
    // while the dialog is) paints its items from now on.
    virtual void SetListPainter(int id, IListItemPainter* painter) = 0;
    // Every item of the list painted again.
    virtual void RedrawList(int id) = 0;

    // ---- tree views: items are handles above 0; 0 stands for no item and,
    // as a parent, for the top. An image number below 0 shows no image.
    // A selection changed by the user is a SelectionChanged list notice ----
    // The image list: the strip cut into images of that width, the mask
    // colour transparent. Replaces the one before.
    virtual void TreeSetImages(int id, const gfx::Surface& strip, int imageWidth, gfx::Pixel mask) = 0;
    // Appends an item as the last child of `parent`; its handle (0 when the
    // parent is unknown).
    virtual int TreeAppend(
        int id, int parent, const std::string& text, int image, int selectedImage, std::intptr_t data)
        = 0;
    virtual void TreeSetImage(int id, int item, int image, int selectedImage) = 0;
    virtual void TreeSetData(int id, int item, std::intptr_t data) = 0;
    virtual std::intptr_t TreeData(int id, int item) const = 0;
    // Deletes the item with its children; 0 deletes every item.
    virtual void TreeDelete(int id, int item) = 0;
    virtual void TreeExpand(int id, int item) = 0;
    // 0: none.
    virtual int TreeSelection(int id) const = 0;
    // The logic hears no notice of its own change.
    virtual void TreeSelect(int id, int item) = 0;

    // ---- painted area ----
    // Copies the picture to the area (pixel (0, 0) at the area's top left).
    virtual void ShowSurface(int id, const gfx::Surface& picture) = 0;

    // ---- timers: OnTimer(id) every `ms` until stopped or the dialog ends ----
    virtual void StartTimer(int id, int ms) = 0;
    virtual void StopTimer(int id) = 0;

    // ---- size and place, in screen pixels ----
    // The client area (a painted area follows it).
    virtual void SetClientSize(Size size) = 0;
    // Centred on the program's frame, or on the screen.
    virtual void Centre(bool onParent) = 0;
    // Centred on the point at these fractions of the frame's width and
    // height (of the screen without a frame): (1, 2, 1, 2) is its centre.
    virtual void CentreOnParentAt(int xNumerator, int xDenominator, int yNumerator, int yDenominator) = 0;
    // The client area's top left at a screen point.
    virtual void MoveTo(Point screen) = 0;
    // Moved by a delta without activation or a change of order.
    virtual void MoveBy(int dx, int dy) = 0;
    virtual void CoverScreen() = 0;
    // The client area on the screen.
    virtual Rect ScreenRect() const = 0;

    // The logic asked for the end (a click, a timer, its owner): the host
    // closes the dialog once the running handler returns.
    virtual void EndRequested() = 0;
};

class Dialog {
public:
    explicit Dialog(std::string templateName)
        : m_template(std::move(templateName))
    {
    }
    virtual ~Dialog() = default;

    const std::string& Template() const { return m_template; }

    // Called by hosts only.
    void Bind(IDialogControls* controls) { m_controls = controls; }
    IDialogControls* Controls() const { return m_controls; }

    virtual void OnInitDialog() { }
    // A button, check box or radio button was clicked; false: not handled.
    virtual bool OnCommand(int /*id*/) { return false; }
    // A stepper's arrow was clicked: LineDown for the right (or lower)
    // arrow, LineUp for the left; the stepper keeps no position of its own.
    virtual void OnStepper(int /*id*/, ScrollCode /*code*/) { }
    // A list box's selection changed or an entry was double-clicked.
    virtual void OnListNotice(int /*id*/, ListNotice /*notice*/) { }
    // The painted area's mouse, in its client points.
    virtual void OnSurfaceMouse(int /*id*/, const MouseEvent& /*event*/) { }
    // A key down in a painted dialog, before the dialog's own handling;
    // true: taken.
    virtual bool OnSurfaceKey(const KeyEvent& /*event*/) { return false; }
    virtual void OnTimer(int /*id*/) { }
    // Every end, before the controls go: read the controls back.
    virtual void OnDestroy() { }
    virtual void OnOk() { EndDialog(kEndOk); }
    virtual void OnCancel() { EndDialog(kEndCancel); }

    void EndDialog(int code)
    {
        m_endCode = code;
        if (m_controls)
            m_controls->EndRequested();
    }
    // RunModal lets the program's frame answer its menus, tool bar and keys
    // while this dialog stands (a report that closes by itself while the
    // computer plays): the dialog runs beside the frame, not over it, until
    // its end or until `interrupted` holds (a Cancel). Empty: over it.
    void SetRunBeside(std::function<bool()> interrupted) { m_beside = std::move(interrupted); }
    const std::function<bool()>& RunBeside() const { return m_beside; }
    // A dialog that closes by itself (its time up), as one run beside the
    // frame does, takes the keyboard only from the frame: keys typed in
    // another window of the program stay there.
    virtual bool ClosesByItself() const { return false; }
    bool TakesKeyboardOnlyFromFrame() const { return m_beside || ClosesByItself(); }

    // 0 while the dialog runs.
    int EndCode() const { return m_endCode; }
    void ResetEnd() { m_endCode = 0; }
    bool IsRunning() const { return m_controls != nullptr && m_endCode == 0; }

private:
    std::string m_template;
    IDialogControls* m_controls = nullptr;
    int m_endCode = 0;
    std::function<bool()> m_beside;
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Shows the dialog modally over the program's frame: OnInitDialog, the
    // user's clicks, OnDestroy; the end code. A template that cannot be
    // loaded gives -1 without running anything.
    virtual int RunModal(Dialog& dialog) = 0;
    // Shows the dialog without waiting (a box that stands while the program
    // works): OnInitDialog runs and the dialog is on screen when this
    // returns; false when the template cannot be loaded.
    virtual bool ShowModeless(Dialog& dialog) = 0;
    // Takes down a dialog ShowModeless showed (OnDestroy runs); nothing for
    // one that is not shown.
    virtual void CloseModeless(Dialog& dialog) = 0;

    // ---- tool dialogs: modeless, made once and kept with the frame ----
    // Made hidden: OnInitDialog runs, nothing shows; false when the template
    // cannot be loaded. Its buttons, lists and close box reach the logic as
    // a modal dialog's do, but an end (EndDialog) only hides it. Keys it
    // does not use go on to the program's frame. CloseModeless takes it
    // down.
    virtual bool CreateToolDialog(Dialog& dialog) = 0;
    // Shows (the logic's end code cleared) or hides it where it stands;
    // nothing for a dialog CreateToolDialog did not make.
    virtual void ShowToolDialog(Dialog& dialog, bool show) = 0;
    virtual bool IsToolDialogShown(const Dialog& dialog) const = 0;
    // Gives a shown tool dialog the keyboard, to the control it focused
    // last (its caret and selection kept), as a click on it would: a dialog
    // that closed just before, which gives the keyboard back to the window
    // that had it again once what is under way has run, does not take it
    // back. Nothing for one not shown.
    virtual void GiveToolDialogKeyboard(Dialog& dialog) = 0;
};

} // namespace platform::ui
