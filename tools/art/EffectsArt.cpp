#include "tools/art/EffectsArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "tools/art/ArtDrawing.h"
#include "tools/art/Sprite.h"

using platform::gfx::Pixel;
using platform::gfx::Rgb;
using platform::gfx::Surface;

namespace art {

namespace {

    // ---- noise: a hash of the lattice, smoothed between its points ----

    std::uint32_t Hash(int x, int y, int seed)
    {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
            + static_cast<std::uint32_t>(seed) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return h ^ (h >> 16);
    }

    double Unit(int x, int y, int seed) { return static_cast<double>(Hash(x, y, seed) & 0xFFFF) / 65535.0; }

    double Smooth(double t) { return t * t * (3 - 2 * t); }

    double ValueNoise(double x, double y, int seed)
    {
        const int ix = static_cast<int>(std::floor(x));
        const int iy = static_cast<int>(std::floor(y));
        const double fx = Smooth(x - ix);
        const double fy = Smooth(y - iy);
        const double a = Unit(ix, iy, seed) + (Unit(ix + 1, iy, seed) - Unit(ix, iy, seed)) * fx;
        const double b = Unit(ix, iy + 1, seed) + (Unit(ix + 1, iy + 1, seed) - Unit(ix, iy + 1, seed)) * fx;
        return a + (b - a) * fy;
    }

    // Lumpy noise of about `size` pixels, 0..1.
    double Lumps(double x, double y, double size, int seed)
    {
        return 0.65 * ValueNoise(x / size, y / size, seed) + 0.35 * ValueNoise(x * 2 / size, y * 2 / size, seed + 1);
    }

    Pixel Mix(Pixel a, Pixel b, double t)
    {
        t = std::clamp(t, 0.0, 1.0);
        auto ch = [&](int u, int v) { return static_cast<int>(u + (v - u) * t + 0.5); };
        return Rgb(ch(platform::gfx::RedOf(a), platform::gfx::RedOf(b)),
            ch(platform::gfx::GreenOf(a), platform::gfx::GreenOf(b)),
            ch(platform::gfx::BlueOf(a), platform::gfx::BlueOf(b)));
    }

    // Fire by heat (0..1): deep red at the rim, orange, yellow, a white core.
    Pixel FireColour(double heat)
    {
        static const Pixel kStops[5]
            = { Rgb(150, 36, 14), Rgb(226, 96, 22), Rgb(250, 168, 40), Rgb(255, 226, 110), Rgb(255, 250, 222) };
        const double h = std::clamp(heat, 0.0, 1.0) * 4;
        const int i = std::min(static_cast<int>(h), 3);
        return Mix(kStops[i], kStops[i + 1], h - i);
    }

    // One cell of a sheet; pixels outside it are dropped, so nothing spills
    // into the neighbours, and near its rim they thin out, so that a cloud
    // too large for the cell fades at the edge instead of ending in a
    // straight cut. The rim itself stays clear.
    class Cell {
    public:
        Cell(Surface& s, int column, int row, int width, int height)
            : m_s(s)
            , m_x0(column * width)
            , m_y0(row * height)
            , m_w(width)
            , m_h(height)
        {
        }
        int W() const { return m_w; }
        int H() const { return m_h; }
        void Put(int x, int y, Pixel c)
        {
            const int edge = std::min({ x, y, m_w - 1 - x, m_h - 1 - y });
            const int feather = std::max(2, std::min(m_w, m_h) / 12);
            if (edge < 1 || (edge < feather && Unit(x, y, 99) * feather > edge))
                return;
            m_s.SetPixel(m_x0 + x, m_y0 + y, c);
        }
        void Block(double x, double y, int size, Pixel c)
        {
            const int ix = static_cast<int>(std::floor(x));
            const int iy = static_cast<int>(std::floor(y));
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx)
                    Put(ix + dx, iy + dy, c);
        }

    private:
        Surface& m_s;
        int m_x0, m_y0, m_w, m_h;
    };

    // A billowing cloud, lit from above: smoke between `dark` and `light`,
    // turning to fire where `heat` (0..1 at the core) is high; `density`
    // below 1 opens holes in it, so a cloud thins out as it drifts away.
    struct Cloud {
        double cx, cy, r;
        double heat = 0;
        double density = 1;
        Pixel light = Rgb(150, 146, 140);
        Pixel dark = Rgb(62, 60, 58);
        double squash = 0.85; // height over width
        double lump = 7; // size of the lumps
        int seed = 1;
    };

    void DrawCloud(Cell& c, const Cloud& k)
    {
        if (k.r < 0.5)
            return;
        const int x0 = static_cast<int>(std::floor(k.cx - k.r * 1.35));
        const int x1 = static_cast<int>(std::ceil(k.cx + k.r * 1.35));
        const int y0 = static_cast<int>(std::floor(k.cy - k.r * k.squash * 1.35));
        const int y1 = static_cast<int>(std::ceil(k.cy + k.r * k.squash * 1.35));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = (x - k.cx) / k.r;
                const double dy = (y - k.cy) / (k.r * k.squash);
                const double n = Lumps(x, y, k.lump, k.seed);
                const double v = std::sqrt(dx * dx + dy * dy) + (n - 0.5) * 0.7;
                if (v >= 1)
                    continue;
                if (k.density < 1 && Lumps(x, y, 3.5, k.seed + 11) * 0.7 + Unit(x, y, k.seed + 5) * 0.3 > k.density)
                    continue;
                const double inner = 1 - v;
                // Lit from the top left: lighter up there and on the lumps.
                const double lit = std::clamp(0.55 - dy * 0.35 - dx * 0.12 + (n - 0.5) * 0.9, 0.0, 1.0);
                Pixel colour = Mix(k.dark, k.light, lit);
                const double heat = k.heat * (inner * 1.5 + (n - 0.5) * 0.5);
                if (heat > 0.12)
                    colour = FireColour((heat - 0.12) / 0.88);
                else if (heat > 0.04)
                    colour = Mix(colour, FireColour(0), (heat - 0.04) / 0.08);
                c.Put(x, y, colour);
            }
    }

    // Clods, sparks or drops thrown from `origin`: each flies out on its own
    // path and falls back; only those still above `ground` are drawn.
    struct Throw {
        double ox, oy;
        int count;
        double speed; // pixels a frame
        double spread = 1; // sideways over upward
        double gravity = 1.4;
        double ground = 64;
        Pixel colour = 0;
        Pixel tip = 0;
        int size = 2;
        int seed = 3;
    };

    void DrawThrow(Cell& c, const Throw& t, double frame)
    {
        for (int i = 0; i < t.count; ++i) {
            const double vx = (Unit(i, 1, t.seed) - 0.5) * 2 * t.speed * t.spread;
            const double vy = -(0.35 + 0.65 * Unit(i, 2, t.seed)) * t.speed;
            const double f = frame * (0.8 + 0.4 * Unit(i, 3, t.seed));
            const double x = t.ox + vx * f;
            const double y = t.oy + vy * f + 0.5 * t.gravity * f * f;
            if (y > t.ground)
                continue;
            c.Block(x, y, t.size, i % 3 == 0 ? t.tip : t.colour);
        }
    }

    // ---- the effect sheet: twelve 64-pixel frames a row ----

    const Pixel kDustLight = Rgb(186, 166, 128);
    const Pixel kDustDark = Rgb(92, 74, 52);
    const Pixel kSmokeLight = Rgb(150, 146, 140);
    const Pixel kSmokeDark = Rgb(54, 52, 50);
    const Pixel kWaterLight = Rgb(240, 246, 250);
    const Pixel kWaterDark = Rgb(124, 150, 172);

    // A fireball that swells, rises and leaves a cloud of smoke behind.
    // size 1 an ordinary explosion; larger: a vehicle's fuel and ammunition.
    void Explosion(Cell& c, int frame, double size, Pixel smokeLight, Pixel smokeDark, int seed)
    {
        const double t = frame;
        const double gx = c.W() / 2.0;
        const double gy = c.H() * 0.78;
        // The flash lights the ground under the first frames.
        if (frame <= 2) {
            Cloud glow { gx, gy + 1, (14 - frame * 2) * size };
            glow.squash = 0.32;
            glow.heat = 0.3;
            glow.density = 0.75 - frame * 0.2;
            glow.lump = 3;
            glow.seed = seed + 9;
            DrawCloud(c, glow);
        }
        // The smoke: from the third frame a cluster of billows, growing,
        // rising and thinning.
        if (frame >= 2) {
            const double r = std::min((10 + (t - 2) * 1.4) * size, c.W() * 0.3);
            const double top = std::max(gy - 8 * size - (t - 2) * 2.0 * size, r * 1.2 + 2);
            static constexpr double kDx[4] = { 0, -0.55, 0.55, 0.1 };
            static constexpr double kDy[4] = { 0.15, -0.2, -0.15, -0.65 };
            static constexpr double kR[4] = { 1.0, 0.75, 0.8, 0.7 };
            for (int k = 0; k < 4; ++k) {
                Cloud smoke { gx + (t - 2) * 0.4 + kDx[k] * r, top + kDy[k] * r, r * kR[k] };
                smoke.light = smokeLight;
                smoke.dark = smokeDark;
                smoke.density = frame < 7 ? 1 : 1 - (t - 6) * 0.16;
                smoke.seed = seed + k * 31;
                DrawCloud(c, smoke);
            }
        }
        // Burning debris, thrown out in the first frames.
        if (frame >= 1 && frame <= 8) {
            Throw debris { gx, gy - 4, static_cast<int>(14 * size), 4.2 * size };
            debris.ground = gy + 4;
            debris.colour = Rgb(40, 34, 30);
            debris.tip = Rgb(250, 170, 50);
            debris.seed = seed + 2;
            DrawThrow(c, debris, t);
        }
        // The fire: a flash, then a swelling ball that cools and breaks up
        // into the smoke as it rises.
        static constexpr double kRadius[12] = { 9, 14, 17, 17, 15, 12, 9, 6, 4, 0, 0, 0 };
        static constexpr double kHeat[12] = { 1.0, 1.0, 0.95, 0.85, 0.7, 0.6, 0.5, 0.45, 0.4, 0, 0, 0 };
        if (kRadius[frame] > 0) {
            Cloud fire { gx, gy - 5 - t * 1.6 * size, kRadius[frame] * size };
            fire.r = std::min(fire.r, c.W() * 0.36);
            fire.heat = kHeat[frame];
            fire.light = Mix(smokeLight, FireColour(0.2), 0.4);
            fire.dark = smokeDark;
            fire.density = frame < 5 ? 1 : 1 - (t - 4) * 0.14;
            fire.lump = 5;
            fire.seed = seed + 7;
            DrawCloud(c, fire);
        }
    }

    // A burst thrown up from the ground or the water: a fountain that
    // climbs, hangs, and falls apart into a drifting haze.
    struct Fountain {
        double width; // of the column at its top
        double height; // at its highest
        int clods;
        double fire; // heat of the flash at its foot (0: none)
        bool water;
        int seed;
    };

    void DrawFountain(Cell& c, int frame, const Fountain& f)
    {
        const double t = frame;
        const double gx = c.W() / 2.0;
        const double gy = c.H() * 0.82;
        const Pixel light = f.water ? kWaterLight : kDustLight;
        const Pixel dark = f.water ? kWaterDark : kDustDark;
        // On water: a ring of foam spreading where the shell went in.
        if (f.water && frame >= 1) {
            const double rx = 7 + t * 2.2;
            const double ry = rx * 0.32;
            const double fade = 1 - t / 13;
            for (int y = static_cast<int>(gy - ry - 2); y <= static_cast<int>(gy + ry + 2); ++y)
                for (int x = static_cast<int>(gx - rx - 2); x <= static_cast<int>(gx + rx + 2); ++x) {
                    const double dx = (x - gx) / rx;
                    const double dy = (y - gy) / ry;
                    const double d = std::sqrt(dx * dx + dy * dy);
                    if (std::abs(d - 1) * rx < 1.4 && Unit(x, y, f.seed) < fade)
                        c.Put(x, y, Mix(Rgb(170, 196, 214), kWaterLight, Unit(x, y, f.seed + 1)));
                }
        }
        // The column: a stack of lumps from the foot up to its height by frame.
        static constexpr double kRise[12] = { 0.25, 0.6, 0.85, 1.0, 1.0, 0.95, 0.9, 0.85, 0.8, 0.75, 0.7, 0.65 };
        static constexpr double kDensity[12] = { 1, 1, 1, 1, 0.95, 0.85, 0.72, 0.6, 0.48, 0.36, 0.25, 0.15 };
        const double top = f.height * kRise[frame];
        const double spread = 1 + std::max(0.0, t - 3) * (f.water ? 0.05 : 0.11);
        const int lumps = 5;
        for (int k = 0; k < lumps; ++k) {
            const double along = static_cast<double>(k) / (lumps - 1);
            // Thin at the foot, widest near the top; the haze sinks and widens late.
            Cloud lump { gx + (Unit(k, frame / 4, f.seed) - 0.5) * 4, gy - 2 - top * along,
                (f.width * (0.35 + 0.55 * along) * 0.5 + 2) * spread };
            lump.light = light;
            lump.dark = dark;
            lump.density = kDensity[frame];
            lump.squash = 0.9;
            lump.lump = f.water ? 4 : 5;
            lump.seed = f.seed + k * 13;
            lump.r = std::min(lump.r, c.W() * 0.45);
            lump.cy = std::max(lump.cy, lump.r * 0.9 + 1);
            if (!f.water && frame >= 6)
                lump.cx += (t - 5) * 0.6; // the dust drifts off on the wind
            if (f.water && k == lumps - 1 && frame >= 2) {
                // The crown of the column spills over and falls back as spray.
                for (int side : { -1, 1 }) {
                    Cloud spill = lump;
                    spill.cx += side * f.width * (0.3 + 0.06 * t);
                    spill.cy += (t - 2) * 2.5;
                    spill.r *= 0.55;
                    spill.density *= 0.8;
                    spill.seed += 3 + side;
                    DrawCloud(c, spill);
                }
            }
            if (!f.water && k >= 2) {
                // Earth thrown out sideways: the column opens into a fan.
                for (int side : { -1, 1 }) {
                    Cloud wing = lump;
                    wing.cx += side * along * f.width * 0.5 * spread;
                    wing.cy += top * along * 0.2;
                    wing.r *= 0.6;
                    wing.seed += 5 + side;
                    DrawCloud(c, wing);
                }
            }
            DrawCloud(c, lump);
        }
        // Clods of earth or drops of water, thrown up and out.
        if (frame >= 1 && frame <= 10) {
            Throw thrown { gx, gy - 3, f.clods, f.water ? 3.2 : 3.8 };
            thrown.spread = f.water ? 0.5 : 0.9;
            thrown.ground = gy + 3;
            thrown.colour = f.water ? Rgb(206, 224, 236) : Rgb(70, 54, 38);
            thrown.tip = f.water ? kWaterLight : Rgb(112, 90, 62);
            thrown.seed = f.seed + 3;
            DrawThrow(c, thrown, t);
        }
        // The flash at the foot.
        if (f.fire > 0 && frame <= 2) {
            Cloud flash { gx, gy - 5 - t, 9 - t * 2.0 };
            flash.heat = f.fire * (1 - t * 0.25);
            flash.seed = f.seed + 17;
            DrawCloud(c, flash);
        }
    }

    // Small-arms strikes: spurts of earth kicked up across the hex, each
    // with a spark where the round hits, then a puff of dust that drifts.
    void BulletStrikes(Cell& c, int frame, int seed)
    {
        const int strikes = 14;
        for (int i = 0; i < strikes; ++i) {
            const int start = i < 2 ? 0 : static_cast<int>(Unit(i, 0, seed) * 9);
            const int age = frame - start;
            if (age < 0 || age > 3)
                continue;
            const double x = 10 + Unit(i, 1, seed) * 44;
            const double y = 38 + Unit(i, 2, seed) * 18;
            if (age >= 1) {
                Cloud puff { x + age * 0.5, y - 2 - age * 1.5, 2.5 + age * 1.3 };
                puff.light = kDustLight;
                puff.dark = kDustDark;
                puff.density = 1 - (age - 1) * 0.3;
                puff.lump = 2.5;
                puff.seed = seed + i;
                DrawCloud(c, puff);
            }
            if (age <= 1) {
                // The spurt: a jet of earth as tall as a man, falling back.
                const int height = static_cast<int>((7 + Unit(i, 3, seed) * 5) * (age == 0 ? 1.0 : 0.6));
                for (int k = 0; k < height; ++k)
                    for (int w = -1; w <= 1; ++w) {
                        const int px = static_cast<int>(x) + w + (k * (i % 3 - 1)) / 5;
                        if (std::abs(w) == 1 && k > height * 2 / 3)
                            continue;
                        c.Put(px, static_cast<int>(y) - k, Mix(kDustDark, kDustLight, Unit(px, k, seed + i)));
                    }
                Throw grit { x, y - height * 0.5, 6, 2.0 };
                grit.ground = y + 1;
                grit.colour = Rgb(82, 66, 46);
                grit.tip = Rgb(120, 100, 70);
                grit.size = 1;
                grit.seed = seed + 31 * i;
                DrawThrow(c, grit, age + 1);
            }
            if (age == 0) {
                // The spark of the hit.
                c.Block(x - 1, y - 1, 3, Rgb(255, 226, 120));
                c.Put(static_cast<int>(x), static_cast<int>(y), Rgb(255, 252, 230));
                c.Put(static_cast<int>(x) - 2, static_cast<int>(y), Rgb(250, 190, 70));
                c.Put(static_cast<int>(x) + 2, static_cast<int>(y), Rgb(250, 190, 70));
            }
        }
    }

    // A straight ray of `length` from (x, y) along (dx, dy), bright at its root.
    void Ray(Cell& c, double x, double y, double dx, double dy, double length, double heat)
    {
        const double norm = std::sqrt(dx * dx + dy * dy);
        for (double s = 0; s <= length; s += 0.5) {
            const double h = heat * (1 - s / (length + 1));
            c.Put(static_cast<int>(std::lround(x + dx / norm * s)), static_cast<int>(std::lround(y + dy / norm * s)),
                FireColour(h));
        }
    }

    // A shell striking: a star of sparks, a short fire and a puff of smoke.
    // variant 0 an armour-piercing hit, 1 a high-explosive hit with earth
    // thrown up, 2 a glancing blow whose sparks fly off to one side.
    void ShellStrike(Cell& c, int frame, int variant, int seed)
    {
        const double t = frame;
        const double gx = c.W() / 2.0;
        const double gy = c.H() * 0.7;
        if (frame >= 2) {
            Cloud smoke { gx + (t - 2) * 0.5, gy - 4 - (t - 2) * 2.0, 6 + (t - 2) * 1.3 };
            smoke.light = variant == 1 ? Rgb(164, 150, 126) : kSmokeLight;
            smoke.dark = variant == 1 ? kDustDark : kSmokeDark;
            smoke.density = frame < 6 ? 1 : 1 - (t - 5) * 0.15;
            smoke.lump = 5;
            smoke.seed = seed;
            DrawCloud(c, smoke);
        }
        if (variant == 1 && frame >= 1 && frame <= 9) {
            Throw clods { gx, gy, 18, 3.4 };
            clods.ground = gy + 6;
            clods.colour = Rgb(70, 54, 38);
            clods.tip = Rgb(112, 90, 62);
            clods.seed = seed + 1;
            DrawThrow(c, clods, t);
        }
        if (frame <= 5) {
            // Sparks: streaks flying out, longer while young.
            const int sparks = variant == 2 ? 10 : 12;
            for (int i = 0; i < sparks; ++i) {
                double dx = Unit(i, 0, seed + 3) - 0.5;
                double dy = -Unit(i, 1, seed + 3) * 0.8 + 0.15;
                if (variant == 2) {
                    dx = 0.3 + Unit(i, 0, seed + 3) * 0.7;
                    dy = -0.2 - Unit(i, 1, seed + 3) * 0.6;
                }
                const double reach = (4 + 14 * Unit(i, 2, seed + 3)) * (0.4 + t * 0.35);
                const double norm = std::sqrt(dx * dx + dy * dy) + 1e-9;
                const double x = gx + dx / norm * reach;
                const double y = gy + dy / norm * reach + t * t * 0.3;
                Ray(c, x, y, -dx, -dy, 3 - std::min(t, 2.0), 0.9 - t * 0.12);
            }
        }
        static constexpr double kFlash[6] = { 9, 8, 6, 4, 2, 0 };
        if (frame <= 5 && kFlash[frame] > 0) {
            Cloud flash { gx, gy - 2 - t * 0.8, kFlash[frame] * (variant == 1 ? 1.3 : 1.0) };
            flash.heat = 1.0 - t * 0.15;
            flash.lump = 3;
            flash.seed = seed + 5;
            DrawCloud(c, flash);
        }
        if (frame == 0) {
            // The star of the hit.
            for (int i = 0; i < 8; ++i) {
                static constexpr double kDx[8] = { 1, 0.7, 0, -0.7, -1, -0.7, 0, 0.7 };
                static constexpr double kDy[8] = { 0, -0.5, -1, -0.5, 0, 0.5, 1, 0.5 };
                Ray(c, gx, gy - 2, kDx[i], kDy[i] * 0.8, i % 2 ? 8 : 14, 1.0);
            }
        }
    }

    // Close combat in the hex: muzzle flashes all over it, grenades
    // bursting, and the dust of it hanging over the fight.
    void Assault(Cell& c, int frame, int seed)
    {
        const double t = frame;
        // The haze builds, then thins after the fight.
        const double haze = frame < 8 ? 0.35 + t * 0.08 : 0.95 - (t - 7) * 0.2;
        Cloud dust { 32, 46 - t * 0.4, 22 + t * 0.6 };
        dust.squash = 0.45;
        dust.light = kDustLight;
        dust.dark = Rgb(120, 102, 76);
        dust.density = std::clamp(haze, 0.0, 1.0);
        dust.lump = 6;
        dust.seed = seed;
        DrawCloud(c, dust);
        // Grenades: a short burst of earth and fire, three over the sequence.
        static constexpr int kGrenadeStart[3] = { 1, 4, 7 };
        static constexpr double kGrenadeX[3] = { 22, 42, 30 };
        static constexpr double kGrenadeY[3] = { 48, 44, 52 };
        for (int g = 0; g < 3; ++g) {
            const int age = frame - kGrenadeStart[g];
            if (age < 0 || age > 3)
                continue;
            Cloud burst { kGrenadeX[g], kGrenadeY[g] - 4 - age * 2, 5.0 + age * 2 };
            burst.heat = age == 0 ? 1.0 : age == 1 ? 0.5 : 0;
            burst.light = kDustLight;
            burst.dark = kDustDark;
            burst.density = 1 - age * 0.2;
            burst.lump = 3;
            burst.seed = seed + 10 + g;
            DrawCloud(c, burst);
        }
        // Muzzle flashes: a few every frame, short stabs of fire left and right.
        if (frame < 11) {
            for (int i = 0; i < 4; ++i) {
                const double x = 10 + Unit(i, frame, seed + 40) * 44;
                const double y = 36 + Unit(i, frame, seed + 41) * 20;
                const double dir = (i + frame) % 2 ? 1 : -1;
                Ray(c, x, y, dir, -0.15, 4 + Unit(i, frame, seed + 42) * 3, 1.0);
                c.Put(static_cast<int>(x), static_cast<int>(y) - 1, FireColour(0.9));
            }
        }
    }

    void DrawEffectSheet(Surface& s, int cell)
    {
        for (int row = 0; row < 14; ++row)
            for (int frame = 0; frame < 12; ++frame) {
                Cell c(s, frame, row, cell, cell);
                const int seed = 1000 + row * 100;
                switch (row) {
                case 0: // an explosion: a fireball in grey smoke
                    Explosion(c, frame, 1.0, kSmokeLight, kSmokeDark, seed);
                    break;
                case 1: // a shell bursting on land: earth, smoke and a flash
                    DrawFountain(c, frame, { 16, 34, 18, 0.9, false, seed });
                    break;
                case 2: // also the mine: low, wide, lots of earth
                    DrawFountain(c, frame, { 24, 26, 28, 0.7, false, seed });
                    break;
                case 3: // also the bomb: a tall column with fire at its foot
                    DrawFountain(c, frame, { 22, 42, 30, 1.0, false, seed });
                    break;
                case 4:
                case 5: // small-arms strikes
                    BulletStrikes(c, frame, seed);
                    break;
                case 6:
                case 7:
                case 8: // shell strikes
                    ShellStrike(c, frame, row - 6, seed);
                    break;
                case 9:
                    Assault(c, frame, seed);
                    break;
                case 10: // bursts on water: a tall thin column
                    DrawFountain(c, frame, { 12, 40, 16, 0, true, seed });
                    break;
                case 11: // a wide splash
                    DrawFountain(c, frame, { 22, 28, 22, 0, true, seed });
                    break;
                case 12: // a heavy column
                    DrawFountain(c, frame, { 18, 44, 20, 0, true, seed });
                    break;
                case 13: // a vehicle blowing up: a larger fireball in black smoke
                    Explosion(c, frame, 1.3, Rgb(110, 106, 102), Rgb(30, 28, 28), seed);
                    break;
                default:
                    break;
                }
            }
    }

    // ---- muzzle flashes: a row per facing (N, NE, SE, S, SW, NW), 7 frames ----

    // A tongue of fire from (cx, cy) along the unit vector (ux, uy): widest a
    // third of the way out, a point at the tip, hottest along its axis.
    void Tongue(Cell& c, double cx, double cy, double ux, double uy, double length, double width, double power)
    {
        for (int y = 0; y < c.H(); ++y)
            for (int x = 0; x < c.W(); ++x) {
                const double px = x + 0.5 - cx;
                const double py = y + 0.5 - cy;
                const double a = px * ux + py * uy;
                const double b = -px * uy + py * ux;
                if (a < 0 || a > length)
                    continue;
                const double along = a / length;
                const double halfWidth = width * (along < 0.3 ? 0.5 + along * 1.67 : (1 - along) / 0.7);
                if (std::abs(b) > halfWidth)
                    continue;
                c.Put(x, y, FireColour((1 - std::abs(b) / (halfWidth + 0.5)) * (1 - along * 0.6) * power));
            }
    }

    void DrawFlashSheet(Surface& s, int cell)
    {
        // The facings on the screen: clockwise from N, the depth squeezed as
        // the 3D views squeeze it.
        static constexpr double kSin[6] = { 0, 0.866, 0.866, 0, -0.866, -0.866 };
        static constexpr double kCos[6] = { 1, 0.5, -0.5, -1, -0.5, 0.5 };
        const double scale = cell / 32.0;
        for (int facing = 0; facing < 6; ++facing) {
            const double dx = kSin[facing];
            const double dy = -kCos[facing] * 0.6;
            const double norm = std::sqrt(dx * dx + dy * dy);
            const double ux = dx / norm;
            const double uy = dy / norm;
            for (int frame = 0; frame < 7; ++frame) {
                Cell c(s, frame, facing, cell, cell);
                const double cx = cell / 2.0;
                const double cy = cell / 2.0;
                // Smoke from the second frame: a puff drifting out and up.
                if (frame >= 1) {
                    const double t = frame - 1;
                    Cloud smoke { cx + dx * (4 + t * 2.2) * scale, cy + dy * (4 + t * 2.2) * scale - t * 1.2 * scale,
                        (3 + t * 1.1) * scale };
                    smoke.light = Rgb(196, 192, 184);
                    smoke.dark = Rgb(108, 104, 100);
                    smoke.density = 1 - t * 0.16;
                    smoke.lump = 3 * scale;
                    smoke.seed = 200 + facing * 10 + frame;
                    DrawCloud(c, smoke);
                }
                // The flash: a tongue of fire along the facing, shorter each
                // frame, with the side jets of the blast in the first two.
                static constexpr double kLength[7] = { 15, 10, 5, 0, 0, 0, 0 };
                static constexpr double kWidth[7] = { 5, 4, 2.5, 0, 0, 0, 0 };
                static constexpr double kPower[7] = { 1.0, 0.8, 0.55, 0, 0, 0, 0 };
                if (kLength[frame] > 0) {
                    const double reach = 0.55 + 0.45 * norm;
                    Tongue(c, cx, cy, ux, uy, kLength[frame] * scale * reach, kWidth[frame] * scale, kPower[frame]);
                    if (frame <= 1) {
                        // Perpendicular on the screen, a little forward.
                        for (int side : { -1, 1 }) {
                            const double sx = -uy * side + ux * 0.35;
                            const double sy = ux * side + uy * 0.35;
                            const double sn = std::sqrt(sx * sx + sy * sy);
                            Tongue(c, cx + ux * 2 * scale, cy + uy * 2 * scale, sx / sn, sy / sn,
                                (frame == 0 ? 10 : 7) * scale, 1.8 * scale, kPower[frame] * 0.85);
                        }
                    }
                    // The white heart at the muzzle.
                    const double core = (frame == 0 ? 3.2 : frame == 1 ? 2.2 : 1.2) * scale;
                    for (int y = 0; y < cell; ++y)
                        for (int x = 0; x < cell; ++x) {
                            const double d = std::hypot(x + 0.5 - cx - ux * 2 * scale, y + 0.5 - cy - uy * 2 * scale);
                            if (d <= core)
                                c.Put(x, y, FireColour(kPower[frame] * (1 - d / core * 0.3)));
                        }
                }
            }
        }
    }

    // ---- the starshell: a flare under its small parachute, 12 frames ----

    void DrawStarshell(Surface& s, int cell)
    {
        const double scale = cell / 64.0;
        for (int frame = 0; frame < 12; ++frame) {
            Cell c(s, frame, 0, cell, cell);
            const double t = frame;
            const double fx = (32 + std::min(t, 8.0) * 0.5) * scale;
            const double fy = (18 + t * 1.6) * scale;
            // The trail of smoke it leaves above.
            for (int i = 0; i < 7 && i < frame + 1; ++i) {
                Cloud puff { fx - i * 0.6 * scale + (Unit(i, 0, 77) - 0.5) * 2, fy - (7 + i * 3.5) * scale,
                    (2.0 + i * 0.35) * scale };
                puff.light = Rgb(200, 198, 190);
                puff.dark = Rgb(130, 128, 124);
                puff.density = 0.85 - i * 0.1;
                puff.lump = 2;
                puff.seed = 300 + i;
                DrawCloud(c, puff);
            }
            // Its little parachute.
            if (frame >= 1) {
                for (int x = -4; x <= 4; ++x) {
                    const int top = static_cast<int>(-std::sqrt(std::max(0.0, 16.0 - x * x)) * 0.6);
                    for (int y = top; y <= 0; ++y)
                        c.Put(static_cast<int>(fx) + x, static_cast<int>(fy - 8 * scale) + y,
                            y == 0 ? Rgb(170, 170, 164) : Rgb(232, 232, 226));
                }
                for (int side : { -4, 4 })
                    for (int k = 0; k <= 5; ++k)
                        c.Put(static_cast<int>(fx) + side - side * k / 5, static_cast<int>(fy - 8 * scale) + k,
                            Rgb(150, 150, 146));
            }
            // The glow: a halo that flickers, strongest mid-life, dying at the end.
            static constexpr double kGlow[12] = { 4, 9, 12, 13, 12, 13, 12, 13, 12, 10, 7, 5 };
            static constexpr double kHeat[12] = { 0.8, 1, 1, 1, 1, 1, 1, 1, 0.95, 0.85, 0.7, 0.5 };
            const double glow = kGlow[frame] * scale;
            for (int y = static_cast<int>(fy - glow - 1); y <= static_cast<int>(fy + glow + 1); ++y)
                for (int x = static_cast<int>(fx - glow - 1); x <= static_cast<int>(fx + glow + 1); ++x) {
                    const double d = std::sqrt((x - fx) * (x - fx) + (y - fy) * (y - fy)) / glow;
                    if (d >= 1)
                        continue;
                    // A dither that thins towards the rim: the light, not a disc.
                    if (d > 0.35 && Unit(x, y, 400 + frame) > (1 - d) * 1.5)
                        continue;
                    const double heat = kHeat[frame] * (d < 0.25 ? 1 : 0.78 - d * 0.45);
                    c.Put(x, y, d < 0.25 ? FireColour(heat) : Mix(Rgb(250, 232, 130), Rgb(255, 250, 210), 1 - d));
                }
        }
    }

    // ---- the paratrooper: swaying under his canopy, 12 frames ----

    void DrawParatrooper(Surface& s, int cellWidth, int cellHeight)
    {
        static constexpr int kSway[12] = { 0, 1, 2, 3, 3, 2, 0, -1, -2, -3, -3, -2 };
        const Pixel canopy = Rgb(218, 210, 176);
        const Pixel gore = Rgb(184, 176, 140);
        const Pixel rim = Rgb(140, 132, 100);
        const Pixel line = Rgb(90, 86, 74);
        const Pixel cloth = Rgb(104, 98, 62);
        const Pixel helmet = Rgb(72, 76, 50);
        const Pixel boots = Rgb(44, 36, 28);
        for (int frame = 0; frame < 12; ++frame) {
            Cell c(s, frame, 0, cellWidth, cellHeight);
            const int cx = cellWidth / 2 - kSway[frame] / 2;
            const int mx = cellWidth / 2 + kSway[frame];
            const int rx = cellWidth * 3 / 8 + (frame % 6 == 0 ? 1 : 0);
            const int ry = cellHeight / 6;
            const int cy = ry + 3;
            // The canopy: a dome of alternating gores, lit from above, with a
            // scalloped rim.
            for (int y = cy - ry; y <= cy + 2; ++y)
                for (int x = cx - rx; x <= cx + rx; ++x) {
                    const double dx = static_cast<double>(x - cx) / rx;
                    const double dy = static_cast<double>(y - cy) / ry;
                    const double scallop = 0.12 * std::abs(std::sin((dx + 1) * 3.14159 * 3.5));
                    if (dy > 0 ? dy > 0.25 - scallop || std::abs(dx) > 1 : dx * dx + dy * dy > 1)
                        continue;
                    const int g = static_cast<int>(std::floor((dx + 1) * 3.5));
                    Pixel colour = g % 2 ? gore : canopy;
                    colour = Mix(colour, Rgb(246, 242, 222), std::max(0.0, -dy - 0.4));
                    if (dy > 0.1 - scallop)
                        colour = rim;
                    c.Put(x, y, colour);
                }
            // The rigging lines from the rim to his shoulders.
            const int harnessY = cellHeight * 5 / 8;
            for (int k = 0; k < 4; ++k) {
                const int x0 = cx - rx + 1 + k * (2 * rx - 2) / 3;
                const int y0 = cy + 1;
                const int x1 = mx + (k < 2 ? -5 : 5);
                const int steps = harnessY - 2 - y0;
                for (int i = 0; i <= steps; ++i)
                    c.Put(x0 + (x1 - x0) * i / std::max(steps, 1), y0 + i, line);
            }
            // The man: hands up on the risers, helmet, body with the reserve
            // pack, legs that kick a little as he swings.
            static constexpr std::array<std::string_view, 18> kMan { "a.........a", "a.........a", "aa.......aa",
                ".a..hhh..a.", ".aa.hHh.aa.", "..acfffca..", "...ccccc...", "..cccpccs..", "..ccppccs..", "..ccppccs..",
                "..cccccss..", "..bbbbbbb..", "..ccc.css..", "..ccc.css..", "..ccc.css..", "..ccc..ss..", "..cc...ss..",
                "..kk...kk.." };
            static constexpr std::array<std::string_view, 6> kKick { "..ccc.css..", "...cc.css..", "...cc..ss..",
                "...cc..ss..", "....cc.ss..", "....kk.kk.." };
            const SpriteInk inks[] = { { 'a', cloth }, { 'c', cloth }, { 's', Shade(cloth, -22) }, { 'h', helmet },
                { 'H', Shade(helmet, 30) }, { 'f', Rgb(196, 154, 116) }, { 'p', Rgb(72, 62, 40) },
                { 'b', Rgb(58, 48, 32) }, { 'k', boots } };
            std::array<std::string_view, 18> man = kMan;
            if (frame % 6 >= 3)
                std::copy(kKick.begin(), kKick.end(), man.begin() + 12);
            DrawSprite(s, frame * cellWidth + mx - 5, harnessY - 2, man, inks);
        }
    }

} // namespace

bool IsEffectsRecipe(std::string_view recipe)
{
    return recipe == "effects3d" || recipe == "flashes3d" || recipe == "starshell3d" || recipe == "paratrooper3d";
}

bool DrawEffectsArt(std::string_view recipe, Surface& s, int cellWidth, int cellHeight)
{
    if (recipe == "effects3d") {
        if (cellWidth != cellHeight || s.Width() != 12 * cellWidth || s.Height() != 14 * cellHeight)
            return false;
        DrawEffectSheet(s, cellWidth);
    } else if (recipe == "flashes3d") {
        if (cellWidth != cellHeight || s.Width() != 7 * cellWidth || s.Height() != 6 * cellHeight)
            return false;
        DrawFlashSheet(s, cellWidth);
    } else if (recipe == "starshell3d") {
        if (cellWidth != cellHeight || s.Width() != 12 * cellWidth || s.Height() != cellHeight)
            return false;
        DrawStarshell(s, cellWidth);
    } else if (recipe == "paratrooper3d") {
        if (s.Width() != 12 * cellWidth || s.Height() != cellHeight)
            return false;
        DrawParatrooper(s, cellWidth, cellHeight);
    } else {
        return false;
    }
    return true;
}

} // namespace art
