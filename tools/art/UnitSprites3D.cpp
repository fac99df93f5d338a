#include "tools/art/UnitSprites3D.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/Geometry.h"
#include "platform/gfx/Canvas.h"
#include "tools/art/ArtDrawing.h"

using platform::Point;
using platform::gfx::Brush;
using platform::gfx::Canvas;
using platform::gfx::Pen;
using platform::gfx::Pixel;
using platform::gfx::Rgb;
using platform::gfx::Surface;

namespace art {

namespace {

    constexpr Pixel kKeyColour = 0xFF00FF;
    // Cosine and sine of the six facings (60-degree steps clockwise from N), in
    // thousandths.
    constexpr int kCos[6] = { 1000, 500, -500, -1000, -500, 500 };
    constexpr int kSin[6] = { 0, 866, 866, 0, -866, -866 };
    // The foot point of a cell: the drawing puts it three quarters down.
    constexpr int kFootX = kUnitSpriteWidth / 2;
    constexpr int kFootY = kUnitSpriteHeight * 3 / 4;

    // A box in the unit's own frame: x to the right, y forward, z up (pixels);
    // centred on (x, y), standing on z.
    struct Box {
        int x, y, z;
        int w, l, h;
        Pixel colour;
        int layer = 0; // drawn after every box of a lower layer
    };

    struct Palette {
        Pixel body; // vehicles and guns
        Pixel cloth; // uniforms
        Pixel helmet;
        Pixel mark; // the national mark's main colour
        Pixel markEdge;
    };

    Palette PaletteOf(int nation)
    {
        switch (nation) {
        case 1: // panzer-grey vehicles, field-grey men, black crosses (the
                // dark yellow of later years is the colour of a dry field)
            return { Rgb(84, 90, 100), Rgb(96, 104, 100), Rgb(62, 66, 70), Rgb(20, 20, 20), Rgb(240, 240, 236) };
        case 9: // khaki-green vehicles, khaki men, roundels
            return { Rgb(96, 104, 66), Rgb(150, 126, 80), Rgb(110, 96, 60), Rgb(40, 60, 150), Rgb(240, 240, 236) };
        case 10: // olive drab, white stars
            return { Rgb(86, 94, 52), Rgb(120, 112, 70), Rgb(80, 88, 50), Rgb(240, 240, 236), Rgb(240, 240, 236) };
        case 0: // green-brown vehicles, earth-brown men, red stars
            return { Rgb(92, 102, 64), Rgb(132, 112, 74), Rgb(86, 92, 58), Rgb(200, 40, 36), Rgb(240, 240, 236) };
        default:
            return { Rgb(110, 110, 100), Rgb(110, 110, 100), Rgb(80, 80, 80), Rgb(200, 40, 40), Rgb(240, 240, 236) };
        }
    }

    // The side's colour, on the plate every ground unit stands on and on
    // the aircraft's wings: the blue and red of the jump map's dots, a
    // little darker so that they hold on snow and sand alike.
    Pixel SideColour(int nation) { return DefaultSideOfNation(nation) == 0 ? Rgb(40, 96, 224) : Rgb(212, 36, 28); }

    class Scene {
    public:
        Scene(Surface& target, int facing, int cellX)
            : Scene(target, facing, Point { cellX + kFootX, kFootY }, 13)
        {
        }
        // foot: where the model's ground centre lands; scale in tenths; flat:
        // every box pressed onto the ground (a shadow seen from overhead).
        // depth: how far the view squeezes depth, in 200ths of a pixel per
        // half pixel (55: the units' angle; more: seen more from overhead).
        Scene(Surface& target, int facing, Point foot, int scale, bool flat = false, int depth = 55)
            : m_canvas(target)
            , m_facing(facing)
            , m_foot(foot)
            , m_scale(scale)
            , m_flat(flat)
            , m_depth(depth)
        {
        }

        // Two pixels at least across: a one-pixel box seen end-on has no face.
        // The models are built a little small and drawn at 13/10, which fills
        // the cells without leaving them.
        void Add(Box b)
        {
            b.x = b.x * m_scale / 10;
            b.y = b.y * m_scale / 10;
            b.z = b.z * m_scale / 10;
            b.w = b.w * m_scale / 10;
            b.l = b.l * m_scale / 10;
            b.h = b.h * m_scale / 10;
            b.w = std::max(b.w, 2);
            b.l = std::max(b.l, 2);
            m_boxes.push_back(b);
        }

        void Draw()
        {
            // Back to front: by layer, then the farther centre first.
            std::stable_sort(m_boxes.begin(), m_boxes.end(), [&](const Box& a, const Box& b) {
                if (a.layer != b.layer)
                    return a.layer < b.layer;
                return WorldY(a.x, a.y) > WorldY(b.x, b.y);
            });
            for (const Box& b : m_boxes)
                DrawBox(b);
        }

    private:
        int WorldX(int x, int y) const { return (x * kCos[m_facing] + y * kSin[m_facing]) / 1000; }
        int WorldY(int x, int y) const { return (-x * kSin[m_facing] + y * kCos[m_facing]) / 1000; }
        // Seen from the south at an angle: depth squeezed to a little over half.
        Point Project(int x2, int y2, int z) const
        {
            // Coordinates in half pixels, for smoother turned edges.
            const int wx = (x2 * kCos[m_facing] + y2 * kSin[m_facing]) / 1000;
            const int wy = (-x2 * kSin[m_facing] + y2 * kCos[m_facing]) / 1000;
            return { m_foot.x + wx / 2, m_foot.y - wy * m_depth / 200 - (m_flat ? 0 : z) };
        }

        void DrawBox(const Box& b)
        {
            // Corners in half pixels: front-left, front-right, back-right, back-left.
            const int x0 = 2 * b.x - b.w, x1 = 2 * b.x + b.w;
            const int y0 = 2 * b.y - b.l, y1 = 2 * b.y + b.l;
            const int cx[4] = { x0, x1, x1, x0 };
            const int cy[4] = { y1, y1, y0, y0 };
            // The four sides, each facing out; only those turned toward the
            // viewer (south) show. Light comes from the upper left.
            for (int i = 0; i < 4 && !m_flat; ++i) {
                const int j = (i + 1) % 4;
                const int mx = (cx[i] + cx[j]) / 2 - 2 * b.x;
                const int my = (cy[i] + cy[j]) / 2 - 2 * b.y;
                const int ny = -mx * kSin[m_facing] + my * kCos[m_facing];
                if (ny >= 0)
                    continue;
                const int nx = mx * kCos[m_facing] + my * kSin[m_facing];
                const int light = nx < 0 ? -10 : nx > 0 ? -50 : -30;
                const std::array<Point, 4> face { Project(cx[i], cy[i], b.z), Project(cx[j], cy[j], b.z),
                    Project(cx[j], cy[j], b.z + b.h), Project(cx[i], cy[i], b.z + b.h) };
                Shape(m_canvas, face, Shade(b.colour, light));
            }
            std::array<Point, 4> top;
            for (int i = 0; i < 4; ++i)
                top[std::size_t(i)] = Project(cx[i], cy[i], b.z + b.h);
            Shape(m_canvas, top, Shade(b.colour, 20));
        }

        Canvas m_canvas;
        int m_facing;
        Point m_foot;
        int m_scale;
        bool m_flat;
        int m_depth;
        std::vector<Box> m_boxes;
    };

    // ---- the kinds, in the unit's frame ----

    void NationalMark(Scene& s, const Palette& p, int nation, int x, int y, int z, int layer)
    {
        switch (nation) {
        case 1: // a black cross edged white
            s.Add({ x, y, z, 7, 7, 1, p.markEdge, layer });
            s.Add({ x, y, z + 1, 2, 6, 1, p.mark, layer + 1 });
            s.Add({ x, y, z + 1, 6, 2, 1, p.mark, layer + 1 });
            break;
        case 9: // a roundel: blue, white, red
            s.Add({ x, y, z, 7, 7, 1, p.mark, layer });
            s.Add({ x, y, z + 1, 4, 4, 1, p.markEdge, layer + 1 });
            s.Add({ x, y, z + 2, 2, 2, 1, Rgb(200, 40, 40), layer + 2 });
            break;
        default: // a white star, drawn as a cross with a square heart
            s.Add({ x, y, z, 7, 2, 1, p.mark, layer });
            s.Add({ x, y, z, 2, 7, 1, p.mark, layer });
            s.Add({ x, y, z, 4, 4, 1, p.mark, layer });
            break;
        }
    }

    void Soldier(Scene& s, const Palette& p, int x, int y, bool rifle = true)
    {
        // Big enough to read at a glance: a man is half a vehicle's height.
        s.Add({ x, y, 0, 5, 4, 9, p.cloth, 0 });
        s.Add({ x, y, 9, 5, 5, 3, p.helmet, 0 });
        if (rifle)
            s.Add({ x + 4, y + 1, 6, 2, 9, 2, Rgb(60, 44, 30), 0 });
    }

    void Tracks(Scene& s, int width, int length, int z = 0)
    {
        const Pixel track = Rgb(48, 46, 42);
        s.Add({ -width / 2, 0, z, 4, length, 5, track, 0 });
        s.Add({ width / 2, 0, z, 4, length, 5, track, 0 });
    }

    void Wheels(Scene& s, int width, int y0, int y1)
    {
        const Pixel tyre = Rgb(36, 36, 34);
        for (int y : { y0, y1 }) {
            s.Add({ -width / 2, y, 0, 2, 4, 4, tyre, 0 });
            s.Add({ width / 2, y, 0, 2, 4, 4, tyre, 0 });
        }
    }

    void Gun(Scene& s, const Palette& p, int length, bool field)
    {
        const Pixel steel = Shade(p.body, -40);
        s.Add({ 0, -4, 0, 10, 4, 1, steel, 0 }); // trail
        Wheels(s, 12, 2, 2);
        s.Add({ 0, 2, 2, 10, 1, field ? 8 : 6, p.body, 1 }); // shield
        s.Add({ 0, 2 + length / 2, 5, 1, length, 2, steel, 2 }); // barrel
    }

    void Tank(Scene& s, const Palette& p, int nation, bool turret, int barrel)
    {
        Tracks(s, 18, 30);
        s.Add({ 0, 0, 3, 16, 28, 6, p.body, 1 });
        if (turret) {
            s.Add({ 0, -2, 9, 11, 12, 5, Shade(p.body, 10), 2 });
            s.Add({ 0, 4 + barrel / 2, 11, 1, barrel, 2, Shade(p.body, -50), 3 });
            NationalMark(s, p, nation, 0, -9, 9, 2);
        } else {
            // A casemate: the gun straight out of the front plate.
            s.Add({ 0, 2, 9, 14, 14, 4, Shade(p.body, 10), 2 });
            s.Add({ 0, 8 + barrel / 2, 10, 1, barrel, 2, Shade(p.body, -50), 3 });
            NationalMark(s, p, nation, 0, -9, 9, 2);
        }
    }

    void Truck(Scene& s, const Palette& p, int nation, bool halfTrack, bool loaded, bool tows, const Palette& load)
    {
        if (halfTrack) {
            s.Add({ -8, -5, 0, 3, 18, 4, Rgb(48, 46, 42), 0 });
            s.Add({ 8, -5, 0, 3, 18, 4, Rgb(48, 46, 42), 0 });
            Wheels(s, 16, 11, 11);
        } else {
            Wheels(s, 16, -8, 10);
        }
        s.Add({ 0, 10, 3, 14, 8, 6, p.body, 1 }); // bonnet and cab
        s.Add({ 0, 14, 9, 12, 3, 4, Shade(p.body, -20), 2 });
        s.Add({ 0, -4, 3, 16, 20, halfTrack ? 7 : 9, Shade(p.body, -10), 1 }); // the bed
        NationalMark(s, p, nation, 0, 10, 9, 2);
        if (loaded)
            for (int i = 0; i < 3; ++i)
                for (int side : { -4, 4 }) {
                    s.Add({ side, -10 + 6 * i, 10, 3, 3, 2, load.cloth, 3 });
                    s.Add({ side, -10 + 6 * i, 12, 3, 3, 2, load.helmet, 4 });
                }
        if (tows) {
            // The gun on its hook behind.
            s.Add({ 0, -17, 1, 1, 6, 1, Rgb(40, 40, 40), 0 });
            Wheels(s, 10, -24, -24);
            s.Add({ 0, -24, 2, 8, 2, 5, Shade(p.body, -30), 1 });
            s.Add({ 0, -30, 4, 1, 10, 2, Shade(p.body, -50), 1 });
        }
    }

    void Build(Scene& s, UnitKind kind, int nation, bool second)
    {
        const Palette p = PaletteOf(nation);
        switch (kind) {
        case UnitKind::Rifle:
        case UnitKind::None:
            for (Point q : { Point { -13, 7 }, Point { 0, 11 }, Point { 13, 7 }, Point { -7, -7 }, Point { 7, -7 } })
                Soldier(s, p, q.x, q.y);
            break;
        case UnitKind::Engineer:
            for (Point q : { Point { -10, 6 }, Point { 10, 6 }, Point { -6, -6 }, Point { 6, -6 } })
                Soldier(s, p, q.x, q.y);
            s.Add({ 0, 6, 0, 6, 4, 3, Rgb(120, 90, 50), 0 }); // a charge box
            s.Add({ 0, 6, 3, 1, 8, 1, Rgb(190, 60, 40), 1 });
            break;
        case UnitKind::MachineGun:
            Soldier(s, p, -8, -4, false);
            Soldier(s, p, 8, -4);
            Soldier(s, p, 0, -10);
            s.Add({ 0, 2, 0, 5, 3, 2, Rgb(40, 40, 40), 0 }); // tripod
            s.Add({ 0, 8, 2, 1, 12, 2, Rgb(30, 30, 30), 1 });
            break;
        case UnitKind::Mortar:
            Soldier(s, p, -8, -6, false);
            Soldier(s, p, 8, -6, false);
            s.Add({ 0, 0, 0, 6, 6, 1, Rgb(60, 60, 60), 0 }); // base plate
            s.Add({ 0, 3, 1, 2, 2, 10, Rgb(40, 40, 40), 1 }); // tube
            break;
        case UnitKind::AntiTankGun:
            Gun(s, p, 20, false);
            Soldier(s, p, -10, -10, false);
            Soldier(s, p, 10, -10, false);
            break;
        case UnitKind::FieldGun:
            Gun(s, p, 16, true);
            s.Add({ 0, 10, 7, 1, 8, 3, Shade(p.body, -40), 3 }); // the raised barrel's end
            Soldier(s, p, -12, -8, false);
            Soldier(s, p, 12, -8, false);
            break;
        case UnitKind::Tank:
            Tank(s, p, nation, true, 18);
            break;
        case UnitKind::AssaultGun:
            Tank(s, p, nation, false, 12);
            break;
        case UnitKind::ArmouredCar:
            Wheels(s, 16, -8, 8);
            s.Add({ 0, 0, 3, 16, 24, 6, p.body, 1 });
            s.Add({ 0, 0, 9, 10, 10, 4, Shade(p.body, 10), 2 });
            s.Add({ 0, 10, 10, 1, 10, 2, Shade(p.body, -50), 3 });
            NationalMark(s, p, nation, 0, -8, 9, 2);
            break;
        case UnitKind::HalfTrack:
            Truck(s, p, nation, true, second, false, p);
            break;
        case UnitKind::TrackedCarrier:
            Tracks(s, 18, 22);
            s.Add({ 0, 0, 3, 16, 22, 6, p.body, 1 });
            NationalMark(s, p, nation, 0, 6, 9, 2);
            if (second)
                for (int side : { -4, 4 }) {
                    s.Add({ side, -4, 9, 3, 3, 2, p.cloth, 3 });
                    s.Add({ side, -4, 11, 3, 3, 2, p.helmet, 4 });
                }
            break;
        case UnitKind::Truck:
        case UnitKind::PrimeMover:
            Truck(s, p, nation, false, second && kind == UnitKind::Truck, second && kind == UnitKind::PrimeMover, p);
            break;
        case UnitKind::Car:
            Wheels(s, 14, -6, 6);
            s.Add({ 0, 0, 3, 14, 18, 4, p.body, 1 });
            s.Add({ 0, 4, 7, 12, 1, 3, Rgb(150, 170, 180), 2 }); // windscreen
            Soldier(s, p, -3, -2, false);
            NationalMark(s, p, nation, 0, 8, 7, 2);
            break;
        case UnitKind::Leader:
            Soldier(s, p, 0, 0, false);
            s.Add({ 5, -2, 0, 1, 1, 16, Rgb(60, 44, 30), 1 }); // flag pole
            s.Add({ 8, -2, 11, 6, 1, 5, Shade(p.body, 20), 2 });
            NationalMark(s, p, nation, 8, -2, 16, 3);
            break;
        case UnitKind::Headquarters:
            s.Add({ -4, 2, 0, 16, 12, 8, Shade(p.cloth, -10), 0 }); // the tent
            s.Add({ -4, 2, 8, 10, 12, 2, Shade(p.cloth, 10), 1 });
            s.Add({ 12, -4, 0, 1, 1, 20, Rgb(40, 40, 40), 1 }); // radio mast
            Soldier(s, p, 10, 8, false);
            break;
        case UnitKind::Boat:
            s.Add({ 0, 0, 0, 14, 28, 4, Shade(p.body, -10), 0 });
            s.Add({ 0, 15, 0, 8, 4, 4, Shade(p.body, -10), 0 }); // the bow
            s.Add({ 0, -4, 4, 8, 8, 4, p.body, 1 });
            Soldier(s, p, 0, 6, false);
            break;
        case UnitKind::Aircraft:
            // Flying: high enough over its foot to leave room for the fin.
            s.Add({ 0, 0, 10, 4, 34, 4, p.body, 1 }); // fuselage
            s.Add({ 0, 4, 11, 36, 7, 2, Shade(p.body, 10), 2 }); // wings
            for (int tip : { -14, 14 }) // wing tips and tail in the side's colour
                s.Add({ tip, 4, 12, 9, 8, 1, SideColour(nation), 3 });
            s.Add({ 0, -15, 13, 15, 5, 1, SideColour(nation), 3 });
            s.Add({ 0, -15, 12, 14, 4, 2, Shade(p.body, 10), 2 }); // tailplane
            s.Add({ 0, -15, 13, 1, 4, 6, p.body, 3 }); // fin
            NationalMark(s, p, nation, -11, 4, 13, 3);
            NationalMark(s, p, nation, 11, 4, 13, 3);
            break;
        }
    }

    // A man running forward (along y): legs striding by frame, arms
    // swinging against them, the body bobbing at mid-stride.
    void Runner(Scene& s, const Palette& p, int x, int y, int frame, int frames, bool leader)
    {
        static constexpr int kStride[8] = { 0, 2, 3, 2, 0, -2, -3, -2 };
        const int stride = kStride[(frame * 8 / std::max(frames, 1)) % 8];
        const int bob = stride == 0 ? 1 : 0;
        const Pixel boots = Rgb(40, 34, 28);
        const Pixel trousers = Shade(p.cloth, -18);
        // Each leg: a boot and the trouser above it; the leg swinging back
        // is lifted off the ground.
        for (int side : { -1, 1 }) {
            const int reach = side < 0 ? stride : -stride;
            const int lift = reach < 0 ? 1 : 0;
            s.Add({ x + side, y + reach, lift, 2, 3, 1, boots, 0 });
            s.Add({ x + side, y + reach * 2 / 3, lift + 1, 2, 2, 3 + bob - lift, trousers, 1 });
        }
        s.Add({ x, y - 2, 6 + bob, 3, 2, 3, Shade(p.cloth, -35), 2 }); // the pack
        s.Add({ x, y + 1, 4 + bob, 4, 3, 5, p.cloth, 2 }); // body, leaning into the run
        s.Add({ x - 3, y - stride / 2, 5 + bob, 1, 2, 3, p.cloth, 3 });
        s.Add({ x + 3, y + stride / 2 + 1, 5 + bob, 1, 2, 3, p.cloth, 3 });
        if (leader) {
            // A peaked cap and a pennant of the nation on a short staff.
            s.Add({ x, y + 2, 9 + bob, 3, 3, 2, Shade(p.cloth, 10), 4 });
            s.Add({ x, y + 3, 9 + bob, 4, 4, 1, Rgb(40, 40, 36), 4 });
            s.Add({ x + 3, y - 1, 4 + bob, 1, 1, 12, Rgb(60, 44, 30), 5 });
            s.Add({ x + 6, y - 1, 12 + bob, 6, 1, 4, p.mark, 6 });
        } else {
            s.Add({ x, y + 2, 9 + bob, 3, 3, 3, p.helmet, 4 });
            s.Add({ x + 2, y + 2, 6 + bob, 1, 8, 1, Rgb(60, 44, 30), 5 }); // the rifle at the port
        }
    }

    // A transport (twin engines; nation 1 a third in the nose) or a glider,
    // flying along y: tapered wings, nacelles ahead of them, the tail.
    void FlyIn(Scene& s, const Palette& p, int nation, bool glider)
    {
        const int z = 8;
        const Pixel body = glider ? Shade(p.body, 16) : p.body;
        const Pixel wing = Shade(body, 12);
        const int length = glider ? 54 : 60;
        s.Add({ 0, 0, z, 9, length, 8, body, 1 }); // fuselage
        s.Add({ 0, length / 2 + 2, z + 1, 7, 5, 6, Shade(body, -8), 1 }); // the nose
        s.Add({ 0, length / 2 - 4, z + 8, 6, 6, 1, Rgb(130, 160, 180), 2 }); // cockpit glazing
        s.Add({ 0, -length / 2 - 2, z + 2, 5, 6, 5, body, 1 }); // the tail cone
        // Wings: a broad centre section and narrower outer panels.
        s.Add({ 0, 6, z + (glider ? 8 : 3), 40, glider ? 12 : 15, 2, wing, 3 });
        s.Add({ 0, 6, z + (glider ? 8 : 3), glider ? 104 : 92, glider ? 8 : 10, 2, wing, 3 });
        s.Add({ 0, -length / 2 + 1, z + 5, glider ? 28 : 32, 8, 2, wing, 3 }); // tailplane
        s.Add({ 0, -length / 2 + 1, z + 7, 2, 9, 11, body, 4 }); // fin
        if (!glider) {
            for (int side : { -18, 18 }) {
                s.Add({ side, 12, z + 1, 7, 18, 6, Shade(body, -16), 4 });
                s.Add({ side, 22, z + 2, 12, 1, 4, Rgb(70, 70, 70), 5 }); // the propeller's blur
            }
            if (nation == 1) {
                s.Add({ 0, length / 2 + 6, z + 1, 7, 5, 6, Shade(body, -16), 2 });
                s.Add({ 0, length / 2 + 9, z + 2, 12, 1, 4, Rgb(70, 70, 70), 3 });
            }
        }
        for (int side : { -32, 32 })
            NationalMark(s, p, nation, side, 6, z + (glider ? 10 : 5), 5);
        NationalMark(s, p, nation, 0, -14, z + 8, 5);
    }

    // Black where `picture` is drawn, white elsewhere.
    Surface MaskOf(const Surface& picture)
    {
        Surface out(picture.Width(), picture.Height(), 0xFFFFFF);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.GetPixel(x, y) != kKeyColour)
                    out.SetPixel(x, y, 0);
        return out;
    }

} // namespace

Surface DrawUnitSprites3D(UnitKind kind, int nation, bool second)
{
    Surface s(6 * kUnitSpriteWidth, kUnitSpriteHeight, kKeyColour);
    Canvas canvas(s);
    const Pixel side = SideColour(nation);
    for (int f = 0; f < 6; ++f) {
        // A ground unit stands on a plate of its side's colour, as a figure
        // on a painted base: from far off, when the figures are a few
        // pixels, the plate still tells whose unit it is.
        if (kind != UnitKind::Aircraft) {
            const int x = f * kUnitSpriteWidth + kFootX;
            canvas.SetPen(Pen { Rgb(240, 240, 232), 2 });
            canvas.SetBrush(Brush { side });
            canvas.Ellipse({ x - 28, kFootY - 9, x + 29, kFootY + 11 });
        }
        Scene scene(s, f, f * kUnitSpriteWidth);
        Build(scene, kind, nation, second);
        scene.Draw();
    }
    return s;
}

Surface OutlineOf(const Surface& picture, Pixel key)
{
    const int w = picture.Width();
    const int h = picture.Height();
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && picture.GetPixel(x, y) != key; };
    Surface out(w, h, 0xFFFFFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool any = false;
            bool all = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Never across a facing cell's edge.
                    const bool same = (x + dx) / kUnitSpriteWidth == x / kUnitSpriteWidth && x + dx >= 0;
                    const bool in = same && inside(x + dx, y + dy);
                    any |= in;
                    all &= in;
                }
            if (any && !all)
                out.SetPixel(x, y, 0);
        }
    return out;
}

} // namespace art

namespace art {

void DrawRunningFigures(Surface& s, int cell, int firstRow, int nation, bool leader)
{
    const Palette p = PaletteOf(nation);
    const int frames = s.Width() / cell;
    for (int facing = 0; facing < 6; ++facing)
        for (int frame = 0; frame < frames; ++frame) {
            const int row = firstRow + facing;
            // The men run on their unit's plate, as the standing pictures
            // stand on it.
            const Point foot { frame * cell + cell / 2, row * cell + cell * 3 / 4 };
            Canvas canvas(s);
            canvas.SetPen(Pen { Rgb(240, 240, 232), 1 });
            canvas.SetBrush(Brush { SideColour(nation) });
            canvas.Ellipse({ foot.x - cell * 3 / 8, foot.y - cell / 8, foot.x + cell * 3 / 8 + 1, foot.y + cell / 6 });
            Scene scene(s, facing, foot, cell * 10 / 32);
            if (leader) {
                Runner(scene, p, 0, 0, frame, frames, true);
            } else {
                // Three men in a loose file, out of step with each other.
                Runner(scene, p, -10, -5, frame, frames, false);
                Runner(scene, p, 9, -7, frame + frames / 2, frames, false);
                Runner(scene, p, 0, 7, frame + frames / 4, frames, false);
            }
            scene.Draw();
        }
}

Surface DrawFlyInPicture(int nation, bool glider, int cellWidth, int cellHeight, bool shadow)
{
    Surface s(6 * cellWidth, cellHeight, kKeyColour);
    const Palette p = PaletteOf(nation);
    for (int f = 0; f < 6; ++f) {
        // Seen more from overhead than the units, so that the aircraft
        // reads as a shape in the sky; the shadow centred, so that no
        // facing's is cut off.
        Scene scene(s, f, Point { f * cellWidth + cellWidth / 2, shadow ? cellHeight / 2 : cellHeight * 2 / 3 },
            cellWidth * 10 / 116, shadow, 70);
        FlyIn(scene, p, nation, glider);
        scene.Draw();
    }
    return shadow ? MaskOf(s) : s;
}

Surface DrawUnitShadow3D(UnitKind kind, int nation)
{
    Surface s(6 * kUnitSpriteWidth, kUnitSpriteHeight, kKeyColour);
    for (int f = 0; f < 6; ++f) {
        // Centred in the cell, so that no facing's shadow is cut off.
        Scene scene(s, f, Point { f * kUnitSpriteWidth + kFootX, kUnitSpriteHeight / 2 }, 13, true);
        Build(scene, kind, nation, false);
        scene.Draw();
    }
    return MaskOf(s);
}

} // namespace art
