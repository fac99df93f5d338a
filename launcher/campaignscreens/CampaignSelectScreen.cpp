/*
 * Lists the campaign files of the campaign folder, reads the selected one's summary into the
 * selection record for the portrait, facts and title, and turns button releases into actions.
 * Loading builds the buttons and the list. Reading the list resets the selection to the first row
 * and reads its summary, and each row step reads again. Continue reads the whole file into the
 * running campaign and, when that read is refused, can restore the campaign's backup. Delete
 * removes the file and its companions and rebuilds the list; unloading drops the buttons, the list
 * and the kept patch image.
 */
#include "launcher/campaignscreens/CampaignSelectScreen.h"

#include <utility>

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignDates.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignTables.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "launcher/campaignscreens/CommanderPortrait.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/ui/MessageBoxes.h"

namespace {

constexpr platform::gfx::Pixel kTan = platform::gfx::Rgb(183, 170, 109);
constexpr platform::gfx::Pixel kYellow = platform::gfx::Rgb(200, 200, 0);

// The extension alone, in any letter case, picks the linked reader and the linked backup flag;
// anything else counts as a single campaign.
bool IsLinkedFile(std::string_view fileName) { return EndsWithNoCase(fileName, ".ccl"); }

} // namespace

// The name ends before the first "(" and loses the blanks and tabs before it: "1st Armd Div (UK)"
// gives "1st Armd Div"; with no "(" the whole text is kept, only trimmed at its end.
std::string ShortFormationName(std::string_view text)
{
    std::string name(text.substr(0, text.find('(')));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    return name;
}

void FreeFileList(std::vector<std::string>& list) { list.clear(); }

void CampaignSelectScreen::LoadCampaignSelectScreen()
{
    // The button list doubles as the loaded mark: while it is empty, painting draws only the
    // backdrop.
    m_shell.Backdrop().LoadFile(m_shell.Services(), "CAMPCMDR.BMP");
    m_buttons.clear();
    for (const ButtonSpec& spec : kButtons)
        m_buttons.push_back(MakeButton(spec, m_shell.ControlsSheet()));
    BuildFileList();
}

void CampaignSelectScreen::UnloadCampaignSelectScreen()
{
    m_buttons.clear();
    FreeFileList(m_files);
    // The next screen may show another campaign's patch.
    ReleasePatchImage(m_shell);
}

void CampaignSelectScreen::BuildFileList()
{
    FreeFileList(m_files);
    m_files = ListFilesOfTwoPatterns(m_shell.Campaign().folder, "*.ccd", "*.ccl");
    // A fresh list always starts at its first row, so the row index stays inside the new list even
    // when the list shrank.
    m_selectedRow = 0;
    m_firstShownRow = 0;
    ReleasePatchImage(m_shell);
    // With no files nothing is read and the selection record keeps whatever it held; painting and
    // the overlay skip it then.
    if (!m_files.empty())
        ReadSelectedCampaign();
}

void CampaignSelectScreen::ReadSelectedCampaign()
{
    ReleasePatchImage(m_shell);
    CampaignContext& context = m_shell.Campaign();
    // The index is kept inside m_files by its callers: the list rebuild resets it to 0, and the
    // row buttons stop at the last file.
    const std::string& file = m_files[std::size_t(m_selectedRow)];
    // What does not read is left as the reader leaves it.
    if (IsLinkedFile(file))
        ReadLinkedCampaignSummary(context, file, context.g_selectedCampaign);
    else
        ReadCampaignSummary(context, file, context.g_selectedCampaign);
}

void CampaignSelectScreen::PaintCampaignSelectScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    if (m_buttons.empty())
        return;
    const int count = static_cast<int>(m_files.size());
    if (count > 0) {
        DrawCommanderPortrait(m_shell, m_shell.Campaign().g_selectedCampaign, backBuffer, 52, 170, 236, 200);
        // The up arrow shows only off the first row, and the down arrow only while a further file
        // exists within the fourteen listed rows; nothing in this file moves m_firstShownRow from
        // 0.
        if (m_selectedRow > m_firstShownRow)
            m_buttons[kRowUp].Draw(backBuffer);
        if (m_selectedRow < count - 1 && m_selectedRow < kLastRow)
            m_buttons[kRowDown].Draw(backBuffer);
    }
    // These four are drawn even with an empty list; their actions check the list themselves.
    for (const Button always : { kNewCampaign, kContinue, kDelete, kBack })
        m_buttons[always].Draw(backBuffer);
}

std::string CampaignSelectScreen::CampaignTitle() const
{
    CampaignContext& context = m_shell.Campaign();
    const CampaignRecord& selected = context.g_selectedCampaign;
    // A single campaign carries a description index: its title is that entry of all the
    // descriptions, or empty when the index falls outside them.
    if (selected.m_charSection != -1) {
        std::vector<std::string> titles;
        std::vector<CampaignSegment> segments;
        ReadAllCampaignDescriptions(context, titles, segments);
        if (selected.m_charSection >= 0 && selected.m_charSection < static_cast<int>(titles.size()))
            return titles[std::size_t(selected.m_charSection)];
        return {};
    }
    // Otherwise a linked campaign is named by its tree's title, read only when the region prefix
    // is set; a read that reports an error gives no title.
    if (!selected.m_regionPrefix.empty()) {
        LinkedCampaignTree tree;
        if (tree.Read(context, selected.m_regionPrefix).empty())
            return tree.m_title;
    }
    return {};
}

void CampaignSelectScreen::PaintCampaignSelectOverlay(LauncherOverlay& overlay)
{
    if (m_files.empty())
        return;
    const int count = static_cast<int>(m_files.size());
    // Rows sit 16 pixels apart from y 180, so row 13, the last one listed, is at 388.
    for (int row = 0; row <= kLastRow && row < count; ++row)
        overlay.DrawTextLine(
            336, 180 + 16 * row, m_files[std::size_t(row)], row == m_selectedRow ? kYellow : kTan, kFilesBox);
    const CampaignRecord& selected = m_shell.Campaign().g_selectedCampaign;
    DrawCommanderFacts(overlay, selected, 106, { 303, 346, 388, 431 });
    if (const std::string title = CampaignTitle(); !title.empty())
        overlay.DrawTextLine(336, 431, title, kYellow, kTitleBox);
}

void CampaignSelectScreen::HandleCampaignSelectMouseDown(std::int16_t x, std::int16_t y)
{
    // The first button under the point lights; a list row takes no click.
    for (ImageButton& button : m_buttons) {
        // The list rows are overlay text, not buttons, so only the six buttons can light, hidden
        // arrows included.
        if (button.HitTest(x, y)) {
            button.SetState(1);
            return;
        }
    }
}

void CampaignSelectScreen::HandleCampaignSelectMouseUp(std::int16_t x, std::int16_t y)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // Only a button lit by the press acts, and only if the release is still over it, so
        // dragging off cancels.
        if (m_buttons[i].State() != 1)
            continue;
        m_buttons[i].SetState(0);
        if (m_buttons[i].HitTest(x, y))
            Act(static_cast<Button>(i));
        return;
    }
}

void CampaignSelectScreen::Act(Button which)
{
    const int count = static_cast<int>(m_files.size());
    switch (which) {
    case kNewCampaign:
        m_shell.RequestScreen(LauncherShell::kNewCampaign);
        break;
    case kContinue:
        ContinueSelectedCampaign();
        break;
    case kDelete:
        DeleteSelectedCampaign();
        break;
    case kBack:
        m_shell.RequestScreen(LauncherShell::kMainMenu);
        break;
    case kRowUp:
        // The row bounds are tested again here because a hidden arrow still lights and acts on
        // release.
        if (m_selectedRow > 0) {
            --m_selectedRow;
            ReadSelectedCampaign();
        }
        break;
    case kRowDown:
        // Example: with twenty files the selection stops at row 13, so files past the fourteenth
        // can't be chosen.
        if (m_selectedRow < count - 1 && m_selectedRow < kLastRow) {
            ++m_selectedRow;
            ReadSelectedCampaign();
        }
        break;
    case kButtonCount:
        break;
    }
}

void CampaignSelectScreen::ContinueSelectedCampaign()
{
    if (m_files.empty())
        return;
    CampaignContext& context = m_shell.Campaign();
    // The refusal text of the full read decides: empty means the running campaign now holds the
    // file and the status screen follows.
    const std::string file = m_files[std::size_t(m_selectedRow)];
    const std::string refusal = ReadCampaign(context, context.g_campaign, file);
    if (refusal.empty()) {
        m_shell.RequestScreen(LauncherShell::kCampaignStatus);
        return;
    }
    // A campaign that does not read is no campaign to play; its backup, the
    // campaign before its last change, may be.
    context.ShowMessage(refusal, kCampaignErrorCaption);
    const std::string stem(CampaignFileStem(file));
    // The backup shares the file's stem with the ".ccx" extension; without it there is nothing to
    // offer.
    if (!FileExists(context.folder, stem + ".ccx"))
        return;
    if (m_shell.Services().boxes.Show(std::string(kBackupQuestion), "", platform::ui::kBoxYesNo)
        != platform::ui::kAnswerYes)
        return;
    // The backup restores into a fresh record named by the stem, with the linked flag taken from
    // the extension, and replaces the running campaign only when it reports no failure.
    CampaignRecord restored;
    restored.m_name = stem;
    restored.m_linked = IsLinkedFile(file) ? 1 : 0;
    if (const std::string failure = restored.RestoreBackup(context); !failure.empty()) {
        context.ShowMessage(failure, kCampaignErrorCaption);
        return;
    }
    context.g_campaign = std::move(restored);
    m_shell.RequestScreen(LauncherShell::kCampaignStatus);
}

void CampaignSelectScreen::DeleteSelectedCampaign()
{
    if (m_files.empty())
        return;
    const std::string file = m_files[std::size_t(m_selectedRow)];
    const std::filesystem::path& folder = m_shell.Campaign().folder;
    RemoveFilesNamedNoCase(folder, file);
    // The companions: the last three characters replaced, whatever they were.
    const std::string base = file.substr(0, file.size() >= 3 ? file.size() - 3 : 0);
    for (const char* extension : { "cpn", "org", "map", "ccx" })
        RemoveFilesNamedNoCase(folder, base + extension);
    // Rebuilding resets the selection to the first row and reads its summary, so the deleted
    // file's facts no longer show.
    BuildFileList();
}
