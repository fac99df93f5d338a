/*
 * Lists the battle files that fit the chosen game type and starts the main program on one of them.
 * The file list, sort mode and wrapped description lines live in the shell, shared with the
 * campaign screens. The chooser keeps only the selection, the list's scroll, its buttons and the
 * scenario picture. Choosing an entry reads its header into those lines and loads its picture.
 * Painting and the overlay both read that shared state. Every path that changes the list goes
 * through ReloadScenarioChooser, which resets the selection and scroll.
 */
#include "launcher/shell/ScenarioChooserScreen.h"

#include <algorithm>

#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"

// 'S' and any letter not listed add no option.
std::string_view GameTypeOption(char gameTypeLetter)
{
    switch (gameTypeLetter) {
    case 'C':
        return "-c";
    case 'E':
        return "-e";
    case 'H':
        return "-t";
    case 'M':
        return "-h";
    default:
        return "";
    }
}

int ScenarioChooserScreen::EntryCount() const { return static_cast<int>(m_shell.m_scenarioList.entries.size()); }

void ScenarioChooserScreen::EnterScenarioChooser()
{
    // Each visit starts sorted by size, matching the button pressed below.
    m_shell.m_sortMode = kSortBySize;
    m_shell.Backdrop().LoadFile(m_shell.Services(), "Scenario.bmp");
    m_buttons.clear();
    // Buttons before kFirstSortButton come from the controls sheet and the sort buttons from the
    // controls-4 sheet; indices must stay in Button order because the enum indexes m_buttons.
    for (int i = 0; i < kFirstSortButton; ++i)
        m_buttons.push_back(MakeButton(kButtons[std::size_t(i)], m_shell.ControlsSheet()));
    ReloadScenarioChooser();
    for (int i = kFirstSortButton; i < kButtonCount; ++i)
        m_buttons.push_back(MakeButton(kButtons[std::size_t(i)], m_shell.Controls4Sheet()));
    m_buttons[kSortBySizeButton].SetState(1);
}

void ScenarioChooserScreen::LeaveScenarioChooser()
{
    m_buttons.clear();
    m_picture = Image16();
    FreeScenarioFileList(m_shell.m_scenarioList);
}

void ScenarioChooserScreen::ReloadScenarioChooser()
{
    ListFilesForGameType(m_shell.Services().assets.WorkingFolder(), m_shell.CurrentGameSelection(), m_shell.m_sortMode,
        m_shell.m_scenarioList, m_shell.m_wrappedLineTable);
    m_selectedEntry = 0;
    m_firstListRow = 0;
    m_shell.m_wrappedLineTable.m_firstWrappedLine = 0;
    // The empty-list branch below clears the line count, so stale lines are not drawn.
    m_descriptionRowsShown = kDescriptionRows;
    if (EntryCount() > 0) {
        ShowSelectedEntry();
    } else {
        // No file, no description: lines of an earlier list would bring
        // back its scroll arrows.
        m_selectedHeader = ScenarioHeaderInfo();
        m_shell.m_wrappedLineTable.m_wrappedLineCount = 0;
        m_picture = Image16();
    }
}

void ScenarioChooserScreen::SetSortMode(std::int32_t mode)
{
    m_shell.m_sortMode = mode;
    ReloadScenarioChooser();
}

void ScenarioChooserScreen::ShowSelectedEntry()
{
    // Indexes without a check: callers call this only when the list has entries.
    const std::string& name = m_shell.m_scenarioList.entries[std::size_t(m_selectedEntry)].name;
    // Cleared first so fields the new header does not set do not carry over from the last entry.
    m_selectedHeader = ScenarioHeaderInfo();
    ReadScenarioHeader(m_shell.Services().assets.WorkingFolder() / name, m_shell.CurrentGameSelection(),
        m_selectedHeader, m_shell.m_wrappedLineTable);
    m_shell.m_wrappedLineTable.m_firstWrappedLine = 0;
    LoadScenarioPicture();
}

void ScenarioChooserScreen::LoadScenarioPicture()
{
    if (EntryCount() == 0)
        return;
    const std::string& name = m_shell.m_scenarioList.entries[std::size_t(m_selectedEntry)].name;
    // Swaps the last three characters for "bmp": "Ardent.vls" becomes "Ardent.bmp". A name shorter
    // than three gives just "bmp".
    std::string file = name.substr(0, name.size() >= 3 ? name.size() - 3 : 0) + "bmp";
    if (!m_shell.Services().assets.Exists(file))
        file = "Brindlewick.bmp";
    // Starts from an empty image, so painting, which checks HasPixels, shows no picture rather
    // than the previous one when the load gives no pixels.
    m_picture = Image16();
    m_picture.LoadFile(m_shell.Services(), file);
}

bool ScenarioChooserScreen::IsShown(Button which) const
{
    const WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    switch (which) {
    case kPreviousEntry:
        return m_selectedEntry > 0;
    case kNextEntry:
        // With 3 entries and entry 2 selected, the next arrow is hidden.
        return m_selectedEntry < EntryCount() - 1;
    case kDescriptionUp:
        return lines.m_firstWrappedLine > 0;
    case kDescriptionDown:
        // The down arrow shows only while lines remain below the shown window.
        return lines.m_firstWrappedLine + m_descriptionRowsShown < lines.m_wrappedLineCount;
    default:
        return true;
    }
}

void ScenarioChooserScreen::PaintScenarioChooser(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    if (m_picture.HasPixels())
        BlitToTarget(backBuffer, 338, 106, m_picture, 0, 0, 256, 126);
    // Guards against painting before the screen was entered or after it was left.
    if (m_buttons.empty())
        return;
    for (Button each : { kPreviousEntry, kNextEntry, kDescriptionUp, kDescriptionDown }) {
        if (IsShown(each))
            m_buttons[each].Draw(backBuffer);
    }
    for (Button each : { kBack, kStart, kQuit, kPageUp, kPageDown })
        m_buttons[each].Draw(backBuffer);
    for (int i = kFirstSortButton; i < kButtonCount; ++i)
        m_buttons[std::size_t(i)].Draw(backBuffer);
}

void ScenarioChooserScreen::PaintScenarioChooserOverlay(LauncherOverlay& overlay)
{
    const auto& entries = m_shell.m_scenarioList.entries;
    if (entries.empty())
        return;
    // The last page may hold fewer than kListRows entries.
    const int rows = std::min(kListRows, EntryCount() - m_firstListRow);
    for (int row = 0; row < rows; ++row) {
        const int entry = m_firstListRow + row;
        overlay.DrawTextLine(30, 106 + 16 * row, entries[std::size_t(entry)].title,
            entry == m_selectedEntry ? kSelectedColour : kTextColour, kListBox);
    }
    const WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    // Never more rows than the window, the filled lines or the table's size.
    const int shownLines
        = std::min(m_descriptionRowsShown, std::min(lines.m_wrappedLineCount, WrappedLineTable::kMaxLines));
    for (int row = 0; row < shownLines; ++row) {
        const int line = lines.m_firstWrappedLine + row;
        // The table holds what the last wrap left past its count; only filled
        // lines are shown.
        if (line >= lines.m_wrappedLineCount)
            break;
        overlay.DrawTextLine(30, 273 + 16 * row, lines.m_wrappedLines[std::size_t(line)], kTextColour, kDescriptionBox);
    }
    // Only new scenarios show the size class.
    if (m_shell.m_newGame)
        overlay.DrawTextLine(338, 50, std::to_string(m_selectedHeader.sizeClass), kTextColour, kSizeBox);
    const auto fact = [&](int y, std::string_view text) {
        overlay.DrawTextLine(457, y, text, kTextColour, { 453, y - 2, 580, y + 18 });
    };
    // Shows the header's last turn divided by 6: a last turn of 48 shows "8".
    fact(260, std::to_string(m_selectedHeader.lastTurn / 6));
    fact(301, m_selectedHeader.dateText);
    // Any other side value leaves this line blank.
    if (m_selectedHeader.firstSide == 0)
        fact(342, "NATO");
    else if (m_selectedHeader.firstSide == 1)
        fact(342, "Soviet Bloc");
    fact(381, entries[std::size_t(m_selectedEntry)].name);
    fact(423, m_selectedHeader.note);
}

void ScenarioChooserScreen::HandleScenarioChooserMouseDown(std::int16_t x, std::int16_t y)
{
    if (m_buttons.empty())
        return;
    // Only the first hit button among these is pressed.
    for (Button each : { kBack, kStart, kQuit, kPageUp, kPageDown, kPreviousEntry, kNextEntry }) {
        if (m_buttons[each].HitTest(x, y)) {
            m_buttons[each].SetState(1);
            break;
        }
    }
    WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    // The description arrows scroll on the press itself, with the same bounds IsShown uses. A
    // hidden arrow can still be hit, but it does nothing.
    if (m_buttons[kDescriptionUp].HitTest(x, y) && lines.m_firstWrappedLine >= 1)
        --lines.m_firstWrappedLine;
    if (m_buttons[kDescriptionDown].HitTest(x, y)
        && lines.m_firstWrappedLine + m_descriptionRowsShown < lines.m_wrappedLineCount)
        ++lines.m_firstWrappedLine;
    for (int i = kFirstSortButton; i < kButtonCount; ++i) {
        if (!m_buttons[std::size_t(i)].HitTest(x, y))
            continue;
        // The sort buttons act as a group: the one hit is pressed and all others are released.
        // Hitting the current sort reloads the list anyway.
        for (int j = kFirstSortButton; j < kButtonCount; ++j)
            m_buttons[std::size_t(j)].SetState(j == i ? 1 : 0);
        // Reloading resets the selection to the first entry.
        SetSortMode(kSortKeys[std::size_t(i - kFirstSortButton)]);
        m_shell.PlayInterfaceSound("FlipButton.wav");
    }
}

void ScenarioChooserScreen::HandleScenarioChooserMouseUp(std::int16_t x, std::int16_t y)
{
    if (m_buttons.empty())
        return;
    // The button acts only if the mouse is released over it; either way its press is cleared. Only
    // one of these five is handled per release.
    for (Button each : { kBack, kPageUp, kPageDown, kPreviousEntry, kNextEntry }) {
        if (m_buttons[each].State() != 1)
            continue;
        m_buttons[each].SetState(0);
        if (m_buttons[each].HitTest(x, y))
            ActOnRelease(each);
        break;
    }
    // Start and Quit are checked separately from the five above.
    if (m_buttons[kStart].State() == 1) {
        m_buttons[kStart].SetState(0);
        if (m_buttons[kStart].HitTest(x, y))
            StartMainProgram();
    }
    if (m_buttons[kQuit].State() == 1) {
        m_buttons[kQuit].SetState(0);
        if (m_buttons[kQuit].HitTest(x, y))
            m_shell.RequestScreen(LauncherShell::kQuit);
    }
}

void ScenarioChooserScreen::ActOnRelease(Button which)
{
    const int count = EntryCount();
    switch (which) {
    case kBack:
        m_shell.RequestScreen(LauncherShell::kMainMenu);
        break;
    case kPageUp:
        if (count > 0) {
            // Moves back a page, never above the top, and selects the first row shown.
            m_firstListRow = std::max(m_firstListRow - kListRows, 0);
            m_selectedEntry = m_firstListRow;
            ShowSelectedEntry();
        }
        break;
    case kPageDown:
        // Only when a further page exists; the selection moves to its top row.
        if (count > 0 && m_firstListRow + kListRows < count) {
            m_firstListRow += kListRows;
            m_selectedEntry = m_firstListRow;
            ShowSelectedEntry();
        }
        break;
    case kPreviousEntry:
        if (m_selectedEntry >= 1) {
            --m_selectedEntry;
            // Moving above the first row shown scrolls the list up by one.
            if (m_selectedEntry < m_firstListRow)
                --m_firstListRow;
            ShowSelectedEntry();
        }
        break;
    case kNextEntry:
        if (m_selectedEntry < count - 1) {
            ++m_selectedEntry;
            // Moving below the last row shown scrolls the list down by one.
            if (m_selectedEntry > m_firstListRow + kListRows - 1)
                ++m_firstListRow;
            ShowSelectedEntry();
        }
        break;
    default:
        break;
    }
}

void ScenarioChooserScreen::StartMainProgram()
{
    // "-f": started by the launcher, which the battle's exit brings back.
    std::vector<std::string> args { "-f" };
    // A saved network-hosting battle gives "-f", "-h", "-o" and the file name.
    if (const std::string_view option = GameTypeOption(m_shell.m_gameTypeLetter); !option.empty())
        args.emplace_back(option);
    if (!m_shell.m_newGame)
        args.emplace_back("-o");
    // With no entries the program starts without a file.
    if (EntryCount() > 0)
        args.push_back(m_shell.m_scenarioList.entries[std::size_t(m_selectedEntry)].name);
    // The music ends before the main program starts.
    m_shell.StopMusic();
    m_shell.ShowPleaseWait(kLoadingPleaseWait);
    // StartProgram has already shown the error, so only the box is taken down and the player stays
    // on this screen.
    if (!m_shell.StartProgram("vl", args)) {
        m_shell.HidePleaseWait();
        return;
    }
    m_shell.RequestScreen(LauncherShell::kQuit);
}
