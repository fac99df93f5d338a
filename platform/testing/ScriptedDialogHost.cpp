/*
 * Runs dialogs without a toolkit. Each dialog's template is read from an .xrc file in the host's
 * folder. A Controls object keeps one state per control id, which the dialog's code reads and
 * writes and which test scripts drive with clicks, typing, list and tree choices, drags and keys.
 * RunModal binds the controls, runs init, runs the template's next queued script or else its
 * standing one, and then destroys and unbinds. Modeless and tool dialogs keep their Controls in a
 * map keyed by the dialog. An unknown id or a missing template is appended to failures, and the
 * shared keyboard is told as dialogs show, hide and end.
 */
#include "platform/testing/ScriptedDialogHost.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/KeyState.h"
#include "platform/gfx/Blit.h"

namespace platform::testing {

namespace {

    // Every dialog's rectangle starts at this size, centred on the parent; the later centring
    // calls keep the size.
    constexpr Size kInitialSize { 320, 200 };

    Rect CentredIn(const Rect& outer, Size size)
    {
        // Halves the spare room on each axis: a width of 320 in a 1000-wide parent at left 0 puts
        // the left edge at 340, and a size larger than the outer rectangle gives a negative
        // offset.
        return Rect::FromPointSize(
            { outer.left + (outer.Width() - size.width) / 2, outer.top + (outer.Height() - size.height) / 2 }, size);
    }

} // namespace

ScriptedDialogHost::Controls::Controls(const ui::DialogTemplate& dialogTemplate, ui::Dialog& dialog,
    std::vector<std::string>& failures, Rect screen, Rect parent, std::vector<std::string>* helpShown)
    : m_screen(screen)
    , m_parent(parent)
    , m_rect(CentredIn(parent, kInitialSize))
    , m_helpShown(helpShown)
    , m_caption(dialogTemplate.caption)
    , m_template(dialogTemplate)
    , m_dialog(dialog)
    , m_failures(failures)
{
    // Each template control gets a state holding its kind, group, masking, and its label as the
    // text; every other field keeps its default until the dialog's code sets it.
    for (const auto& [id, control] : dialogTemplate.controls) {
        State state;
        state.kind = control.kind;
        state.group = control.group;
        state.masked = control.masked;
        state.text = control.label;
        m_states[id] = state;
    }
}

// The lookup behind the dialog's calls: an unknown id is recorded as a failure and gives null, and
// callers then do nothing or return a neutral value. The const_cast lets const queries share this
// lookup.
ScriptedDialogHost::Controls::State* ScriptedDialogHost::Controls::Get(int id) const
{
    const auto it = m_states.find(id);
    if (it == m_states.end()) {
        m_failures.push_back(m_dialog.Template() + ": no control " + std::to_string(id));
        return nullptr;
    }
    return const_cast<State*>(&it->second);
}

// Unlike Get, an unknown id here is not a failure; test-side reads such as TreeChildren and
// Picture use this.
const ScriptedDialogHost::Controls::State* ScriptedDialogHost::Controls::Find(int id) const
{
    const auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : &it->second;
}

void ScriptedDialogHost::Controls::Click(int id)
{
    State* state = Get(id);
    // A disabled control ignores the click entirely, including any end or command it would give.
    if (!state || !state->enabled)
        return;
    // A read-only check box keeps its state, but the click still reaches the command dispatch
    // below.
    if (state->kind == "wxCheckBox" && !state->readOnly) {
        state->checked = !state->checked;
    } else if (state->kind == "wxRadioButton") {
        // Clears every radio button of the same group, then checks this one, so clicking an
        // already checked button leaves it checked.
        for (auto& [other, s] : m_states)
            if (s.kind == "wxRadioButton" && s.group == state->group)
                s.checked = false;
        state->checked = true;
    }
    // The end ids go to OnOk and OnCancel, and any other id goes to OnCommand. A help id the
    // dialog does not handle records the caption as help shown.
    if (id == ui::kEndOk)
        m_dialog.OnOk();
    else if (id == ui::kEndCancel)
        m_dialog.OnCancel();
    else if (!m_dialog.OnCommand(id) && id == ui::kEndHelp && m_helpShown)
        m_helpShown->push_back(m_caption); // as the toolkit's host shows the caption's help
}

void ScriptedDialogHost::Controls::MoveSlider(int id, int position)
{
    // The position is clamped into the range, and the dialog gets no notice.
    if (State* state = Get(id); state && state->enabled)
        state->position = std::clamp(position, state->minimum, state->maximum);
}

void ScriptedDialogHost::Controls::Type(int id, const std::string& text)
{
    State* state = Get(id);
    if (!state || !state->enabled)
        return;
    // A negative limit means no limit; with a limit of 5, typing abcdefgh stores abcde.
    state->text = state->textLimit >= 0 && text.size() > std::size_t(state->textLimit)
        ? text.substr(0, std::size_t(state->textLimit))
        : text;
    // Typing clears atEnd, as SetText does; only SetTextAtEnd sets it.
    state->atEnd = false;
}

void ScriptedDialogHost::Controls::Step(int id, ScrollCode code)
{
    State* state = Get(id);
    // Only the dialog is told; the control's own state is left unchanged.
    if (state && state->enabled)
        m_dialog.OnStepper(id, code);
}

void ScriptedDialogHost::Controls::EnableControl(int id, bool enabled)
{
    if (State* state = Get(id))
        state->enabled = enabled;
}

bool ScriptedDialogHost::Controls::IsControlEnabled(int id) const
{
    const State* state = Get(id);
    return state && state->enabled;
}

void ScriptedDialogHost::Controls::SetTextLimit(int id, int maxLength)
{
    if (State* state = Get(id))
        state->textLimit = maxLength;
}

bool ScriptedDialogHost::Controls::IsChecked(int id) const
{
    const State* state = Get(id);
    return state && state->checked;
}

void ScriptedDialogHost::Controls::SetChecked(int id, bool checked)
{
    State* state = Get(id);
    if (!state)
        return;
    if (checked && state->kind == "wxRadioButton")
        for (auto& [other, s] : m_states)
            if (s.kind == "wxRadioButton" && s.group == state->group)
                s.checked = false;
    state->checked = checked;
}

void ScriptedDialogHost::Controls::SetCheckReadOnly(int id, bool readOnly)
{
    if (State* state = Get(id))
        state->readOnly = readOnly;
}

void ScriptedDialogHost::Controls::SetSliderRange(int id, int minimum, int maximum)
{
    if (State* state = Get(id)) {
        state->minimum = minimum;
        // A maximum below the minimum is raised to it, so the range (10, 5) becomes (10, 10) and
        // the position is pulled to 10.
        state->maximum = std::max(minimum, maximum);
        state->position = std::clamp(state->position, state->minimum, state->maximum);
    }
}

void ScriptedDialogHost::Controls::SetSliderTicks(int id, int frequency)
{
    if (State* state = Get(id))
        state->ticks = frequency;
}

void ScriptedDialogHost::Controls::SetSliderPos(int id, int position)
{
    if (State* state = Get(id))
        state->position = std::clamp(position, state->minimum, state->maximum);
}

int ScriptedDialogHost::Controls::GetSliderPos(int id) const
{
    const State* state = Get(id);
    return state ? state->position : 0;
}

std::string ScriptedDialogHost::Controls::GetText(int id) const
{
    const State* state = Get(id);
    return state ? state->text : std::string();
}

void ScriptedDialogHost::Controls::SetText(int id, const std::string& text)
{
    if (State* state = Get(id)) {
        state->text = text;
        state->atEnd = false;
    }
}

void ScriptedDialogHost::Controls::SetTextAtEnd(int id, const std::string& text)
{
    if (State* state = Get(id)) {
        state->text = text;
        state->atEnd = true;
    }
}

void ScriptedDialogHost::Controls::SelectListItem(int id, int index)
{
    State* state = Get(id);
    if (state && !state->enabled)
        return;
    // An unknown id reaches this branch after Get has already recorded a failure, so it records a
    // second one; an out-of-range index is recorded, and a disabled list is skipped silently.
    if (!state || index < 0 || index >= int(state->items.size())) {
        m_failures.push_back(
            m_dialog.Template() + ": no entry " + std::to_string(index) + " in list " + std::to_string(id));
        return;
    }
    state->selection = index;
    // The selection is stored before the notice, so the dialog's handler reads the new index.
    m_dialog.OnListNotice(id, ui::ListNotice::SelectionChanged);
}

void ScriptedDialogHost::Controls::DoubleClickListItem(int id, int index)
{
    SelectListItem(id, index);
    // If the selection handler ends the dialog, the double click is not sent.
    if (m_dialog.IsRunning())
        m_dialog.OnListNotice(id, ui::ListNotice::DoubleClick);
}

void ScriptedDialogHost::Controls::ScrollList(int id, int top)
{
    // The top row is kept between 0 and the last index; an empty list gives 0.
    if (State* state = Get(id))
        state->top = std::clamp(top, 0, std::max(int(state->items.size()) - 1, 0));
}

void ScriptedDialogHost::Controls::TreeSetImages(int id, const gfx::Surface& strip, int imageWidth, gfx::Pixel)
{
    // Only the number of images in the strip is kept: a 64-wide strip with 16-wide images gives 4,
    // and a width of 0 or less gives 0.
    if (State* state = Get(id))
        state->images = imageWidth > 0 ? strip.Width() / imageWidth : 0;
}

int ScriptedDialogHost::Controls::TreeAppend(
    int id, int parent, const std::string& text, int image, int selectedImage, std::intptr_t data)
{
    State* state = Get(id);
    // Parent 0 means the top level; an unknown parent adds nothing and the call returns 0.
    if (!state || (parent != 0 && !state->tree.count(parent)))
        return 0;
    // Item numbers come from a per-control counter that nothing here resets, so numbers are not
    // reused after deletion.
    const int item = state->nextItem++;
    TreeItem& added = state->tree[item];
    added.parent = parent;
    added.text = text;
    added.image = image;
    added.selectedImage = selectedImage;
    added.data = data;
    (parent ? state->tree[parent].children : state->treeTop).push_back(item);
    return item;
}

void ScriptedDialogHost::Controls::TreeSetImage(int id, int item, int image, int selectedImage)
{
    if (State* state = Get(id); state && state->tree.count(item)) {
        state->tree[item].image = image;
        state->tree[item].selectedImage = selectedImage;
    }
}

void ScriptedDialogHost::Controls::TreeSetData(int id, int item, std::intptr_t data)
{
    if (State* state = Get(id); state && state->tree.count(item))
        state->tree[item].data = data;
}

std::intptr_t ScriptedDialogHost::Controls::TreeData(int id, int item) const
{
    const TreeItem* found = FindTreeItem(id, item);
    return found ? found->data : 0;
}

void ScriptedDialogHost::Controls::TreeDelete(int id, int item)
{
    State* state = Get(id);
    if (!state)
        return;
    // Item 0 clears the whole tree and the selection, but the item counter keeps going.
    if (item == 0) {
        state->tree.clear();
        state->treeTop.clear();
        state->selection = -1;
        return;
    }
    const auto it = state->tree.find(item);
    if (it == state->tree.end())
        return;
    // The item is first unlinked from its parent's children or from the top list. It and all its
    // descendants are then erased from a work stack, and the selection is cleared if it was among
    // them.
    auto& siblings = it->second.parent ? state->tree[it->second.parent].children : state->treeTop;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    std::vector<int> doomed { item };
    while (!doomed.empty()) {
        const int next = doomed.back();
        doomed.pop_back();
        const auto found = state->tree.find(next);
        if (found == state->tree.end())
            continue;
        doomed.insert(doomed.end(), found->second.children.begin(), found->second.children.end());
        if (state->selection == next)
            state->selection = -1;
        state->tree.erase(found);
    }
}

void ScriptedDialogHost::Controls::TreeExpand(int id, int item)
{
    if (State* state = Get(id); state && state->tree.count(item))
        state->tree[item].expanded = true;
}

int ScriptedDialogHost::Controls::TreeSelection(int id) const
{
    const State* state = Get(id);
    // A selection of -1 (none) is reported as 0.
    return state && state->selection > 0 ? state->selection : 0;
}

void ScriptedDialogHost::Controls::TreeSelect(int id, int item)
{
    // A quiet selection with no notice, unlike SelectTreeItem below, which also tells the dialog;
    // an unknown item clears the selection.
    if (State* state = Get(id))
        state->selection = state->tree.count(item) ? item : -1;
}

void ScriptedDialogHost::Controls::SelectTreeItem(int id, int item)
{
    State* state = Get(id);
    if (!state || !state->enabled || !state->tree.count(item))
        return;
    state->selection = item;
    m_dialog.OnListNotice(id, ui::ListNotice::SelectionChanged);
}

std::vector<int> ScriptedDialogHost::Controls::TreeChildren(int id, int parent) const
{
    // Uses Find, so an unknown id gives an empty list without recording a failure.
    const State* state = Find(id);
    if (!state)
        return {};
    if (parent == 0)
        return state->treeTop;
    const auto it = state->tree.find(parent);
    return it == state->tree.end() ? std::vector<int> {} : it->second.children;
}

const ScriptedDialogHost::Controls::TreeItem* ScriptedDialogHost::Controls::FindTreeItem(int id, int item) const
{
    const State* state = Find(id);
    if (!state)
        return nullptr;
    const auto it = state->tree.find(item);
    return it == state->tree.end() ? nullptr : &it->second;
}

void ScriptedDialogHost::Controls::SurfaceMouse(int id, MouseKind kind, Point at, unsigned buttons)
{
    // The point is passed on as given, in the control's own coordinates.
    if (!Get(id))
        return;
    MouseEvent event;
    event.kind = kind;
    event.point = at;
    event.buttons = buttons;
    m_dialog.OnSurfaceMouse(id, event);
}

void ScriptedDialogHost::Controls::ClickSurface(int id, Point at)
{
    SurfaceMouse(id, MouseKind::LeftDown, at, kMouseLeft);
    if (m_dialog.IsRunning())
        SurfaceMouse(id, MouseKind::LeftUp, at);
}

void ScriptedDialogHost::Controls::DragSurface(int id, Point from, Point to)
{
    // The pointer moves on the screen; the window may move under it.
    const Point start { m_rect.left + from.x, m_rect.top + from.y };
    // The pointer's path is fixed on the screen, and each point is turned back into dialog
    // coordinates from the current rectangle, so a handler that moves the dialog shifts the later
    // points. From (0, 0) to (40, 20) with the dialog unmoved gives moves at (10, 5), (20, 10),
    // (30, 15) and (40, 20).
    const Point end { start.x + to.x - from.x, start.y + to.y - from.y };
    SurfaceMouse(id, MouseKind::LeftDown, from, kMouseLeft);
    constexpr int kSteps = 4;
    // Stops as soon as a handler ends the dialog; the button release is sent only while the dialog
    // still runs.
    for (int step = 1; step <= kSteps && m_dialog.IsRunning(); ++step) {
        const Point pointer { start.x + (end.x - start.x) * step / kSteps,
            start.y + (end.y - start.y) * step / kSteps };
        SurfaceMouse(id, MouseKind::Move, { pointer.x - m_rect.left, pointer.y - m_rect.top }, kMouseLeft);
    }
    if (m_dialog.IsRunning())
        SurfaceMouse(id, MouseKind::LeftUp, { end.x - m_rect.left, end.y - m_rect.top });
}

void ScriptedDialogHost::Controls::Key(int key)
{
    KeyEvent event;
    event.kind = KeyKind::Down;
    event.key = key;
    // The dialog's key handler goes first. A key it leaves is either Escape, which cancels, or
    // Return, which clicks what the template says Enter presses from the focused control, unless
    // that is 0.
    if (m_dialog.OnSurfaceKey(event))
        return;
    if (key == kKeyEscape)
        m_dialog.OnCancel();
    else if (key == kKeyReturn)
        if (const auto pressed = m_template.EnterPresses(m_focus); pressed && *pressed != 0)
            Click(*pressed);
}

void ScriptedDialogHost::Controls::CloseBox()
{
    // If OnCancel did not end the dialog, the close box ends it with the cancel code anyway.
    m_dialog.OnCancel();
    if (m_dialog.EndCode() == 0)
        m_dialog.EndDialog(ui::kEndCancel);
}

bool ScriptedDialogHost::Controls::FireTimer(int id)
{
    // Fires only while the timer and the dialog both run; false tells the test that nothing
    // happened.
    if (!IsTimerRunning(id) || !m_dialog.IsRunning())
        return false;
    m_dialog.OnTimer(id);
    return true;
}

int ScriptedDialogHost::Controls::TimerMs(int id) const
{
    const auto it = m_timers.find(id);
    return it == m_timers.end() ? 0 : it->second;
}

const gfx::Surface& ScriptedDialogHost::Controls::Picture(int id) const
{
    // An unknown id gives a shared empty surface and records no failure.
    static const gfx::Surface kNone;
    const State* state = Find(id);
    return state ? state->picture : kNone;
}

void ScriptedDialogHost::Controls::ListClear(int id)
{
    if (State* state = Get(id)) {
        state->items.clear();
        state->selection = -1;
        state->top = 0;
    }
}

int ScriptedDialogHost::Controls::ListAdd(int id, const std::string& text)
{
    State* state = Get(id);
    if (!state)
        return -1;
    state->items.push_back(text);
    return int(state->items.size()) - 1;
}

int ScriptedDialogHost::Controls::ListCount(int id) const
{
    const State* state = Get(id);
    return state ? int(state->items.size()) : 0;
}

std::string ScriptedDialogHost::Controls::ListText(int id, int index) const
{
    const State* state = Get(id);
    if (!state || index < 0 || index >= int(state->items.size()))
        return {};
    return state->items[std::size_t(index)];
}

void ScriptedDialogHost::Controls::ListSetText(int id, int index, const std::string& text)
{
    State* state = Get(id);
    if (!state)
        return;
    // Asked of an entry the list does not have, the logic has lost track of it.
    if (index < 0 || index >= int(state->items.size())) {
        m_failures.push_back(
            m_dialog.Template() + ": no entry " + std::to_string(index) + " to change in list " + std::to_string(id));
        return;
    }
    state->items[std::size_t(index)] = text;
}

int ScriptedDialogHost::Controls::GetListSelection(int id) const
{
    const State* state = Get(id);
    return state ? state->selection : -1;
}

void ScriptedDialogHost::Controls::SetListSelection(int id, int index)
{
    // An out-of-range index quietly clears the selection, and no notice is sent, unlike
    // SelectListItem.
    if (State* state = Get(id))
        state->selection = index >= 0 && index < int(state->items.size()) ? index : -1;
}

void ScriptedDialogHost::Controls::SetListPainter(int id, ui::IListItemPainter* painter)
{
    State* state = Get(id);
    if (!state)
        return;
    // Only a list box takes a painter; any other kind is recorded as a failure.
    if (state->kind != "wxListBox")
        m_failures.push_back(m_dialog.Template() + ": control " + std::to_string(id) + " is no list box to draw");
    else
        state->painter = painter;
}

void ScriptedDialogHost::Controls::RedrawList(int id)
{
    if (State* state = Get(id))
        ++state->redraws;
}

gfx::Surface ScriptedDialogHost::Controls::ListPicture(int id) const
{
    const State* state = Get(id);
    // With no painter or no entries, the result is an empty surface.
    if (!state || !state->painter || state->items.empty())
        return {};
    const int height = state->painter->ItemHeight();
    // Each entry is painted on its own white strip of the painter's item height and stacked, so
    // three 16-high entries make a 48-high picture. The selected entry is painted with both flags
    // set.
    gfx::Surface list(kListWidth, height * int(state->items.size()), 0xFFFFFF);
    for (int i = 0; i < int(state->items.size()); ++i) {
        gfx::Surface item(kListWidth, height, 0xFFFFFF);
        const bool current = i == state->selection;
        state->painter->PaintItem(i, state->items[std::size_t(i)], { current, current }, item);
        gfx::Blit(list, { 0, i * height }, item, { 0, 0, kListWidth, height });
    }
    return list;
}

void ScriptedDialogHost::Controls::ShowSurface(int id, const gfx::Surface& picture)
{
    if (State* state = Get(id)) {
        state->picture = picture;
        ++state->shows;
    }
}

void ScriptedDialogHost::Controls::Centre(bool onParent)
{
    // Keeps the size and centres on either the parent or the whole screen.
    m_rect = CentredIn(onParent ? m_parent : m_screen, m_rect.GetSize());
}

void ScriptedDialogHost::Controls::CentreOnParentAt(int xNumerator, int xDenominator, int yNumerator, int yDenominator)
{
    // The point at the given fractions of the parent becomes the dialog's centre, and the size is
    // kept.
    const Point at = m_parent.AtFraction(xNumerator, xDenominator, yNumerator, yDenominator);
    const Size size = m_rect.GetSize();
    m_rect = Rect::FromPointSize({ at.x - size.width / 2, at.y - size.height / 2 }, size);
}

std::optional<ui::DialogTemplate> ScriptedDialogHost::LoadTemplate(const std::string& name)
{
    // Reads the file named after the template, with .xrc added, from the host's folder.
    std::ifstream in(m_folder / (name + ".xrc"));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // A file that cannot be opened skips the parser and is reported with an empty error; a parse
    // failure adds the parser's message.
    auto parsed = in ? ui::DialogTemplate::Parse(text.str(), error) : std::nullopt;
    if (!parsed)
        failures.push_back(name + ": template not loaded " + error);
    return parsed;
}

bool ScriptedDialogHost::ShowModeless(ui::Dialog& dialog)
{
    // Showing a dialog that is already shown again does nothing and succeeds.
    if (m_modeless.count(&dialog))
        return true;
    auto parsed = LoadTemplate(dialog.Template());
    if (!parsed)
        return false;
    modelessShown.push_back(dialog.Template());
    // The dialog takes the keyboard as it comes up, so a pending return from a modal run can still
    // take it back.
    if (keyboard)
        keyboard->Shown(dialog.Template());
    Modeless& shownNow = m_modeless[&dialog];
    shownNow.dialogTemplate = std::move(*parsed);
    shownNow.controls
        = std::make_unique<Controls>(shownNow.dialogTemplate, dialog, failures, screen, parent, &helpShown);
    // Bound before OnInitDialog so that the init code reaches these controls; ResetEnd clears any
    // end code left from an earlier run.
    dialog.Bind(shownNow.controls.get());
    dialog.ResetEnd();
    dialog.OnInitDialog();
    return true;
}

void ScriptedDialogHost::CloseModeless(ui::Dialog& dialog)
{
    const auto it = m_modeless.find(&dialog);
    if (it == m_modeless.end())
        return;
    modelessClosed.push_back(dialog.Template());
    if (keyboard)
        keyboard->Gone(dialog.Template());
    // OnDestroy runs while still bound; after it, the binding and the map entry with its Controls
    // go.
    dialog.OnDestroy();
    dialog.Bind(nullptr);
    m_modeless.erase(it);
}

bool ScriptedDialogHost::CreateToolDialog(ui::Dialog& dialog)
{
    if (m_modeless.count(&dialog))
        return true;
    auto parsed = LoadTemplate(dialog.Template());
    if (!parsed)
        return false;
    // Unlike ShowModeless, this records no show and leaves the keyboard alone; ShowToolDialog does
    // both.
    Modeless& made = m_modeless[&dialog];
    made.dialogTemplate = std::move(*parsed);
    made.controls = std::make_unique<Controls>(made.dialogTemplate, dialog, failures, screen, parent, &helpShown);
    made.tool = true;
    // Ending the dialog only hides it, and the entry stays in the map, so it can be shown again.
    made.controls->SetOnEnd([&made] { made.visible = false; });
    dialog.Bind(made.controls.get());
    dialog.ResetEnd();
    dialog.OnInitDialog();
    return true;
}

void ScriptedDialogHost::ShowToolDialog(ui::Dialog& dialog, bool show)
{
    const auto it = m_modeless.find(&dialog);
    if (it == m_modeless.end() || !it->second.tool)
        return;
    // Only a change of visibility acts. Showing resets the end code, records the show and takes
    // the keyboard; hiding a shown dialog gives up the keyboard.
    if (show && !it->second.visible) {
        dialog.ResetEnd();
        modelessShown.push_back(dialog.Template());
        if (keyboard)
            keyboard->Shown(dialog.Template());
    } else if (!show && it->second.visible && keyboard) {
        keyboard->Gone(dialog.Template());
    }
    it->second.visible = show;
}

bool ScriptedDialogHost::IsToolDialogShown(const ui::Dialog& dialog) const
{
    const auto it = m_modeless.find(&dialog);
    return it != m_modeless.end() && it->second.visible;
}

void ScriptedDialogHost::GiveToolDialogKeyboard(ui::Dialog& dialog)
{
    if (!IsToolDialogShown(dialog))
        return;
    // Given as by the player, so a pending modal return does not take the keyboard back.
    keyboardGiven.push_back(dialog.Template());
    if (keyboard)
        keyboard->Give(dialog.Template());
}

ScriptedDialogHost::Controls* ScriptedDialogHost::ModelessControls(const ui::Dialog& dialog)
{
    const auto it = m_modeless.find(&dialog);
    return it == m_modeless.end() ? nullptr : it->second.controls.get();
}

int ScriptedDialogHost::RunModal(ui::Dialog& dialog)
{
    shown.push_back(dialog.Template());
    // The scope takes the keyboard for this dialog and gives it back on every return path,
    // including the -1 for a missing template.
    KeyState::NoteNestedLoop();
    const HeadlessKeyboard::ModalScope scope(keyboard, dialog.Template());
    const auto parsed = LoadTemplate(dialog.Template());
    // The load failure is already recorded, and the dialog is never bound or initialised.
    if (!parsed)
        return -1;
    Controls controls(*parsed, dialog, failures, screen, parent, &helpShown);
    dialog.Bind(&controls);
    dialog.ResetEnd();
    dialog.OnInitDialog();
    // A per-template queue of one-shot scripts; operator[] creates an empty queue for a template
    // seen for the first time.
    auto& queue = m_scripts[dialog.Template()];
    int result = 0;
    // A dialog that its own init already ended runs no script.
    if (dialog.EndCode() != 0) {
        // Ended before it showed: no user acts.
    } else if (queue.empty()) {
        // With the queue empty, the template's standing script runs each time; with neither, a
        // failure is recorded and the run ends as cancelled.
        const auto every = m_every.find(dialog.Template());
        if (every != m_every.end())
            result = every->second(dialog, controls);
        else
            failures.push_back(dialog.Template() + ": shown without a script");
    } else {
        const ScriptFn script = std::move(queue.front());
        queue.pop_front();
        result = script(dialog, controls);
    }
    // The result is the dialog's end code if set, else the script's nonzero result, else cancel: a
    // script returning 0 without ending the dialog gives kEndCancel.
    const int code = dialog.EndCode() ? dialog.EndCode() : (result ? result : ui::kEndCancel);
    dialog.OnDestroy();
    dialog.Bind(nullptr);
    return code;
}

} // namespace platform::testing
