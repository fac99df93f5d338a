/*
 * Builds the fate screen from flags that the shell holds. On entry it picks the picture and, for a
 * hit commander or a chain's end text, wraps that text into the shell's shared line table.
 * Painting draws the backdrop, the picture in the rect for its case and the button. The overlay
 * adds the wrapped text and the promotion and decoration news. Leaving drops the button and
 * picture and clears the news flags.
 */
#include "launcher/campaignscreens/FateScreen.h"

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CommanderFate.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "launcher/shell/LeaderPortraits.h"

namespace {

constexpr platform::gfx::Pixel kTan = platform::gfx::Rgb(183, 170, 109);

} // namespace

void FateScreen::LoadFateScreen()
{
    platform::Services& services = m_shell.Services();
    m_shell.Backdrop().LoadFile(services, "promotionscrn.bmp");
    m_button = std::make_unique<ImageButton>(MakeButton(kContinueButton, m_shell.ControlsSheet()));
    WrappedLineTable& lines = m_shell.m_wrappedLineTable;
    // The shared table may still hold another screen's lines. Emptying it here means nothing shows
    // unless this screen wraps text.
    lines.m_wrappedLineCount = 0;
    lines.m_firstWrappedLine = 0;
    m_showText = false;
    CampaignContext& context = m_shell.Campaign();
    if (m_shell.m_fateCommanderHit) {
        // The fate is chosen on entry. A save error is shown, and the screen still goes on with
        // the fate's picture and text.
        const CommanderFate fate = ChooseCommanderFate(context);
        if (!fate.saveError.empty())
            context.ShowMessage(fate.saveError, kWriteErrorCaption);
        m_pictureName = fate.picture;
        // The text is wrapped to kTextWidth, 570 pixels: from x 36 to 4 short of the box's right
        // edge at 610.
        WrapTextToWidth(fate.text, kTextWidth, lines);
        m_showText = true;
    } else {
        m_pictureName = FatePictureName(context.g_campaign);
        // A completed chain's closing words go where the fate text goes.
        if (m_shell.m_fateCampaignOver && !m_shell.m_fateEndText.empty()) {
            WrapTextToWidth(m_shell.m_fateEndText, kTextWidth, lines);
            m_showText = true;
        }
    }
    // A picture that fails to load leaves m_picture null, and then no picture is drawn.
    m_picture = LoadOptionalImage(services, m_pictureName);
}

void FateScreen::UnloadFateScreen()
{
    // Without the button, the mouse handlers do nothing.
    m_button.reset();
    m_picture.reset();
    // The news was shown once.
    m_shell.m_fateCampaignOver = false;
    m_shell.m_fateCommanderHit = false;
    m_shell.m_fatePromotion = false;
    m_shell.m_fateDecoration = false;
}

platform::Rect FateScreen::PictureRect() const
{
    const CampaignRecord& campaign = m_shell.Campaign().g_campaign;
    // The cases are tried in order: a hit commander first, then a linked campaign, then a nation
    // other than 0, and otherwise the last rect.
    if (m_shell.m_fateCommanderHit)
        return platform::Rect::FromPointSize({ 167, 30 }, { 266, 233 });
    if (campaign.m_linked)
        return platform::Rect::FromPointSize({ 180, 60 }, { 271, 240 });
    if (campaign.m_nation != 0)
        return platform::Rect::FromPointSize({ 152, 30 }, { 338, 296 });
    return platform::Rect::FromPointSize({ 97, 30 }, { 446, 292 });
}

void FateScreen::PaintFateScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    if (m_picture) {
        const platform::Rect at = PictureRect();
        // Only the rect's width and height are copied, taken from the picture's top-left corner.
        BlitToTarget(backBuffer, at.left, at.top, *m_picture, 0, 0, at.Width(), at.Height());
    }
    if (m_button)
        m_button->Draw(backBuffer);
}

void FateScreen::PaintFateOverlay(LauncherOverlay& overlay)
{
    if (m_showText) {
        const WrappedLineTable& lines = m_shell.m_wrappedLineTable;
        // Only the lines whole in the field.
        for (int line = 0; line < lines.m_wrappedLineCount && line < WrappedLineTable::kMaxLines
             && 345 + 20 * line + 16 <= kTextBox.bottom;
             ++line)
            overlay.DrawTextLine(36, 345 + 20 * line, lines.m_wrappedLines[std::size_t(line)], kTan, kTextBox);
    }
    // The news of a promotion and of a decoration, each wrapped to the
    // field, one after the other.
    int y = 353;
    const auto news = [&](std::string_view text) {
        for (const std::string& line : WrapTextLines(text, kTextWidth, m_shell.m_wrappedLineTable.m_measure, 6)) {
            // News lines start at 353 and stop before passing 458. Rows at 353, 373, 393, 413 and
            // 433 fit, so at most five lines show across both kinds of news.
            if (y + 16 > kTextBox.bottom)
                return;
            overlay.DrawTextLine(36, y, line, kTan, kTextBox);
            y += 20;
        }
    };
    if (m_shell.m_fatePromotion)
        news(kPromotionText);
    if (m_shell.m_fateDecoration)
        news(std::string(kDecorationText) + " " + std::string(kDecorationFormat) + m_shell.m_fateDecorationName);
}

void FateScreen::HandleFateMouseDown(std::int16_t x, std::int16_t y)
{
    if (m_button && m_button->HitTest(x, y))
        m_button->SetState(1);
}

void FateScreen::HandleFateMouseUp(std::int16_t x, std::int16_t y)
{
    if (!m_button || m_button->State() != 1)
        return;
    m_button->SetState(0);
    if (m_button->HitTest(x, y))
        m_shell.RequestScreen(LauncherShell::kCampaignStatus);
}
