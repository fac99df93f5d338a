// The owner-drawn unit list on the scripted dialog host: the pictures of its
// items probed at points (markers, the disabled grey, focus, inversion, an
// item without a unit), and the pictures flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Theme.h"
#include "frame/UnitListBox.h"
#include "mapview/BitmapSurface.h"
#include "model/PlacedUnit.h"
#include "platform/testing/ScriptedDialogHost.h"

namespace {

using platform::gfx::Pixel;
using platform::gfx::Surface;
using platform::testing::ScriptedDialogHost;

constexpr Pixel kKey = 0xFF00FF;
constexpr Pixel kDisruptedInk = 0x0000C0;
constexpr Pixel kUnavailableInk = 0x00C000;
constexpr int kList = 901;

// A list of units given by the test: item i shows units[i] (none past the
// end or for a null entry), disabled items listed.
class TestUnitList final : public CUnitListBox {
public:
    TestUnitList(const BitmapSurface* sheet, bool pictures)
        : CUnitListBox(nullptr, sheet)
        , m_showsPictures(pictures)
    {
    }
    const PlacedUnit* GetUnitAt(int index) const override
    {
        return index >= 0 && index < int(units.size()) ? units[std::size_t(index)] : nullptr;
    }
    bool ShowsPictures() const override { return m_showsPictures; }
    bool IsItemDisabled(int index) const override
    {
        return index >= 0 && index < int(disabled.size()) && disabled[std::size_t(index)];
    }
    std::vector<const PlacedUnit*> units;
    std::vector<bool> disabled;

private:
    bool m_showsPictures;
};

class ListDialog final : public platform::ui::Dialog {
public:
    explicit ListDialog(CUnitListBox& list, std::vector<std::string> texts)
        : Dialog("TargetDialog")
        , m_list(list)
        , m_texts(std::move(texts))
    {
    }
    void OnInitDialog() override
    {
        m_list.Subclass(*Controls(), kList);
        for (const std::string& text : m_texts)
            m_list.AddString(text);
    }
    void OnDestroy() override { m_list.Detach(); }

private:
    CUnitListBox& m_list;
    std::vector<std::string> m_texts;
};

// An icon sheet whose two marker cells are filled with their own ink.
BitmapSurface MarkerSheet()
{
    BitmapSurface sheet;
    sheet.Surface() = Surface(384, 1024, kKey);
    const auto fill = [&](int cell, Pixel ink) {
        for (int y = 0; y < 32; ++y)
            for (int x = 4; x < 28; ++x)
                sheet.Surface().Row((cell / 12) * 32 + y)[(cell % 12) * 32 + x] = ink;
    };
    fill(CUnitListBox::kDisruptedMarkerCell, kDisruptedInk);
    fill(CUnitListBox::kUnavailableMarkerCell, kUnavailableInk);
    sheet.SetColorKeyFromCorner();
    return sheet;
}

bool HasInk(const Surface& s, int left, int top, int right, int bottom, Pixel ink)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (s.Row(y)[x] == ink)
                return true;
    return false;
}

// The darkest pixel of a strip: the text's ink.
Pixel DarkestIn(const Surface& s, int left, int top, int right, int bottom)
{
    Pixel darkest = 0xFFFFFF;
    int best = 3 * 255;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const Pixel p = s.Row(y)[x];
            const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
            if (sum < best)
                best = sum, darkest = p;
        }
    return darkest;
}

class UnitListBoxTest : public ::testing::Test {
protected:
    // Runs the dialog with the given items, selects `selection` and returns
    // the list's picture.
    Surface Paint(CUnitListBox& list, std::vector<std::string> texts, int selection = -1, int* redraws = nullptr,
        bool toggle = false)
    {
        ScriptedDialogHost host(std::string(VL_RESOURCE_DIR) + "/dialogs");
        Surface picture;
        host.Script("TargetDialog", [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
            if (toggle)
                list.ToggleIcons();
            if (selection >= 0)
                controls.SelectListItem(kList, selection);
            picture = controls.ListPicture(kList);
            if (redraws)
                *redraws = controls.Find(kList)->redraws;
            return platform::ui::kEndCancel;
        });
        ListDialog dialog(list, std::move(texts));
        host.RunModal(dialog);
        EXPECT_TRUE(host.failures.empty()) << host.failures.front();
        return picture;
    }

    BitmapSurface sheet = MarkerSheet();
};

TEST_F(UnitListBoxTest, ItemsAreFourteenHighWithTheirMarkersBeforeTheText)
{
    PlacedUnit plain, disrupted, unavailable, both;
    disrupted.m_status = kUnitDisrupted;
    unavailable.m_status = kUnitUnavailable;
    both.m_status = kUnitDisrupted | kUnitUnavailable;
    struct Case {
        bool showsPictures;
        const PlacedUnit* unit;
        bool disruptedMarker, unavailableMarker;
        int textLeft;
    };
    const Case cases[] = {
        { true, &plain, false, false, 0 },
        { true, &disrupted, true, false, 32 },
        { false, &disrupted, false, false, 0 }, // a list without pictures draws no disrupted marker
        { false, &unavailable, false, true, 32 },
        { true, &both, true, true, 64 },
    };
    for (const Case& c : cases) {
        TestUnitList list(&sheet, c.showsPictures);
        list.units = { c.unit };
        const Surface s = Paint(list, { "[4] Rifle Platoon" });
        ASSERT_EQ(s.Height(), CUnitListBox::kItemHeight);
        EXPECT_EQ(HasInk(s, 0, 0, 32, 14, kDisruptedInk), c.disruptedMarker) << c.textLeft;
        const int unavailableAt = c.disruptedMarker ? 32 : 0;
        EXPECT_EQ(HasInk(s, unavailableAt, 0, unavailableAt + 32, 14, kUnavailableInk), c.unavailableMarker)
            << c.textLeft;
        // The text starts right after the markers, in black.
        EXPECT_EQ(DarkestIn(s, c.textLeft, 0, c.textLeft + 12, 14), 0x000000u) << c.textLeft;
        if (c.textLeft > 0) {
            EXPECT_FALSE(HasInk(s, 0, 0, c.textLeft, 14, 0x000000)) << c.textLeft;
        }
    }
}

TEST_F(UnitListBoxTest, DisabledItemsAreGreyTheSelectedOneInvertedWithItsFocusAndUnitlessOnesEmpty)
{
    PlacedUnit a, b;
    TestUnitList list(&sheet, true);
    list.units = { &a, &b, nullptr };
    list.disabled = { false, true, false };
    const Surface s = Paint(list, { "[4] Rifle", "[2] Tank", "[1] Nothing" }, 0);
    ASSERT_EQ(s.Height(), 3 * 14);
    // Item 0 selected: inverted (white text on black) with the dotted focus frame.
    EXPECT_EQ(s.Row(7)[200], 0x000000u);
    EXPECT_TRUE(HasInk(s, 0, 1, 40, 13, 0xFFFFFF));
    EXPECT_EQ(s.Row(0)[200], 0xFFFFFFu);
    EXPECT_EQ(s.Row(0)[201], 0x000000u);
    EXPECT_EQ(s.Row(13)[201], 0xFFFFFFu);
    EXPECT_EQ(s.Row(6)[239], 0x000000u);
    EXPECT_EQ(s.Row(7)[239], 0xFFFFFFu);
    // Item 1 disabled: grey text on white, no frame.
    EXPECT_EQ(DarkestIn(s, 0, 14, 60, 28), theme::kGrayText);
    EXPECT_EQ(s.Row(14)[0], 0xFFFFFFu);
    // Item 2 has no unit: nothing painted, not even its text.
    EXPECT_FALSE(HasInk(s, 0, 28, ScriptedDialogHost::Controls::kListWidth, 42, 0x000000));
}

TEST_F(UnitListBoxTest, ToggleIconsFlipsThePicturesAndRedrawsTheList)
{
    PlacedUnit disrupted;
    disrupted.m_status = kUnitDisrupted;
    TestUnitList list(&sheet, true);
    list.units = { &disrupted };
    EXPECT_TRUE(list.PicturesOn());
    int redraws = 0;
    const Surface off = Paint(list, { "[4] Rifle" }, -1, &redraws, true);
    EXPECT_FALSE(list.PicturesOn());
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(HasInk(off, 0, 0, 32, 14, kDisruptedInk));
    EXPECT_EQ(DarkestIn(off, 0, 0, 12, 14), 0x000000u);
    // Without a sheet the markers take their place but draw nothing.
    list.ToggleIcons();
    TestUnitList noSheet(nullptr, true);
    noSheet.units = { &disrupted };
    const Surface bare = Paint(noSheet, { "[4] Rifle" });
    EXPECT_FALSE(HasInk(bare, 0, 0, 32, 14, kDisruptedInk));
    EXPECT_FALSE(HasInk(bare, 0, 0, 32, 14, 0x000000));
}

} // namespace
