/*
 * Runs the new-campaign screen over a NewCampaignChoices that is made afresh on each entry from
 * the shell's campaign context. The selected choice's description is wrapped into the shell's
 * shared line table, and the paint, overlay and mouse methods all read the choices and that table.
 * The arrows act when pressed, while back, create and exit light on press and act on release.
 * Create passes the choices, the generator's level rolls and the dialogs to CreateNewCampaign, and
 * moves to the status screen when that succeeds.
 */
#include "launcher/campaignscreens/NewCampaignScreen.h"

#include <algorithm>
#include <string>

#include "launcher/campaign/CampaignDates.h"
#include "launcher/campaign/NationTables.h"
#include "launcher/campaignscreens/CampaignDialogs.h"
#include "launcher/campaignscreens/CommanderPortrait.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"

namespace {

constexpr platform::gfx::Pixel kTan = platform::gfx::Rgb(183, 170, 109);
constexpr platform::gfx::Pixel kYellow = platform::gfx::Rgb(200, 200, 0);

} // namespace

NewCampaignScreen::NewCampaignScreen(LauncherShell& shell, NewCampaignDialogs* dialogs)
    : m_shell(shell)
    , m_dialogs(dialogs)
{
    // Without dialogs from the caller, the screen makes and owns the launcher's own, so m_dialogs
    // is never null after construction.
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<LauncherCampaignDialogs>(shell);
        m_dialogs = m_ownDialogs.get();
    }
}

NewCampaignScreen::~NewCampaignScreen() = default;

void NewCampaignScreen::LoadNewCampaignScreen()
{
    // Opens on the first choice with the command level 1, whatever it
    // proposes.
    m_choices = std::make_unique<NewCampaignChoices>(m_shell.Campaign());
    // The choices must exist before the description is wrapped, because the wrapping reads them.
    WrapSelectedDescription();
    m_shell.Backdrop().LoadFile(m_shell.Services(), "NewCamp.bmp");
    m_buttons.clear();
    for (const ButtonSpec& spec : kButtons)
        m_buttons.push_back(MakeButton(spec, m_shell.ControlsSheet()));
}

void NewCampaignScreen::UnloadNewCampaignScreen()
{
    m_buttons.clear();
    m_choices.reset();
}

void NewCampaignScreen::WrapSelectedDescription()
{
    WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    // With no campaign offered, the table is emptied and no description shows.
    if (m_choices->m_segments.empty()) {
        lines.m_wrappedLineCount = 0;
        lines.m_firstWrappedLine = 0;
        return;
    }
    // The description file's line ends are no breaks of the text shown:
    // drawn, they would be glyphs of their own.
    std::string text = m_choices->m_description.m_description;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // A description ending "winter.\r\n" becomes "winter.  " after the replacement, and "winter."
    // after this trim.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // The width is 288 - 33 - 2 = 253 pixels: from the text's x to 2 short of the box's right
    // edge.
    WrapTextToWidth(text, kDescriptionWidth, lines);
}

void NewCampaignScreen::PaintNewCampaignScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    // Before entry or after leaving, only the backdrop is drawn.
    if (!m_choices || m_buttons.empty())
        return;
    const int count = static_cast<int>(m_choices->m_segments.size());
    const WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    // Each arrow shows only where it can move, so with a single campaign offered neither choice
    // arrow is drawn.
    if (m_choices->m_selected > 0)
        m_buttons[kChoiceUp].Draw(backBuffer);
    if (m_choices->m_selected < count - 1)
        m_buttons[kChoiceDown].Draw(backBuffer);
    if (lines.m_firstWrappedLine > 0)
        m_buttons[kTextUp].Draw(backBuffer);
    // With 14 wrapped lines and the top at 4, 4 + 10 is not below 14, so the last line shows and
    // the down arrow is hidden.
    if (lines.m_firstWrappedLine + kTextPage < lines.m_wrappedLineCount)
        m_buttons[kTextDown].Draw(backBuffer);
    for (const Button always : { kBack, kCreate, kExit })
        m_buttons[always].Draw(backBuffer);
    if (!m_choices->IsLinked()) {
        m_buttons[kNation].Draw(backBuffer);
        m_buttons[kLevel].Draw(backBuffer);
    }
}

void NewCampaignScreen::PaintNewCampaignOverlay(LauncherOverlay& overlay)
{
    if (!m_choices)
        return;
    const NewCampaignChoices& choices = *m_choices;
    const int count = static_cast<int>(choices.m_names.size());
    // Up to kShownChoices names are written from m_firstShown, 16 pixels apart from y 123, with
    // the selected one in yellow and the rest in tan.
    for (int row = 0; row < NewCampaignChoices::kShownChoices && choices.m_firstShown + row < count; ++row) {
        const int choice = choices.m_firstShown + row;
        overlay.DrawTextLine(342, 123 + 16 * row, choices.m_names[std::size_t(choice)],
            choice == choices.m_selected ? kYellow : kTan, kChoicesBox);
    }
    const WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    // Ten description lines are written from the table's first shown line, 16 pixels apart from y
    // 232.
    for (int row = 0; row < kTextPage && lines.m_firstWrappedLine + row < lines.m_wrappedLineCount; ++row)
        overlay.DrawTextLine(33, 232 + 16 * row, lines.m_wrappedLines[std::size_t(lines.m_firstWrappedLine + row)],
            kTan, kDescriptionBox);
    const CampaignSegment& description = choices.m_description;
    // Each fact in its field of the backdrop, 20 pixels high from 2 above
    // the text: from the field's left edge to its right one.
    const auto fact = [&](int x, int y, std::string_view text, int left, int right) {
        overlay.DrawTextLine(x, y, text, kYellow, { left, y - 2, right, y + 18 });
    };
    fact(142, 157, GetCommandLevelName(choices.m_commandLevel), 140, 286);
    fact(142, 110, GetNationName(choices.m_chosenNation), 140, 286);
    fact(395, 386, FormatShortDate(description.m_startDate), 393, 503);
    fact(509, 386, FormatShortDate(description.m_endDate), 507, 620);
    fact(395, 339, description.GetRegionNameForDate(0), 393, 620);
    fact(340, 295, GetNationName(description.m_enemyNation), 338, 476);
    fact(482, 295, GetNationName(description.m_nation), 480, 620);
}

void NewCampaignScreen::HandleNewCampaignMouseDown(std::int16_t x, std::int16_t y)
{
    if (!m_choices || m_buttons.empty())
        return;
    for (const Button lit : { kBack, kCreate, kExit }) {
        if (m_buttons[lit].HitTest(x, y)) {
            m_buttons[lit].SetState(1);
            return;
        }
    }
    // The arrows act at once and never light; the nation and level arrows
    // are not there for a linked campaign.
    NewCampaignChoices& choices = *m_choices;
    WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    // The selection is kept so the description is rewrapped only when the arrows changed it; level
    // and nation changes keep the text.
    const int selected = choices.m_selected;
    // In this else-if chain, one press moves at most one thing.
    if (m_buttons[kLevel].HitTest(x, y)) {
        choices.NextCommandLevel();
    } else if (m_buttons[kNation].HitTest(x, y)) {
        choices.SwapNation();
    } else if (m_buttons[kChoiceUp].HitTest(x, y)) {
        choices.ChoiceUp();
    } else if (m_buttons[kChoiceDown].HitTest(x, y)) {
        choices.ChoiceDown();
    } else if (m_buttons[kTextUp].HitTest(x, y)) {
        if (lines.m_firstWrappedLine > 0)
            --lines.m_firstWrappedLine;
    } else if (m_buttons[kTextDown].HitTest(x, y)) {
        if (lines.m_firstWrappedLine + kTextPage < lines.m_wrappedLineCount)
            ++lines.m_firstWrappedLine;
    }
    if (choices.m_selected != selected)
        WrapSelectedDescription();
}

void NewCampaignScreen::HandleNewCampaignMouseUp(std::int16_t x, std::int16_t y)
{
    for (const Button lit : { kBack, kCreate, kExit }) {
        if (m_buttons.empty() || m_buttons[lit].State() != 1)
            continue;
        m_buttons[lit].SetState(0);
        if (!m_buttons[lit].HitTest(x, y))
            return;
        if (lit == kBack)
            m_shell.RequestScreen(LauncherShell::kCampaignSelect);
        else if (lit == kExit)
            m_shell.RequestScreen(LauncherShell::kQuit);
        else
            Create();
        return;
    }
}

void NewCampaignScreen::Create()
{
    // Nothing is offered: nothing to create.
    if (m_choices->m_segments.empty())
        return;
    // This is read before CreateNewCampaign runs, so the choice as it stood when create was
    // pressed decides whether the patch is dropped.
    const bool linked = m_choices->IsLinked();
    // A false result leaves the player on this screen, with the choices as they are.
    if (!CreateNewCampaign(m_shell.Campaign(), *m_choices, m_shell.Generator().levelRolls, *m_dialogs))
        return;
    // The status screen shows the new linked campaign's own patch.
    if (linked)
        ReleasePatchImage(m_shell);
    m_shell.RequestScreen(LauncherShell::kCampaignStatus);
}
