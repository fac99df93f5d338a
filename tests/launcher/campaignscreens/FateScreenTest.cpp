// The fate screen on the headless picture host: each fate of a hit commander
// at a fixed clock (its picture, place and size, its text wrapped to the picture's width and
// the campaign saved), a failed save, the promotion and decoration texts, a
// single and a linked campaign's pictures and a completed chain's end text;
// Continue to the status screen. The built picture of a single campaign's
// news fits a decoration as well as a promotion.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "launcher/campaign/CommanderFate.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Png.h"
#include "platform/ui/MessageBoxes.h"
#include "tools/art/LauncherArt.h"

namespace {

// The fate a clock time rolls: the roll ChooseCommanderFate makes first.
FateOutcome OutcomeAt(std::int64_t time)
{
    LauncherRandom random;
    random.SetTimeSource([time] { return time; });
    random.SeedRandom();
    const int roll = random.RollRandom(100);
    return roll < 21 ? FateOutcome::kCaptured : roll < 41 ? FateOutcome::kKilled : FateOutcome::kWounded;
}

// The first time from `from` on that rolls the outcome.
std::int64_t TimeOf(FateOutcome outcome, std::int64_t from)
{
    while (OutcomeAt(from) != outcome)
        ++from;
    return from;
}

// Whether the word stands written in the art's stroke letters anywhere on the
// picture: every pixel of its strokes one colour, at a scale of 1 to 3,
// plain or condensed, the ground between the strokes mostly of other
// colours.
bool HasStrokeWord(const platform::gfx::Surface& picture, std::string_view word)
{
    constexpr platform::gfx::Pixel kInk = platform::gfx::Rgb(255, 255, 255);
    for (int scale = 1; scale <= 3; ++scale) {
        for (const bool condensed : { false, true }) {
            platform::gfx::Surface pattern(8 * scale * (int(word.size()) + 1), 16 * scale, 0);
            art::DrawStrokeText(pattern, { 0, 0 }, word, kInk, scale, condensed);
            // The strokes, and the ground between them inside their bounds.
            platform::Rect bounds { pattern.Width(), pattern.Height(), 0, 0 };
            for (int y = 0; y < pattern.Height(); ++y)
                for (int x = 0; x < pattern.Width(); ++x)
                    if (pattern.GetPixel(x, y) == kInk)
                        bounds = { std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                            std::max(bounds.bottom, y + 1) };
            std::vector<platform::Point> ink, ground;
            for (int y = bounds.top; y < bounds.bottom; ++y)
                for (int x = bounds.left; x < bounds.right; ++x)
                    (pattern.GetPixel(x, y) == kInk ? ink : ground).push_back({ x, y });
            for (int oy = 0; oy + pattern.Height() <= picture.Height(); ++oy)
                for (int ox = 0; ox + pattern.Width() <= picture.Width(); ++ox) {
                    const platform::gfx::Pixel colour = picture.GetPixel(ox + ink[0].x, oy + ink[0].y);
                    const bool inked = std::all_of(ink.begin(), ink.end(),
                        [&](platform::Point p) { return picture.GetPixel(ox + p.x, oy + p.y) == colour; });
                    if (!inked)
                        continue;
                    const auto other = std::count_if(ground.begin(), ground.end(),
                        [&](platform::Point p) { return picture.GetPixel(ox + p.x, oy + p.y) != colour; });
                    if (2 * other > static_cast<std::ptrdiff_t>(ground.size()))
                        return true;
                }
        }
    }
    return false;
}

} // namespace

class FateTest : public CampaignPlayTest {
protected:
    // One picture per name, a colour each.
    void WritePicture(const std::string& name, int w, int h, platform::gfx::Pixel colour)
    {
        ASSERT_TRUE(platform::gfx::WriteBmpFile(dir.Path(name), platform::gfx::Surface(w, h, colour)));
    }
    void WriteFatePictures()
    {
        WritePicture("promotionscrn.bmp", 640, 480, platform::gfx::Rgb(64, 64, 64));
        WritePicture("Wound10.bmp", 300, 300, platform::gfx::Rgb(248, 0, 0));
        WritePicture("Capture10.bmp", 300, 300, platform::gfx::Rgb(0, 248, 0));
        WritePicture("Dead10.bmp", 300, 300, platform::gfx::Rgb(0, 0, 248));
        WritePicture("Promotion10.bmp", 500, 400, platform::gfx::Rgb(248, 248, 0));
        WritePicture("Orvette_endgame.bmp", 300, 300, platform::gfx::Rgb(0, 248, 248));
    }
    // Whether the picture fills exactly the rectangle (its edges inside,
    // the pixels beside them the backdrop's).
    void ExpectPictureAt(const std::string& name, platform::Rect at)
    {
        const platform::gfx::Pixel picture = Image16(services, name).Surface().GetPixel(0, 0);
        const platform::gfx::Pixel backdrop = Image16(services, "promotionscrn.bmp").Surface().GetPixel(0, 0);
        EXPECT_EQ(Painted(at.left, at.top), picture) << name;
        EXPECT_EQ(Painted(at.right - 1, at.bottom - 1), picture) << name;
        EXPECT_EQ(Painted(at.right, at.bottom - 1), backdrop) << name;
        EXPECT_EQ(Painted(at.right - 1, at.bottom), backdrop) << name;
        EXPECT_EQ(Painted(at.left - 1, at.top), backdrop) << name;
    }
};

TEST_F(FateTest, AHitCommanderIsWoundedCapturedOrKilledAtAFixedClock)
{
    WriteFatePictures();
    struct Case {
        FateOutcome outcome;
        const char* picture;
        const char* firstWords[3]; // of the section's texts, any one
    };
    const Case cases[] = {
        { FateOutcome::kWounded, "Wound10.bmp", { "was struck", "A sniper's", "was thrown" } },
        { FateOutcome::kCaptured, "Capture10.bmp", { "was cut off", "Taken while", "Taken while" } },
        { FateOutcome::kKilled, "Dead10.bmp", { "was killed", "died when", "fell leading" } },
    };
    OpenCampaignScreens();
    CreateSingleCampaign();
    CampaignContext& context = shell->Campaign();
    const CampaignRecord created = [&] {
        CampaignRecord copy;
        EXPECT_EQ(ReadCampaign(context, copy, std::string(kName) + ".ccd"), "");
        return copy;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_EQ(ReadCampaign(context, context.g_campaign, std::string(kName) + ".ccd"), "");
        context.g_campaign.m_currentDate = created.m_currentDate;
        context.g_campaign.m_endDate = created.m_endDate;
        now = TimeOf(c.outcome, kTime);
        shell->m_fateCommanderHit = true;
        Enter(FateScreen::kId);
        EXPECT_EQ(fateScreen->PictureName(), c.picture);
        ExpectPictureAt(c.picture, platform::Rect::FromPointSize({ 167, 30 }, { 266, 233 }));
        const CampaignRecord& campaign = context.g_campaign;
        CampaignRecord saved;
        ASSERT_EQ(ReadCampaign(context, saved, std::string(kName) + ".ccd"), "");
        EXPECT_EQ(saved.m_currentDate, campaign.m_currentDate) << "saved at once";
        EXPECT_EQ(saved.m_endDate, campaign.m_endDate);
        if (c.outcome == FateOutcome::kWounded) {
            const int months = (campaign.m_currentDate - created.m_currentDate) / 100;
            EXPECT_TRUE(months >= 1 && months <= 3 && (campaign.m_currentDate - created.m_currentDate) % 100 == 0);
            EXPECT_FALSE(campaign.IsOver());
        } else {
            EXPECT_EQ(campaign.m_endDate, campaign.m_currentDate);
            EXPECT_TRUE(campaign.IsOver());
        }
        // The text, wrapped, from y 345, 20 apart, rank and name put in.
        const std::vector<Drawn> text = TextOf(*fateScreen);
        ASSERT_FALSE(text.empty());
        std::string joined;
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(text[i].x, 36);
            EXPECT_EQ(text[i].y, 345 + 20 * int(i));
            EXPECT_LE(shell->TextWidth(text[i].text), FateScreen::kTextWidth);
            joined += text[i].text + " ";
        }
        bool known = false;
        for (const char* words : c.firstWords)
            known |= joined.find(words) != std::string::npos;
        EXPECT_TRUE(known) << joined;
        EXPECT_NE(joined.find(kName), std::string::npos) << joined;
        EXPECT_EQ(joined.find('%'), std::string::npos);
        // Continue: the status screen.
        Click(FateScreen::kContinueButton);
        Tick();
        EXPECT_EQ(shell->CurrentScreen(), CampaignStatusScreen::kId);
        services.boxes.shown.clear();
        shell->m_fateCommanderHit = false;
    }
}

TEST_F(FateTest, AFateThatCannotBeSavedIsToldAsAWriteError)
{
    WriteFatePictures();
    OpenCampaignScreens();
    CreateSingleCampaign();
    shell->Campaign().g_campaign.m_formationName = "Broken\nName";
    shell->m_fateCommanderHit = true;
    services.boxes.Answer(platform::ui::kAnswerOk);
    Enter(FateScreen::kId);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "Write Error");
}

TEST_F(FateTest, PromotionAndDecorationStackUnderTheSingleCampaignsPicture)
{
    WriteFatePictures();
    OpenCampaignScreens();
    CreateSingleCampaign();
    const std::int32_t date = shell->Campaign().g_campaign.m_currentDate;
    shell->m_fatePromotion = true;
    shell->m_fateDecoration = true;
    shell->m_fateDecorationName = "Silver Star";
    Enter(FateScreen::kId);
    EXPECT_EQ(fateScreen->PictureName(), "Promotion10.bmp");
    ExpectPictureAt("Promotion10.bmp", platform::Rect::FromPointSize({ 152, 30 }, { 338, 296 }));
    // Each piece of news wrapped to the field, 20 pixels a line from 353.
    std::vector<Drawn> expected;
    std::string joined;
    for (const std::string& news : { std::string(FateScreen::kPromotionText),
             std::string(FateScreen::kDecorationText) + " your command have been granted the Silver Star" }) {
        for (const std::string& line :
            WrapTextLines(news, FateScreen::kTextWidth, shell->m_wrappedLineTable.m_measure, 6)) {
            expected.push_back({ 36, 353 + 20 * int(expected.size()), line, kTan });
            EXPECT_LE(shell->TextWidth(line), FateScreen::kTextWidth) << line;
            joined += line + " ";
        }
    }
    EXPECT_EQ(joined,
        std::string(FateScreen::kPromotionText) + " " + std::string(FateScreen::kDecorationText)
            + " your command have been granted the Silver Star ");
    EXPECT_EQ(TextOf(*fateScreen), expected);
    EXPECT_EQ(shell->Campaign().g_campaign.m_currentDate, date) << "no fate rolled";

    // The news goes with the screen; a decoration alone starts at 353.
    Enter(CampaignStatusScreen::kId);
    EXPECT_FALSE(shell->m_fatePromotion || shell->m_fateDecoration);
    shell->m_fateDecoration = true;
    Enter(FateScreen::kId);
    ASSERT_FALSE(TextOf(*fateScreen).empty());
    EXPECT_EQ(TextOf(*fateScreen)[0].y, 353);
    EXPECT_EQ(TextOf(*fateScreen)[0].text.rfind("Due to your unit's", 0), 0u);
}

TEST_F(FateTest, ACompletedChainShowsItsEndPictureAndText)
{
    WriteFatePictures();
    OpenCampaignScreens();
    CreateLinkedCampaign("Orvette run");
    shell->m_fateCampaignOver = true;
    shell->m_fateEndText = std::string(40, 'a') + " " + std::string(40, 'b') + " the end";
    Enter(FateScreen::kId);
    EXPECT_EQ(fateScreen->PictureName(), "Orvette_endgame.bmp");
    ExpectPictureAt("Orvette_endgame.bmp", platform::Rect::FromPointSize({ 180, 60 }, { 271, 240 }));
    const std::vector<Drawn> expected = {
        { 36, 345, std::string(40, 'a'), kTan },
        { 36, 365, std::string(40, 'b') + " the end", kTan },
    };
    EXPECT_EQ(TextOf(*fateScreen), expected);
}

TEST_F(FateTest, ANationZeroCampaignsPictureIsTheWideOne)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    shell->Campaign().g_campaign.m_nation = 0;
    Enter(FateScreen::kId);
    EXPECT_EQ(fateScreen->PictureName(), "Promotion0.bmp");
    EXPECT_EQ(fateScreen->PictureRect(), platform::Rect::FromPointSize({ 97, 30 }, { 446, 292 }));
    EXPECT_EQ(fateScreen->Picture(), nullptr) << "a missing picture is skipped";
    EXPECT_TRUE(services.boxes.shown.empty());
}

// The built picture of a single campaign's news is the same for a promotion
// and for a decoration: neither nation's claims a promotion (or a
// decoration) in words, so the screen of a decoration alone says nothing of
// a promotion. Both screens are written as renders to look at, and so is
// the status screen that follows, with the Silver Star (the third row of
// the decorations) among its medals.
TEST_F(FateTest, TheNewsPictureFitsADecorationWithoutPromotion)
{
    for (const char* nation : { "1", "10" }) {
        const std::string name = std::string("Promotion") + nation + ".bmp";
        SCOPED_TRACE(name);
        platform::gfx::Surface picture;
        ASSERT_EQ(platform::gfx::ReadBmpFile(DemoDataFolder() / name, picture), platform::gfx::BmpError::None);
        for (const char* word : { "PROMOT", "DECORAT", "RANK" })
            EXPECT_FALSE(HasStrokeWord(picture, word)) << word;
    }

    for (const char* file : { "promotionscrn.bmp", "Promotion10.bmp", "Charscrn.bmp", "Medals10.bmp" })
        std::filesystem::copy_file(DemoDataFolder() / file, dir.Path(file));
    OpenCampaignScreens();
    CreateSingleCampaign();
    struct Case {
        const char* render;
        bool promoted;
    };
    for (const Case c : { Case { "velmora-fate-decorated.png", false }, Case { "velmora-fate-promoted.png", true } }) {
        SCOPED_TRACE(c.render);
        shell->m_fatePromotion = c.promoted;
        shell->m_fateDecoration = true;
        shell->m_fateDecorationName = "Silver Star";
        Enter(FateScreen::kId);
        EXPECT_EQ(fateScreen->PictureName(), "Promotion10.bmp");
        ASSERT_NE(fateScreen->Picture(), nullptr) << "the built picture";
        platform::gfx::Surface shown = shell->BackBuffer();
        LauncherOverlay overlay(shown, font);
        std::vector<Drawn> text;
        overlay.RecordInto(&text);
        fateScreen->OnOverlay(overlay);
        std::string said;
        for (const Drawn& line : text)
            said += line.text + " ";
        std::transform(said.begin(), said.end(), said.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(said.find("promot") != std::string::npos, c.promoted) << said;
        EXPECT_NE(said.find("silver star"), std::string::npos) << said;
        std::filesystem::create_directories(VL_RENDER_DIR);
        EXPECT_TRUE(platform::gfx::WritePngFile(std::filesystem::path(VL_RENDER_DIR) / c.render, shown));
        Enter(CampaignStatusScreen::kId);
    }
    shell->Campaign().g_campaign.m_decorationCounts = { 0, 0, 1, 0, 0, 0 };
    platform::gfx::Surface status = shell->BackBuffer();
    statusScreen->OnPaint(status);
    LauncherOverlay overlay(status, font);
    statusScreen->OnOverlay(overlay);
    EXPECT_TRUE(
        platform::gfx::WritePngFile(std::filesystem::path(VL_RENDER_DIR) / "velmora-status-decorated.png", status));
}
