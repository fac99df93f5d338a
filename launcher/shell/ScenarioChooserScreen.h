#pragma once
// Screen 8, the scenario chooser: the list of battle files of the chosen game
// type, eight rows at a time, with the selected file's picture, description
// and facts; six buttons re-sort the list (re-reading the folder); Start runs
// the main program on the selected file and ends the launcher.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/shell/Image16.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "launcher/shell/ScenarioFileList.h"
#include "platform/core/Rect.h"
#include "platform/gfx/Surface.h"

class LauncherShell;

// The main program's option for a game-type letter, one argument ("-c"
// joins, "-e" e-mail, "-t" hot seat, "-h" hosts); empty for 'S' and any
// other letter.
std::string_view GameTypeOption(char gameTypeLetter);

class ScenarioChooserScreen final : public LauncherScreen {
public:
    enum Button {
        kBack,
        kStart,
        kQuit,
        kPreviousEntry,
        kPageUp,
        kPageDown,
        kNextEntry,
        kDescriptionUp,
        kDescriptionDown,
        kSortBySizeButton,
        kSortByLengthButton,
        kSortByDateButton,
        kSortBySideButton,
        kSortByFileNameButton,
        kSortByNoteButton,
        kButtonCount
    };
    static constexpr int kFirstSortButton = kSortBySizeButton;
    // The buttons on "controls.bmp", then the sort buttons on "controls4.bmp".
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 16, 432, 97, 27, 193, 145, 290, 145 },
        { 121, 432, 97, 27, 0, 81, 97, 81 },
        { 226, 432, 97, 27, 194, 0, 291, 0 },
        { 303, 104, 21, 21, 117, 148, 145, 148 },
        { 300, 131, 25, 27, 142, 173, 198, 173 },
        { 303, 200, 25, 27, 117, 173, 173, 173 },
        { 303, 236, 21, 21, 60, 148, 89, 148 },
        { 303, 269, 21, 21, 117, 148, 145, 148 },
        { 303, 387, 21, 21, 60, 148, 89, 148 },
        { 383, 43, 32, 32, 0, 0, 32, 0 },
        { 588, 248, 32, 32, 0, 0, 32, 0 },
        { 588, 290, 32, 32, 0, 0, 32, 0 },
        { 588, 330, 32, 32, 0, 0, 32, 0 },
        { 588, 371, 32, 32, 0, 0, 32, 0 },
        { 588, 411, 32, 32, 0, 0, 32, 0 },
    } };
    // The sort key of each sort button, in the table's order.
    static constexpr std::array<std::int32_t, 6> kSortKeys { kSortBySize, kSortByLength, kSortByDate, kSortBySide,
        kSortByFileName, kSortByNote };
    static constexpr int kListRows = 8;
    // The fields of the backdrop the text is written in; the facts' fields
    // run from x 453 to 600, 20 pixels high.
    static constexpr platform::Rect kListBox { 24, 102, 298, 236 };
    static constexpr platform::Rect kDescriptionBox { 24, 269, 298, 405 };
    static constexpr platform::Rect kSizeBox { 336, 48, 376, 68 };
    static constexpr int kDescriptionRows = 8;
    static constexpr platform::gfx::Pixel kTextColour = platform::gfx::Rgb(183, 170, 109);
    static constexpr platform::gfx::Pixel kSelectedColour = platform::gfx::Rgb(200, 200, 0);

    explicit ScenarioChooserScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void EnterScenarioChooser();
    void LeaveScenarioChooser();
    void PaintScenarioChooser(platform::gfx::Surface& backBuffer);
    void PaintScenarioChooserOverlay(LauncherOverlay& overlay);
    void HandleScenarioChooserMouseDown(std::int16_t x, std::int16_t y);
    void HandleScenarioChooserMouseUp(std::int16_t x, std::int16_t y);
    bool ScenarioChooserTimer() { return false; }
    void HandleScenarioChooserKey(std::uint32_t /*key*/) { }

    void ReloadScenarioChooser();
    void SetSortMode(std::int32_t mode);
    void LoadScenarioPicture();
    // Runs "vl" on the selected file and ends the launcher; a "vl" that does
    // not start has been told, and the chooser stays (its music is off).
    void StartMainProgram();

    // What the screen shows (tests).
    int SelectedEntry() const { return m_selectedEntry; }
    int FirstListRow() const { return m_firstListRow; }
    const ScenarioHeaderInfo& SelectedHeader() const { return m_selectedHeader; }
    const Image16& Picture() const { return m_picture; }
    const ImageButton* GetButton(Button which) const
    {
        return m_buttons.empty() ? nullptr : &m_buttons[std::size_t(which)];
    }
    // Whether the button is drawn as things stand.
    bool IsShown(Button which) const;

    void OnEnter() override { EnterScenarioChooser(); }
    void OnLeave() override { LeaveScenarioChooser(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintScenarioChooser(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintScenarioChooserOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleScenarioChooserMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleScenarioChooserMouseUp(x, y); }
    bool OnTimer() override { return ScenarioChooserTimer(); }
    void OnKey(std::uint32_t key) override { HandleScenarioChooserKey(key); }

private:
    int EntryCount() const;
    // Reads the selected file's head (re-wrapping its description) and loads
    // its picture.
    void ShowSelectedEntry();
    void ActOnRelease(Button which);

    LauncherShell& m_shell;
    std::vector<ImageButton> m_buttons;
    std::int32_t m_selectedEntry = 0;
    std::int32_t m_firstListRow = 0;
    std::int32_t m_descriptionRowsShown = kDescriptionRows;
    ScenarioHeaderInfo m_selectedHeader;
    Image16 m_picture;
};
