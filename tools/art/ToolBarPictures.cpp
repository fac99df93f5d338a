/*
 * Draws the tool bar's button bitmaps. Each command id is looked up in a table of character-row
 * pictograms, which are painted with a small ink palette onto a bevelled button face. The buttons
 * are then tiled into one bitmap, raised in the top row and pressed in the bottom row.
 * ToolBarCommands takes the cell order from the frame's button set for a screen width, and
 * DrawToolBarBitmap checks the target's size against that list before it draws any cell. A command
 * with no pictogram gets an empty row set, so its button is drawn as a face and bevel only.
 */
#include "tools/art/ToolBarPictures.h"

#include <span>
#include <string_view>

#include "frame/GameFrame.h"
#include "frame/Theme.h"
#include "platform/gfx/Blit.h"
#include "tools/art/Sprite.h"

namespace art {
namespace {

    using platform::gfx::Pixel;
    using platform::gfx::Rgb;
    using platform::gfx::Surface;
    using Rows = std::span<const std::string_view>;

    // Every letter in the row tables below is one of these eight inks; the spaces in the rows have
    // no entry here. A new pictogram that uses another letter needs its ink added.
    constexpr SpriteInk kInks[] = { { '#', Rgb(20, 20, 20) }, { 'w', Rgb(248, 248, 240) }, { 'r', Rgb(200, 32, 24) },
        { 'g', Rgb(24, 128, 40) }, { 'b', Rgb(36, 76, 176) }, { 'y', Rgb(250, 214, 40) }, { 'o', Rgb(150, 150, 150) },
        { 'n', Rgb(104, 64, 24) } };

    // Move/Fire Mode: the arrow of a move and the cross-hairs of fire.
    constexpr std::string_view kMoveFire[] = {
        "     #              ",
        "     ##             ",
        "#######             ",
        "########            ",
        "#######             ",
        "     ##     rrrrr   ",
        "     #    rr  r  rr ",
        "         r    r    r",
        "         r    r    r",
        "        r     r     r",
        "        rrrrr   rrrrr",
        "        r     r     r",
        "         r    r    r",
        "         r    r    r",
        "          rr  r  rr ",
        "            rrrrr   ",
    };
    // Artillery Dialog: a howitzer and a shell's burst.
    constexpr std::string_view kArtillery[] = {
        "                  y   ",
        "               y yry y",
        "                yrrry ",
        "               y yry y",
        "                  y   ",
        "            ##        ",
        "          ####        ",
        "        ####          ",
        "    # ####            ",
        "    ######            ",
        "    #####             ",
        "  ## ###              ",
        "##   #ooo#            ",
        "    #oo#oo#           ",
        "    #o###o#           ",
        "    #oo#oo#           ",
        "     #ooo#            ",
        "      ###             ",
    };
    // Load/Unload: a lorry, an arrow up and an arrow down.
    constexpr std::string_view kLoadUnload[] = {
        "   b        g     ",
        "  bbb       g     ",
        " bbbbb      g     ",
        "   b      ggggg   ",
        "   b       ggg    ",
        "   b        g     ",
        "                  ",
        "###########       ",
        "########### ####  ",
        "########### #ww#  ",
        "########### ##### ",
        "##################",
        "##################",
        "  ###      ###    ",
        " #ooo#    #ooo#   ",
        " #ooo#    #ooo#   ",
        "  ###      ###    ",
    };
    // Digging-In: a spade in a mound of earth.
    constexpr std::string_view kDigIn[] = {
        "        ###         ",
        "        # #         ",
        "        ###         ",
        "         #          ",
        "         #          ",
        "         #          ",
        "         #          ",
        "        ###         ",
        "       #ooo#        ",
        "       #ooo#        ",
        "       #ooo#        ",
        "    nnn#ooo#nnn     ",
        "  nnnnnn#o#nnnnnn   ",
        " nnnnnnnn#nnnnnnnn  ",
        "nnnnnnnnnnnnnnnnnnnn",
    };
    // Double Time: a running man and his speed.
    constexpr std::string_view kDoubleTime[] = {
        "            ##      ",
        "            ##      ",
        "         #####      ",
        "        # ####  #   ",
        "  ww   #  #### #    ",
        "          ####      ",
        "wwww      #####     ",
        "         ##   ##    ",
        "  ww    ##     #    ",
        "       ##      #    ",
        "      ##       ##   ",
        "     ##             ",
    };
    // The two savings of action points: an hourglass, and what they are
    // saved for.
    constexpr std::string_view kSaveForFiring[] = {
        "#######             ",
        " #yyy#     rrrrr    ",
        " #yyy#   rr  r  rr  ",
        "  #y#   r    r    r ",
        "   #    r    r    r ",
        "  # #  r     r     r",
        " # y # rrrrr   rrrrr",
        " #yyy# r     r     r",
        "#######r     r     r",
        "        r    r    r ",
        "        r    r    r ",
        "         rr  r  rr  ",
        "           rrrrr    ",
    };
    // The left seven columns repeat the hourglass of kSaveForFiring. The right side swaps the
    // cross-hairs for the up arrow and the lorry of kLoadUnload, so the two savings differ only in
    // what the points are saved for.
    constexpr std::string_view kSaveForUnloading[] = {
        "#######      g      ",
        " #yyy#       g      ",
        " #yyy#       g      ",
        "  #y#        g      ",
        "   #       ggggg    ",
        "  # #       ggg     ",
        " # y #       g      ",
        " #yyy#              ",
        "#######  ###########",
        "         ###########",
        "          ##    ##  ",
        "         #oo#  #oo# ",
        "          ##    ##  ",
    };
    // Resolve Assault: crossed swords.
    constexpr std::string_view kAssault[] = {
        "ww                ww",
        "www              www",
        " www            www ",
        "  www          www  ",
        "   www        www   ",
        "    www      www    ",
        "     www    www     ",
        "      www  www      ",
        "       wwwwww       ",
        "        wwww        ",
        "       wwwwww       ",
        "  #   www  www   #  ",
        "   # www    www #   ",
        "    ###      ###    ",
        "   # ###    ### #   ",
        "  ##  #      #  ##  ",
        " ##              ## ",
    };
    // Air Attack: an aircraft, its bomb and the burst.
    constexpr std::string_view kAirAttack[] = {
        "       ###          ",
        "       ####         ",
        "        ####        ",
        "##      #####       ",
        "##################  ",
        "##################  ",
        "##      #####       ",
        "        ####        ",
        "       ####         ",
        "       ###  ##      ",
        "           ####     ",
        "            ##      ",
        "              y r y ",
        "             yryryry",
        "            rryyyyrr",
    };
    // Activate A/I: the computer's screen.
    constexpr std::string_view kActivateAi[] = {
        "##################",
        "#bbbbbbbbbbbbbbbb#",
        "#bbbwbbbbbwbwwwbb#",
        "#bbwbwbbbwbbbwbbb#",
        "#bbwwwbbwbbbbwbbb#",
        "#bbwbwbbwbbbbwbbb#",
        "#bbwbwbwbbbbwwwbb#",
        "#bbbbbbbbbbbbbbbb#",
        "##################",
        "       ####       ",
        "     ########     ",
    };
    // Zoom-In: a magnifying glass with a plus.
    constexpr std::string_view kZoomIn[] = {
        "    ######        ",
        "  ##wwwwww##      ",
        " #wwwwwwwwww#     ",
        " #wwww##wwww#     ",
        "#wwwww##wwwww#    ",
        "#ww########ww#    ",
        "#ww########ww#    ",
        "#wwwww##wwwww#    ",
        " #wwww##wwww#     ",
        " #wwwwwwwwww#     ",
        "  ##wwwwww###     ",
        "    ######  ###   ",
        "             ###  ",
        "              ### ",
        "               ###",
        "                ##",
    };
    // Toggle Bases: two counters on their bases.
    constexpr std::string_view kToggleBases[] = {
        "############      ",
        "#rrrrrrrrrr#      ",
        "#rrrrrrrrrr#      ",
        "#rrrr############ ",
        "#rrrr#bbbbbbbbbb# ",
        "#rrrr#bbbbbbbbbb# ",
        "#rrrr#bb######bb# ",
        "#rrrr#bb#w##w#bb# ",
        "######bb##ww##bb# ",
        "     #bb##ww##bb# ",
        "     #bb#w##w#bb# ",
        "     #bb######bb# ",
        "     #bbbbbbbbbb# ",
        "     ############ ",
    };
    // Jump Map: the whole map with the part on view framed.
    constexpr std::string_view kJumpMap[] = {
        "####################",
        "#ggggggbggggggggggg#",
        "#ggggggbggggggggggg#",
        "#ggwwwwwwwwwggggggg#",
        "#ggwggggbggwggggggg#",
        "#ggwgggggbgwggggggg#",
        "#ggwggggggbwggggggg#",
        "#ggwggggggbwggggggg#",
        "#ggwgggggggwggggggg#",
        "#ggwwwwwwwwwggggggg#",
        "#gggggggggggbgggggg#",
        "#ggggggggggggbggggg#",
        "####################",
    };
    // Visible Hexes: an eye.
    constexpr std::string_view kVisibleHexes[] = {
        "      ########      ",
        "    ##wwwwwwww##    ",
        "  ##wwwwwbbwwwwww## ",
        " #wwwwwbbbbbbwwwwww#",
        "#wwwwwbbb##bbbwwwww#",
        "#wwwwwbb####bbwwwww#",
        " #wwwwbbb##bbbwwww# ",
        "  ##wwwbbbbbbwww##  ",
        "    ##wwwwwwww##    ",
        "      ########      ",
    };
    // Highlight Organization: a chart of a formation, its parts lit.
    constexpr std::string_view kOrganization[] = {
        "       ######       ",
        "       #yyyy#       ",
        "       ######       ",
        "          #         ",
        "          #         ",
        "  #################  ",
        "  #       #       # ",
        "  #       #       # ",
        "#####   #####   #####",
        "#yyy#   #yyy#   #yyy#",
        "#####   #####   #####",
    };
    // Next Unit: a counter and an arrow on to the next.
    constexpr std::string_view kNextUnit[] = {
        "##########          ",
        "#bbbbbbbb#          ",
        "#bbbbbbbb#    #     ",
        "#b######b#    ##    ",
        "#b#w##w#b#    ###   ",
        "#b##ww##b# ########  ",
        "#b##ww##b# ######### ",
        "#b#w##w#b# ########  ",
        "#b######b#    ###   ",
        "#bbbbbbbb#    ##    ",
        "#bbbbbbbb#    #     ",
        "##########          ",
    };
    // Highlight Headquarters: the command flag on its staff.
    constexpr std::string_view kHeadquarters[] = {
        "##                ",
        "##rrrrrrrrrrrr    ",
        "##rrrrrrrrrrrrrr  ",
        "##rrrrrryyrrrrrrrr",
        "##rrrrryyyyrrrrrr ",
        "##rrrrrryyrrrrr   ",
        "##rrrrrrrrrrr     ",
        "##                ",
        "##                ",
        "##                ",
        "##                ",
        "##                ",
        "######            ",
    };
    // Display Range: a unit and the rings of its reach.
    constexpr std::string_view kRange[] = {
        "      rrrrrrr       ",
        "    rr       rr     ",
        "   r   rrrrr   r    ",
        "  r  rr     rr  r   ",
        " r  r         r  r  ",
        " r r    ###    r r  ",
        "r  r   #####   r  r ",
        "r r    #####    r r ",
        "r  r   #####   r  r ",
        " r r    ###    r r  ",
        " r  r         r  r  ",
        "  r  rr     rr  r   ",
        "   r   rrrrr   r    ",
        "    rr       rr     ",
        "      rrrrrrr       ",
    };
    // Show Arrived: an arrow in from the map's edge to a counter.
    constexpr std::string_view kShowArrived[] = {
        "##                  ",
        "##                  ",
        "##          ########",
        "##     g    #bbbbbb#",
        "##     gg   #b####b#",
        "##ggggggggg #b#ww#b#",
        "##ggggggggggb##ww#b#",
        "##ggggggggg #b#ww#b#",
        "##     gg   #b####b#",
        "##     g    #bbbbbb#",
        "##          ########",
        "##                  ",
        "##                  ",
    };
    // Remove Units: a counter struck out.
    constexpr std::string_view kRemoveUnits[] = {
        "rr              rr",
        "rrr############rrr",
        " rrrbbbbbbbbbbrrr ",
        "  rrrbbbbbbbbrrr  ",
        "  #rrr######rrr#  ",
        "  #b#rrr##rrr#b#  ",
        "  #b##rrrrrr##b#  ",
        "  #b###rrrr###b#  ",
        "  #b##rrrrrr##b#  ",
        "  #b#rrr##rrr#b#  ",
        "  #brrr####rrrb#  ",
        "  #rrrbbbbbbrrr#  ",
        "  rrr########rrr  ",
        " rrr          rrr ",
        "rrr            rrr",
    };
    // Reachable Hexes: three hexes a unit can reach.
    constexpr std::string_view kReachable[] = {
        "     #####          ",
        "    #ggggg#         ",
        "   #ggggggg#        ",
        "  #ggggggggg#####   ",
        "   #ggggggg#ggggg#  ",
        "    #ggggg#ggggggg# ",
        "     #####ggggggggg#",
        "    #ggggg#ggggggg# ",
        "   #ggggggg#ggggg#  ",
        "  #ggggggggg#####   ",
        "   #ggggggg#        ",
        "    #ggggg#         ",
        "     #####          ",
    };
    // Next Turn: on to the next.
    constexpr std::string_view kNextTurn[] = {
        "gg      gg      ##",
        "ggg     ggg     ##",
        "gggg    gggg    ##",
        "ggggg   ggggg   ##",
        "gggggg  gggggg  ##",
        "ggggggg ggggggg ##",
        "gggggggggggggggg##",
        "ggggggg ggggggg ##",
        "gggggg  gggggg  ##",
        "ggggg   ggggg   ##",
        "gggg    gggg    ##",
        "ggg     ggg     ##",
        "gg      gg      ##",
    };

    // Ties a command id to its picture. The span points into one of the static row arrays above,
    // so it stays valid for the whole run.
    struct Pictogram {
        int command;
        Rows rows;
    };
    // The lookup table for RowsOf. Order does not matter for the search, but a command id listed
    // twice would only ever get its first entry. A command that is not listed has no pictogram.
    const Pictogram kPictograms[] = {
        { 1601, kMoveFire },
        { 310, kArtillery },
        { 303, kLoadUnload },
        { 304, kDigIn },
        { 305, kDoubleTime },
        { 307, kSaveForFiring },
        { 308, kSaveForUnloading },
        { 403, kAssault },
        { 309, kAirAttack },
        { 906, kActivateAi },
        { 1500, kZoomIn },
        { 702, kToggleBases },
        { 710, kJumpMap },
        { 706, kVisibleHexes },
        { 807, kOrganization },
        { 1503, kNextUnit },
        { 810, kHeadquarters },
        { 715, kRange },
        { 502, kShowArrived },
        { 312, kRemoveUnits },
        { 707, kReachable },
        { 201, kNextTurn },
    };

    // Searches kPictograms linearly. It returns an empty span for an unlisted command, which
    // HasToolBarPictogram reports as false and ToolBarButton passes on as a picture with no rows.
    Rows RowsOf(int command)
    {
        for (const Pictogram& p : kPictograms)
            if (p.command == command)
                return p.rows;
        return {};
    }

} // namespace

// Builds the cell order from the frame's own button list rather than keeping a copy here, so the
// bitmap follows any change to the frame's buttons.
std::vector<int> ToolBarCommands(int bitmap)
{
    // Only the two bitmap numbers exist. Any other number gives an empty list, which
    // DrawToolBarBitmap rejects.
    if (bitmap != 1 && bitmap != 2)
        return {};
    // The frame's sets by screen width: bitmap 1 below 800 pixels, bitmap 2
    // from 800 on (its two sets list the same buttons).
    std::vector<int> commands;
    // 640 and 1024 stand on either side of the 800-pixel split, picking the small and the large
    // set. Zero entries are dropped, so each kept id gets exactly one cell.
    for (int id : CGameFrame::ToolBarButtons(bitmap == 1 ? 640 : 1024))
        if (id != 0)
            commands.push_back(id);
    // This order is the left-to-right cell order that DrawToolBarBitmap lays out.
    return commands;
}

bool HasToolBarPictogram(int command) { return !RowsOf(command).empty(); }

// Paints the face, then the bevel, then the centred pictogram. The same command gives the up cell
// and the pressed cell.
Surface ToolBarButton(int command, int width, int height, bool pressed)
{
    // A pressed or checked button's face is a shade darker.
    Surface button(width, height, pressed ? Rgb(150, 126, 44) : theme::kButtonFace);
    // The bevel: light above and left when up, dark when pressed.
    const Pixel lit = pressed ? theme::kButtonShadow : theme::kButtonHighlight;
    // Up and pressed swap the highlight and shadow colours, which makes the bevel read as sunk
    // when the button is pressed.
    const Pixel shade = pressed ? theme::kButtonHighlight : theme::kButtonShadow;
    // Row 0 gets the lit colour. The outermost bottom row, height - 1, gets a fixed dark edge, and
    // the row above it gets the shade. The bevel needs a cell at least two pixels each way.
    for (int x = 0; x < width; ++x) {
        button.SetPixel(x, 0, lit);
        button.SetPixel(x, height - 1, Rgb(40, 34, 14));
        button.SetPixel(x, height - 2, shade);
    }
    // The loop stops before height - 1, so the whole bottom row keeps its dark edge. It does
    // overwrite the top row's right end and the shade row's left end, so the right columns'
    // colours and the left column's lit colour win at those corners.
    for (int y = 0; y < height - 1; ++y) {
        button.SetPixel(0, y, lit);
        button.SetPixel(width - 1, y, Rgb(40, 34, 14));
        button.SetPixel(width - 2, y, shade);
    }
    const Rows rows = RowsOf(command);
    // Pressing moves the picture one pixel right and down, matching the sunk bevel.
    const int shift = pressed ? 1 : 0;
    // Centring uses integer division, so an odd leftover puts the extra pixel on the right or
    // bottom. For example, a 23-wide cell and a 20-wide sprite give x = 1 up and 2 pressed.
    DrawSprite(button, (width - SpriteWidth(rows)) / 2 + shift, (height - SpriteHeight(rows)) / 2 + shift, rows, kInks);
    return button;
}

// Fills the whole target, one column per command. Nothing is drawn when the size check fails.
bool DrawToolBarBitmap(Surface& target, int bitmap, int cellWidth, int cellHeight, std::string& error)
{
    const std::vector<int> commands = ToolBarCommands(bitmap);
    // The target must be exactly one cell per command wide and two cells high. With 20 commands
    // and 16x15 cells it must be 320x30. A bitmap number other than 1 or 2 fails here too, because
    // its list is empty.
    if (commands.empty() || cellWidth * static_cast<int>(commands.size()) != target.Width()
        || 2 * cellHeight != target.Height()) {
        // The message reports the button count the target should hold, so the caller can size it.
        error = "tool-bar bitmap " + std::to_string(bitmap) + " holds " + std::to_string(commands.size())
            + " buttons in two rows";
        return false;
    }
    // Cell i of the list becomes column i. pressed = 0 fills the top row and pressed = 1 the
    // bottom row.
    for (std::size_t i = 0; i < commands.size(); ++i)
        for (int pressed = 0; pressed < 2; ++pressed) {
            const Surface button = ToolBarButton(commands[i], cellWidth, cellHeight, pressed != 0);
            // Copies the whole cell to x = i * cellWidth and y = pressed * cellHeight. Column 3's
            // pressed button, for instance, lands at (3 * cellWidth, cellHeight).
            platform::gfx::Blit(target, { static_cast<int>(i) * cellWidth, pressed * cellHeight }, button,
                { 0, 0, cellWidth, cellHeight });
        }
    // Reached only after every cell of both rows is drawn.
    return true;
}

} // namespace art
