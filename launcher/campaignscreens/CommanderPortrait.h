#pragma once
// The commander as the campaign screens show him: his portrait from his
// nation's sheet, or the campaign's patch for a campaign without one, and
// the nation's badge.

#include "launcher/campaign/CampaignRecord.h"
#include "platform/gfx/Surface.h"

class LauncherOverlay;
class LauncherShell;

// Portrait cell m_portrait of the nation's sheet at (x, y), or the patch when
// the portrait is -1; then the nation's 46 x 48 badge at the badge position.
void DrawCommanderPortrait(LauncherShell& shell, const CampaignRecord& record, platform::gfx::Surface& target, int x,
    int y, int badgeX, int badgeY);
// "<definition stem>_patch.bmp" (the definition file named by m_regionPrefix
// without its extension), loaded on first use and kept by the shell, drawn
// 122 x 99 at (x + 4, y + 3). A campaign without a patch shows none.
void DrawCampaignPatch(
    LauncherShell& shell, const CampaignRecord& record, platform::gfx::Surface& target, int x, int y);
// The commander's rank, name, unit and date from x, at the four rows' y, each
// in its field of the backdrop (x 102 to 320, 20 pixels high from 2 above the
// text).
void DrawCommanderFacts(LauncherOverlay& overlay, const CampaignRecord& record, int x, const int (&rows)[4]);
// Drops the kept patch: the next drawing loads the campaign's own.
void ReleasePatchImage(LauncherShell& shell);
