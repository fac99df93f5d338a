/*
 * Draws the 32-pixel counter picture of each unit kind from character-art sprites that face right.
 * RowsOf gives a kind's full-size rows and SmallRowsOf gives hand-drawn zoom-out rows for the few
 * kinds that need them. UnitPicture centres one set of rows on a cell filled with kKey, using the
 * shared kInks. For a zoom-out kind without hand-drawn rows, it draws the full picture and halves
 * it instead. A new kind needs rows here and a case in RowsOf, plus small rows in SmallRowsOf only
 * if its halved figures run together.
 */
#include "tools/art/UnitPictures.h"

#include <array>
#include <span>
#include <string_view>

#include "platform/gfx/Blit.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/Sprite.h"

namespace art {
namespace {

    using platform::gfx::Rgb;
    using platform::gfx::Surface;

    // Dark silhouettes facing right, with light wheels and faces and gold
    // badges, on every nation's counter colour.
    constexpr SpriteInk kInks[] = { { '#', Rgb(28, 30, 28) }, { 'o', Rgb(196, 196, 184) }, { '*', Rgb(236, 200, 60) } };

    using Rows = std::span<const std::string_view>;

    // Three riflemen side by side. The array is 20 columns by 11 rows, so the centring in
    // UnitPicture puts its corner at (6, 11).
    constexpr std::string_view kRifle[] = {
        "#      #      #     ",
        " # ##   # ##   # ## ",
        "  ####   ####   ####",
        "   ##     ##     ## ",
        "  ####   ####   ####",
        "  ####   ####   ####",
        "  ####   ####   ####",
        "   ##     ##     ## ",
        "  #  #   #  #   #  #",
        "  #  #   #  #   #  #",
        " ## ##  ## ##  ## ##",
    };
    // Two men with a long-handled tool stood beside them. The tool keeps its own columns so it
    // does not touch the men.
    constexpr std::string_view kEngineer[] = {
        "                ### ",
        "  ##     ##      #  ",
        " ####   ####     #  ",
        "  ##     ##      #  ",
        " ####   ####     #  ",
        "######  #####    #  ",
        "# ## #  ## ##   ### ",
        "  ##     ##     ### ",
        " #  #   #  #    ### ",
        " #  #   #  #     #  ",
        "## ##  ## ##        ",
    };
    // A machine gun on a tripod, with 'o' marks along the receiver in the wheel-and-face ink.
    constexpr std::string_view kMachineGun[] = {
        "     ##             ",
        "   ######           ",
        "####################",
        "#######o#o#o#o#o##  ",
        "   ######           ",
        "     ##             ",
        "    #  #            ",
        "   #    #           ",
        "  #      #          ",
        " #        #         ",
    };
    // A mortar tube slanting up to the right on a bipod. At 18 columns by 13 rows it is narrower
    // than most, and centring shifts it on its own.
    constexpr std::string_view kMortar[] = {
        "              ##  ",
        "             ###  ",
        "            ###   ",
        "           ###    ",
        "          ###     ",
        "         ####     ",
        "        ### ##    ",
        "       ###  # #   ",
        "      ###  #   #  ",
        "     ###   #    # ",
        "    ###   #     # ",
        "  #####   #      #",
        " #######  ##    ##",
    };
    // An anti-tank gun with a long flat barrel over a shield, and the wheel drawn in 'o'.
    constexpr std::string_view kAntiTankGun[] = {
        "      #             ",
        "      ##          ##",
        "      ##############",
        "      ###         ##",
        "    ########        ",
        "   ##  ###          ",
        "  ##   ###          ",
        " ##   #ooo#         ",
        "##    #o#o#         ",
        "      #ooo#         ",
        "       ###          ",
    };
    // A field gun with its barrel raised toward the upper right. At 14 rows it is one of the
    // tallest sprites, so it sits higher in the cell.
    constexpr std::string_view kFieldGun[] = {
        "                ### ",
        "              ####  ",
        "            ####    ",
        "          ####      ",
        "       # ####       ",
        "       ######       ",
        "       #####        ",
        "     ## ###         ",
        "   ##   #ooo#       ",
        " ##    #oo#oo#      ",
        "##     #o###o#      ",
        "       #oo#oo#      ",
        "        #ooo#       ",
        "         ###        ",
    };
    // A turreted tank with road wheels in 'o'. It is 9 rows tall, like kAssaultGun, so both hulls
    // land on the same cell rows.
    constexpr std::string_view kTank[] = {
        "      ######        ",
        "     ########       ",
        "     ###############",
        "     ########       ",
        "  ################  ",
        " ################## ",
        "#oo#oo#oo#oo#oo#oo##",
        "#oo#oo#oo#oo#oo#oo##",
        " ################## ",
    };
    // The tank's hull under a low casemate. The two blank rows on top keep the height at 9 rows,
    // so the hull is centred exactly where kTank's is.
    constexpr std::string_view kAssaultGun[] = {
        "                    ",
        "                    ",
        "     ##########     ",
        "   ################# ",
        "  ################  ",
        " ################## ",
        "#oo#oo#oo#oo#oo#oo##",
        "#oo#oo#oo#oo#oo#oo##",
        " ################## ",
    };
    // A wheeled armoured car with a small turret and two wheels drawn as 'o' rings.
    constexpr std::string_view kArmouredCar[] = {
        "       ####         ",
        "      ######        ",
        "      ###########   ",
        "   ##############   ",
        "  ################  ",
        " ################## ",
        "  ###ooo#####ooo##  ",
        "    #o#o#   #o#o#   ",
        "    #ooo#   #ooo#   ",
        "     ###     ###    ",
    };
    // A half-track: a run of track wheels at the rear and a single road wheel under the bonnet at
    // the front.
    constexpr std::string_view kHalfTrack[] = {
        "           #        ",
        "  ######## ##       ",
        "  ############      ",
        "  ##############    ",
        "  ################# ",
        "  ################# ",
        " #oo#oo#oo##  #ooo# ",
        " #oo#oo#oo#   #o#o# ",
        "  ########    #ooo# ",
        "               ###  ",
    };
    // A low tracked carrier only 7 rows tall, with two crew heads above the hull.
    constexpr std::string_view kTrackedCarrier[] = {
        "     ##   ##        ",
        "     ##   ##        ",
        "  ################  ",
        " ###################",
        "#oo#oo#oo#oo#oo#oo# ",
        "#oo#oo#oo#oo#oo#oo# ",
        " ################## ",
    };
    // A lorry with a tall load bed, a cab on the right with an 'o' window, and two wheels.
    constexpr std::string_view kTruck[] = {
        " ##########         ",
        "############        ",
        "############ ####   ",
        "############ #oo#   ",
        "############ #####  ",
        "################### ",
        "################### ",
        "  ###       ###     ",
        " #ooo#     #ooo#    ",
        " #o#o#     #o#o#    ",
        " #ooo#     #ooo#    ",
        "  ###       ###     ",
    };
    // A prime mover: a crew cab with seat openings over a half-track style running gear.
    constexpr std::string_view kPrimeMover[] = {
        "  ############      ",
        "  #   #   #  #      ",
        "  # ## ## ## #      ",
        "  ############  ##  ",
        " ################## ",
        "################### ",
        " #oo#oo#oo##  #ooo# ",
        " #oo#oo#oo#   #o#o# ",
        "  ########    #ooo# ",
        "               ###  ",
    };
    // A light car with an aerial, two seated heads and two wheels.
    constexpr std::string_view kCar[] = {
        "          #         ",
        "    ##    #         ",
        "    ##   #          ",
        "  ################  ",
        " ###################",
        " ###################",
        "  ###        ###    ",
        " #ooo#      #ooo#   ",
        " #o#o#      #o#o#   ",
        " #ooo#      #ooo#   ",
        "  ###        ###    ",
    };
    // A leader's head and shoulders. Gold '*' marks the cap band and the shoulder badges, and 'o'
    // is the face.
    constexpr std::string_view kLeader[] = {
        "       ######       ",
        "     ##########     ",
        "    ############    ",
        "    ##********##    ",
        "  ################  ",
        "      oooooooo      ",
        "      oo#oo#oo      ",
        "      oooooooo      ",
        "       oooooo       ",
        "   ##############   ",
        "  ***##########***  ",
        " ################## ",
        " ################## ",
    };
    // A headquarters: a flag with a gold '*' field on a pole at the left and a tent beside it, its
    // entrance lit in 'o'.
    constexpr std::string_view kHeadquarters[] = {
        " ##                 ",
        " #*****             ",
        " #******            ",
        " #*****             ",
        " #         #        ",
        " #        ###       ",
        " #       #####      ",
        " #      #######     ",
        " #     #########    ",
        " #    ###########   ",
        " #   ######o######  ",
        " #  ######ooo###### ",
        "### #####ooooo######",
    };
    // A boat with three crew heads above the hull and an 'o' row for the wash under it.
    constexpr std::string_view kBoat[] = {
        "    ##   ##   ##    ",
        "    ##   ##   ##    ",
        "   ###  ###  ###  # ",
        "####################",
        " ################## ",
        "  ################  ",
        "   ##############   ",
        "  o  o  o  o  o  o  ",
    };
    // An aircraft seen from above, 16 rows tall, with the nose pointing right and 'o' at its tip.
    constexpr std::string_view kAircraft[] = {
        "         ###        ",
        "         ###        ",
        "        ####        ",
        "        ####        ",
        "  #     ####        ",
        "  ##    ####        ",
        "  ###  #####        ",
        " ##################o",
        " ##################o",
        "  ###  #####        ",
        "  ##    ####        ",
        "  #     ####        ",
        "        ####        ",
        "        ####        ",
        "         ###        ",
        "         ###        ",
    };

    // Figures merge when halved: their zoom-out pictures are drawn apart.
    constexpr std::string_view kRifleSmall[] = {
        "#   #   #  ",
        " #   #   # ",
        " ##  ##  ##",
        "###  ### ###",
        " ##  ##  ##",
        " ##  ##  ##",
        " # # # # # #",
    };
    // The engineer pair and their tool, kept apart with blank columns for the zoom-out sheet.
    constexpr std::string_view kEngineerSmall[] = {
        "         ###",
        " #   #    # ",
        "###  ###  # ",
        " ##  ##   # ",
        " ##  ##  ###",
        "# #  # #  # ",
    };
    // The leader's head at zoom-out size, keeping the gold cap band and badges.
    constexpr std::string_view kLeaderSmall[] = {
        "   ####   ",
        "  ******  ",
        " ######## ",
        "   oooo   ",
        "   o##o   ",
        "  ######  ",
        " *######* ",
    };

    // The zoom-out picture drawn by hand; empty: the full one halved.
    Rows SmallRowsOf(UnitKind kind)
    {
        // Only these three kinds have hand-drawn small rows. Every other kind, None included,
        // returns an empty span, which sends UnitPicture to halve the full picture instead.
        switch (kind) {
        case UnitKind::Rifle:
            return kRifleSmall;
        case UnitKind::Engineer:
            return kEngineerSmall;
        case UnitKind::Leader:
            return kLeaderSmall;
        default:
            return {};
        }
    }

    Rows RowsOf(UnitKind kind)
    {
        // This switch has no default case, so a compiler warning for unhandled enumerators can
        // point out a kind added to UnitKind without rows here.
        switch (kind) {
        case UnitKind::Rifle:
            return kRifle;
        case UnitKind::Engineer:
            return kEngineer;
        case UnitKind::MachineGun:
            return kMachineGun;
        case UnitKind::Mortar:
            return kMortar;
        case UnitKind::AntiTankGun:
            return kAntiTankGun;
        case UnitKind::FieldGun:
            return kFieldGun;
        case UnitKind::Tank:
            return kTank;
        case UnitKind::AssaultGun:
            return kAssaultGun;
        case UnitKind::ArmouredCar:
            return kArmouredCar;
        case UnitKind::HalfTrack:
            return kHalfTrack;
        case UnitKind::TrackedCarrier:
            return kTrackedCarrier;
        case UnitKind::Truck:
            return kTruck;
        case UnitKind::PrimeMover:
            return kPrimeMover;
        case UnitKind::Car:
            return kCar;
        case UnitKind::Leader:
            return kLeader;
        case UnitKind::Headquarters:
            return kHeadquarters;
        case UnitKind::Boat:
            return kBoat;
        case UnitKind::Aircraft:
            return kAircraft;
        case UnitKind::None:
            break;
        }
        // None, and any value outside the enumerators, falls through to an empty span.
        return {};
    }

} // namespace

// Each call builds a new cell. With scale 2 and no hand-drawn rows it calls itself once with scale
// 1, which always takes the first branch, so the recursion stops there.
Surface UnitPicture(UnitKind kind, int scale)
{
    // Every pixel starts as kKey, so whatever the sprite leaves unpainted stays background.
    Surface cell(kIconCell, kIconCell, kKey);
    // Centred on the cell's middle, where the counter base is.
    auto centred = [&](Rows rows) {
        // The +1 rounds an odd margin toward the right and bottom. For example, an 11-row sprite
        // lands at y = (32 - 11 + 1) / 2 = 11, and a 13-row one at y = 10.
        DrawSprite(
            cell, (kIconCell - SpriteWidth(rows) + 1) / 2, (kIconCell - SpriteHeight(rows) + 1) / 2, rows, kInks);
    };
    // Scale 1, and any value below it, draws the full-size rows.
    if (scale < 2) {
        centred(RowsOf(kind));
    } else if (const Rows small = SmallRowsOf(kind); !small.empty()) {
        // Hand-drawn zoom-out rows are centred the same way as full ones, at their own smaller
        // size.
        centred(small);
    } else {
        // The whole scale-1 cell is halved, blank margin included, so the figure keeps its place
        // relative to the cell's middle.
        const Surface half = HalveSprite(UnitPicture(kind, 1), kKey);
        // The halved cell goes in at a quarter of the side, (8, 8). If the halved cell is 16
        // pixels across, half of 32, this offset centres it in the new cell.
        platform::gfx::Blit(cell, { kIconCell / 4, kIconCell / 4 }, half, { 0, 0, half.Width(), half.Height() });
    }
    // The fill colour is recorded as the key, as the header promises, so that the background is
    // marked for whoever draws the returned surface.
    cell.SetKey(kKey);
    return cell;
}

} // namespace art
