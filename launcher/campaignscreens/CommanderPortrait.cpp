/*
 * Draws the commander on the campaign screens: a portrait cut from the nation's sheet or else the
 * campaign's patch, then the nation's badge from the controls sheet, and four lines of facts. The
 * patch image is kept on the shell together with a flag saying it was tried. As a result it is
 * looked for only once, until ReleasePatchImage clears both.
 */
#include "launcher/campaignscreens/CommanderPortrait.h"

#include <string>

#include "launcher/campaign/CampaignDates.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"

namespace {

constexpr int kBadgeWidth = 46;
constexpr int kBadgeHeight = 48;
constexpr int kPatchWidth = 122;
constexpr int kPatchHeight = 99;

} // namespace

void DrawCommanderPortrait(LauncherShell& shell, const CampaignRecord& record, platform::gfx::Surface& target, int x,
    int y, int badgeX, int badgeY)
{
    // Any negative m_portrait takes the patch. A nation without a sheet leaves the portrait's
    // place blank.
    if (record.m_portrait >= 0) {
        if (const Image16* sheet = shell.Portraits().Portraits(record.m_nation)) {
            const platform::Point from = GetPortraitOrigin(record.m_portrait);
            BlitToTarget(target, x, y, *sheet, from.x, from.y, LeaderPortraits::kPortraitWidth,
                LeaderPortraits::kPortraitHeight);
        }
    } else {
        DrawCampaignPatch(shell, record, target, x, y);
    }
    // The badge is drawn in either case.
    const platform::Point badge = GetPortraitCell(record.m_nation);
    BlitKeyedToTarget(target, badgeX, badgeY, shell.ControlsSheet(), badge.x, badge.y, kBadgeWidth, kBadgeHeight);
}

void DrawCampaignPatch(LauncherShell& shell, const CampaignRecord& record, platform::gfx::Surface& target, int x, int y)
{
    if (!shell.m_patchImageTried) {
        // The flag is set before loading, so a missing patch is not sought again on every paint.
        shell.m_patchImageTried = true;
        const std::string& definition = record.m_regionPrefix;
        // The definition file's name without its four-character extension.
        if (definition.size() > 4)
            shell.m_patchImage
                = LoadOptionalImage(shell.Services(), definition.substr(0, definition.size() - 4) + "_patch.bmp");
    }
    if (shell.m_patchImage)
        BlitToTarget(target, x + 4, y + 3, *shell.m_patchImage, 0, 0, kPatchWidth, kPatchHeight);
}

void DrawCommanderFacts(LauncherOverlay& overlay, const CampaignRecord& record, int x, const int (&rows)[4])
{
    constexpr platform::gfx::Pixel kYellow = platform::gfx::Rgb(200, 200, 0);
    constexpr platform::gfx::Pixel kNameYellow = platform::gfx::Rgb(200, 210, 0);
    const auto fact = [&](int y, std::string_view text, platform::gfx::Pixel colour) {
        overlay.DrawTextLine(x, y, text, colour, { 102, y - 2, 320, y + 18 });
    };
    fact(rows[0], GetRankName(record.m_nation, record.m_rank), kNameYellow);
    fact(rows[1], record.m_name, kNameYellow);
    fact(rows[2], ShortFormationName(record.m_formationName), kYellow);
    // The date shown is the current date moved on by the day offset.
    fact(rows[3], FormatShortDate(record.m_currentDate + record.m_dayOffset), kYellow);
}

void ReleasePatchImage(LauncherShell& shell)
{
    shell.m_patchImage.reset();
    shell.m_patchImageTried = false;
}
