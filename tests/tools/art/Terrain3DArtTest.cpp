// The 3D terrain pictures as the painters read them: every cell of the
// half- and quarter-size files at the place the view's blit reads it, and
// the edge pieces, which overlap in their sheets.

#include <gtest/gtest.h>

#include <algorithm>

#include "mapview/EdgePieces.h"
#include "platform/gfx/Bmp.h"
#include "tests/TempDir.h"
#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"

namespace {

using platform::Rect;
using platform::gfx::Surface;

// The layout's sheet number of a file (its place, counted from 1).
int SheetOf(const ArtLayout& layout, const std::string& file)
{
    for (std::size_t i = 0; i < layout.entries.size(); ++i)
        if (layout.entries[i].file == file)
            return static_cast<int>(i) + 1;
    return 0;
}

class Terrain3DArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(DemoArt(true).status, 0);
        ASSERT_EQ(DemoArt().status, 0);
        s_diagnostic = &DemoArt(true).folder;
        s_demo = &DemoArt().folder;
    }
    static Surface Read(const ArtFolder& folder, const std::string& file)
    {
        Surface s;
        EXPECT_EQ(platform::gfx::ReadBmpFile(folder.Path(file), s), platform::gfx::BmpError::None) << file;
        return s;
    }
    // The rectangle the view's blit reads for a full-size one in a file
    // scaled by d.
    static Rect Scaled(Rect r, int d)
    {
        return { r.left / d, r.top / d, r.left / d + r.Width() / d, r.top / d + r.Height() / d };
    }

    static const ArtFolder* s_diagnostic;
    static const ArtFolder* s_demo;
    const ArtLayout m_layout = DemoLayout();
};

const ArtFolder* Terrain3DArtTest::s_diagnostic = nullptr;
const ArtFolder* Terrain3DArtTest::s_demo = nullptr;

TEST_F(Terrain3DArtTest, EveryCellOfTheScaledFilesIsWholeWhereTheBlitReadsIt)
{
    int files = 0;
    for (const ArtEntry& entry : m_layout.entries) {
        // The 3D grids; edge pieces below.
        if (entry.divisor == 1 || entry.sourceRecipe.find("3d") == std::string::npos || entry.sourceRecipe == "edges3d")
            continue;
        SCOPED_TRACE(entry.file);
        ++files;
        const Surface picture = Read(*s_diagnostic, entry.file);
        const int sheet = SheetOf(m_layout, entry.file);
        const int d = entry.divisor;
        const int cw = entry.sourceCellWidth;
        const int ch = entry.sourceCellHeight;
        for (int r = 0; r * ch / d + ch / d <= entry.height; ++r)
            for (int c = 0; c * cw / d + cw / d <= entry.width; ++c) {
                const Rect read = Scaled({ c * cw, r * ch, c * cw + cw, r * ch + ch }, d);
                int wrong = 0;
                for (int y = read.top; y < read.bottom; ++y)
                    for (int x = read.left; x < read.right; ++x) {
                        if (x == 0 && y == 0)
                            continue; // the key
                        const art::DiagnosticCell cell = art::DecodeDiagnostic(picture.GetPixel(x, y));
                        wrong += cell.sheet != sheet || cell.column != c || cell.row != r ? 1 : 0;
                    }
                EXPECT_EQ(wrong, 0) << "cell " << c << ", " << r;
            }
    }
    EXPECT_GT(files, 80);
}

struct PieceName {
    int slot;
    int kase;
    Rect source;
};

std::vector<PieceName> AllPieces()
{
    std::vector<PieceName> pieces;
    for (std::size_t i = 0; i < EdgePieces::kSlots3D.size(); ++i) {
        const auto& slot = EdgePieces::kSlots3D[i];
        int kase = 0;
        for (const auto* piece : { &slot.both, &slot.firstOnly, &slot.secondOnly }) {
            if (!piece->source.IsEmpty())
                pieces.push_back({ static_cast<int>(i), kase, piece->source });
            ++kase;
        }
    }
    return pieces;
}

bool HasPlaceOfItsOwn(const std::vector<PieceName>& pieces, const PieceName& piece)
{
    for (int y = piece.source.top; y < piece.source.bottom; ++y)
        for (int x = piece.source.left; x < piece.source.right; ++x)
            if (std::count_if(pieces.begin(), pieces.end(),
                    [&](const PieceName& p) {
                        return p.source.Contains({ x, y });
                    })
                == 1)
                return true;
    return false;
}

TEST_F(Terrain3DArtTest, DiagnosticPieceSheetsNameEachPieceWhereItOverlapsNoOther)
{
    const std::vector<PieceName> pieces = AllPieces();
    // The SE-NE piece of one side lies wholly inside the S-SW one.
    EXPECT_FALSE(HasPlaceOfItsOwn(pieces, { 5, 1, EdgePieces::kSlots3D[5].firstOnly.source }));
    const int sheet = SheetOf(m_layout, "Edges3d.bmp");
    for (const char* file : { "Edges3d.bmp", "Edges4d.bmp", "Edges5d.bmp" }) {
        SCOPED_TRACE(file);
        const int d = file[5] == '3' ? 1 : file[5] == '4' ? 2 : 4;
        const Surface picture = Read(*s_diagnostic, file);
        for (const PieceName& p : pieces) {
            // Where the blit reads a piece that has a place of its own in
            // the sheet, some pixels name it.
            if (!HasPlaceOfItsOwn(pieces, p))
                continue;
            const Rect read = Scaled(p.source, d);
            int named = 0;
            for (int y = read.top; y < read.bottom; ++y)
                for (int x = read.left; x < read.right; ++x) {
                    const art::DiagnosticCell cell = art::DecodeDiagnostic(picture.GetPixel(x, y));
                    named += cell.sheet == sheet && cell.column == p.slot && cell.row == p.kase ? 1 : 0;
                }
            EXPECT_GT(named, 0) << "slot " << p.slot << " case " << p.kase;
        }
        if (d != 1)
            continue;
        // In the full-size sheet a name lies only inside its own piece, and
        // only where no other piece reaches.
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const art::DiagnosticCell cell = art::DecodeDiagnostic(picture.GetPixel(x, y));
                if (cell.sheet == 0)
                    continue;
                int reaching = 0;
                bool inOwn = false;
                for (const PieceName& p : pieces)
                    if (p.source.Contains({ x, y })) {
                        ++reaching;
                        inOwn |= p.slot == cell.column && p.kase == cell.row;
                    }
                ASSERT_TRUE(inOwn && reaching == 1) << x << ", " << y;
            }
    }
}

TEST_F(Terrain3DArtTest, EveryEdgePieceShowsSomethingWhereItIsRead)
{
    // Overlapping pieces draw only where their drawings agree; none may lose
    // all of its picture to its neighbours in the sheet.
    const std::vector<PieceName> pieces = AllPieces();
    for (const char* file :
        { "Edges3d.bmp", "MudEdges3d.bmp", "SnowEdges3d.bmp", "GrassEdges3d.bmp", "MudGrassEdges3d.bmp",
            "ShoreEdge3d.bmp", "SnowShoreEdge3d.bmp", "WadiEdges3d.bmp", "MudWadiEdges3d.bmp", "ShallowEdge3d.bmp" }) {
        SCOPED_TRACE(file);
        const Surface picture = Read(*s_demo, file);
        for (const PieceName& p : pieces) {
            int opaque = 0;
            for (int y = p.source.top; y < p.source.bottom; ++y)
                for (int x = p.source.left; x < p.source.right; ++x)
                    opaque += picture.GetPixel(x, y) != art::kKey ? 1 : 0;
            EXPECT_GT(opaque, 40) << "slot " << p.slot << " case " << p.kase;
        }
    }
}

} // namespace
