// The passes after the water: slopes evened out, marsh near water, towns with
// their roads and farmland, and the remaining hexside features.

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "launcher/generator/RandomMap.h"
#include "model/HexMap.h"

namespace {

std::int8_t Percent(int p) { return static_cast<std::int8_t>(p); }

bool IsOneOf(char terrain, std::string_view letters) { return letters.find(terrain) != std::string_view::npos; }

// Terrain that towns and farmland take over.
constexpr std::string_view kOpenCountry = " fmrs";

} // namespace

// Works on a framed copy of the levels and walks it in framed order. At each busy hex it lowers
// neighbours that stand two or three levels up when their roll decides so, and always lowers those
// more than three up. It raises a hex whose six neighbours are all higher, or lowers one whose six
// are all lower. After any change the walk steps back and goes on. It stops at the end of the map,
// or after WalkLimit changes. Either way the copy is written back to the cells.
void RandomMap::SmoothSlopes()
{
    const int width = m_geometry->Width();
    const int height = m_geometry->Height();
    // The step back is two rows and two hexes in map order. For example, width 40 gives 82, so a
    // change at map index 200 resumes the walk at index 118.
    const int rewind = 2 * width + 2;

    // The walk reads levels only, six neighbours a visit: it works on a copy
    // of them framed by a border of off-map marks, where each neighbour lies
    // a fixed step away (by the column's parity) and needs no bounds test.
    // Framed index f of hex (x, y) is (y + 1) * pitch + x + 1; the pitch is
    // even, so the parity of f is the opposite of the column's.
    constexpr std::int8_t kOffMap = INT8_MIN; // levels never fall below 0
    // There is one border column on each side and one border row above and below. For example, a
    // 40 by 30 map gives a pitch of 42 and 42 * 32 = 1344 framed entries.
    const int pitch = width + 2;
    const int framedCount = pitch * (height + 2);
    std::vector<std::int8_t> levels(static_cast<std::size_t>(framedCount), kOffMap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            levels[static_cast<std::size_t>((y + 1) * pitch + x + 1)] = Cell(m_geometry->CellIndex(x, y)).elevation;
    // The two lambdas convert between a map index and a framed index. For example, with width 40
    // and pitch 42, map index 85 (column 5, row 2) frames to 3 * 42 + 6 = 132, and unframed(132)
    // gives (3 - 1) * 40 + 6 - 1 = 85 again.
    const auto framed = [pitch](int i, int w) { return (i / w + 1) * pitch + i % w + 1; };
    const auto unframed = [pitch, width](int f) { return (f / pitch - 1) * width + f % pitch - 1; };
    // Directions 1..6 at 0..5, for even columns (odd framed index) and odd.
    std::array<std::array<int, 6>, 2> steps {};
    // Each framed offset is the column step plus pitch times the row step for that parity. Row 1
    // serves odd framed indices, which are even columns, because f and x + 1 share parity.
    for (std::size_t d = 1; d <= 6; ++d) {
        steps[1][d - 1] = kColumnStep[d] + pitch * kRowStepEven[d];
        steps[0][d - 1] = kColumnStep[d] + pitch * kRowStepOdd[d];
    }
    const auto stepsOf
        = [&steps](int f) -> const std::array<int, 6>& { return steps[static_cast<std::size_t>(f & 1)]; };
    // Returns a reference, so the walk's increments and decrements change the framed copy itself.
    const auto levelAt = [&levels](int f) -> std::int8_t& { return levels[static_cast<std::size_t>(f)]; };

    // A visit to a hex with no neighbour two or more levels up that is neither
    // a pit nor a top draws nothing and changes nothing: the walk goes past
    // such hexes at once (the same draws and changes, far fewer visits after
    // each rewind). Of the others, a visit whose every draw is a roll that
    // always keeps the neighbour (hills at 100 and more) only draws: the walk
    // skips its draws with the generator's jump, counted from the draws of
    // those hexes a word of 64 holds. One bit a hex marks the hexes the walk
    // visits (live) and one those it skips with their draws (pure); the
    // border is never marked.
    const auto canLower = [](std::int8_t p) { return p < 100; };
    // These flags say whether a roll at the hill chance, or at half of it, can lower a neighbour.
    // When a flag is false, neighbours at that difference never make a hex live.
    const bool liveAtTwo = canLower(m_mapHills);
    const bool liveAtThree = canLower(Percent(m_mapHills / 2));
    // One bit per framed index, rounded up to whole words. For example, 1344 entries need 21
    // words.
    const std::size_t words = static_cast<std::size_t>(framedCount + 63) / 64;
    std::vector<std::uint64_t> live(words, 0);
    std::vector<std::uint64_t> pure(words, 0);
    // This holds, per word, the total draws of its pure hexes, updated by mark. With it nextBusy
    // can pass a whole word with no live hex without reading each bit.
    std::vector<int> pureDrawsOfWord(words, 0);
    // This holds, per hex, the number of neighbours two or three levels up, which is the rolls one
    // visit makes. The largest possible value is 6.
    std::vector<std::uint8_t> draws(static_cast<std::size_t>(framedCount), 0);
    // Reclassifies one framed hex from the current levels. Off-map neighbours are ignored, so a
    // hex on the map's edge has fewer than six neighbours. Such a hex can never count up or down
    // above 5.
    const auto mark = [&](int f) {
        const int e = levelAt(f);
        int up = 0;
        int down = 0;
        int atTwo = 0;
        int atThree = 0;
        bool steep = false;
        for (const int step : stepsOf(f)) {
            const int level = levelAt(f + step);
            if (level == kOffMap)
                continue;
            const int diff = level - e;
            atTwo += diff == 2;
            atThree += diff == 3;
            steep |= diff > 3;
            up += diff > 0;
            down += diff < 0;
        }
        // A hex acts when a visit would roll or change something. It lives when the visit can
        // change a level. Acting without living is pure: draws only.
        const bool acts = atTwo + atThree > 0 || steep || up > 5 || down > 5;
        const bool lives = steep || up > 5 || down > 5 || (atTwo > 0 && liveAtTwo) || (atThree > 0 && liveAtThree);
        const auto index = static_cast<std::size_t>(f);
        const std::size_t word = index / 64;
        const std::uint64_t bit = std::uint64_t { 1 } << (index % 64);
        const bool wasPure = (pure[word] & bit) != 0;
        const bool isPure = acts && !lives;
        // The word's sum drops by what the hex gave while pure and gains what it gives now. For
        // example, a pure hex with 2 draws that turns live lowers the sum by 2.
        pureDrawsOfWord[word] += (isPure ? atTwo + atThree : 0) - (wasPure ? draws[index] : 0);
        draws[index] = static_cast<std::uint8_t>(atTwo + atThree);
        live[word] = lives ? live[word] | bit : live[word] & ~bit;
        pure[word] = isPure ? pure[word] | bit : pure[word] & ~bit;
    };
    // A hex whose level changed, and its neighbours.
    const auto changedAt = [&](int f) {
        mark(f);
        for (const int step : stepsOf(f)) {
            if (levelAt(f + step) != kOffMap)
                mark(f + step);
        }
    };
    // The draws of the pure hexes from..to - 1 of one word.
    const auto pureDrawsIn = [&](std::size_t word, int from, int to) {
        std::uint64_t bits = pure[word];
        if (from > 0)
            bits &= ~std::uint64_t { 0 } << from;
        if (to < 64)
            bits &= (std::uint64_t { 1 } << to) - 1;
        int sum = 0;
        for (; bits != 0; bits &= bits - 1)
            sum += draws[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
        return sum;
    };
    // The next live hex from from on (framedCount for none), the draws of the
    // pure hexes before it taken.
    const auto nextBusy = [&](int from) {
        std::size_t word = static_cast<std::size_t>(from) / 64;
        const int first = from % 64;
        std::uint64_t bits = live[word] & (~std::uint64_t { 0 } << first);
        std::int64_t skipped = 0;
        int at = framedCount;
        if (bits != 0) {
            at = static_cast<int>(word * 64) + std::countr_zero(bits);
            // at % 64 is the live hex's bit, so only pure hexes strictly before it are counted.
            skipped = pureDrawsIn(word, first, at % 64);
        } else {
            skipped = pureDrawsIn(word, first, 64);
            while (++word < words) {
                if (live[word] != 0) {
                    at = static_cast<int>(word * 64) + std::countr_zero(live[word]);
                    skipped += pureDrawsIn(word, 0, at % 64);
                    break;
                }
                // A word with no live hex contributes its whole pure sum at once.
                skipped += pureDrawsOfWord[word];
            }
        }
        m_random.SkipValues(skipped);
        return at;
    };
    // Only map hexes are marked. Border entries keep zero bits and are never visited or skipped.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mark((y + 1) * pitch + x + 1);

    const auto writeBack = [&] {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Cell(m_geometry->CellIndex(x, y)).elevation = levels[static_cast<std::size_t>((y + 1) * pitch + x + 1)];
    };
    // A neighbour three up is rolled at half of m_mapHills. For example, 80 gives 40.
    const std::int8_t lowerAtThree = Percent(m_mapHills / 2);
    int changes = 0;
    int f = nextBusy(0);
    while (f < framedCount) {
        const int e = levelAt(f);
        int up = 0;
        int down = 0;
        bool changed = false;
        for (const int step : stepsOf(f)) {
            const int n = f + step;
            std::int8_t& neighbour = levelAt(n);
            if (neighbour == kOffMap)
                continue;
            // diff is taken before any lowering on this visit, so a neighbour lowered here still
            // counts toward up.
            const int diff = neighbour - e;
            if (diff > 0)
                ++up;
            else if (diff < 0)
                ++down;
            bool lower = false;
            if (diff == 2)
                lower = !m_random.RollPercent(m_mapHills);
            else if (diff == 3)
                lower = !m_random.RollPercent(lowerAtThree);
            else if (diff > 3)
                lower = true;
            if (lower) {
                --neighbour;
                changedAt(n);
                changed = true;
            }
        }
        // The pit and top tests use the counts from before this visit's lowering, and at most one
        // of them applies.
        if (up > 5) {
            ++levelAt(f);
            changed = true;
        } else if (down > 5) {
            --levelAt(f);
            changed = true;
        }
        // A visit that only rolled, or found nothing, moves on to the next busy hex without a
        // rewind.
        if (!changed) {
            f = nextBusy(f + 1);
            continue;
        }
        changedAt(f);
        // Once the change count reaches WalkLimit, the walk stops. It records the hit in
        // m_walkLimitHits and keeps the levels reached so far.
        if (++changes >= WalkLimit()) {
            ++m_walkLimitHits;
            writeBack();
            return;
        }
        // The rewind counts in hexes of the map, not of the frame.
        f = nextBusy(framed(std::max(unframed(f) - rewind, 0), width));
    }
    writeBack();
}

// Each water hex, and each hex with any river or stream bit, is a source. Every hex
// ForSquareAround gives within 2 of a source gets one roll per source: ' ' turns to 'm' at a
// quarter of m_mapMarsh, 'f' to 'm' at half, and 'm' to 's' at a third. A hex near several sources
// is rolled again for each of them, so an 'm' made by one source can turn to 's' from a later one.
// For example, m_mapMarsh 40 gives rolls at 10, 20 and 13.
void RandomMap::PlaceWetTerrain()
{
    const int count = m_geometry->CellCount();
    for (int i = 0; i < count; ++i) {
        const auto& layers = Cell(i).layers;
        if (!IsWaterCell(i) && (layers[kLayerRiver] | layers[kLayerStream]) == 0)
            continue;
        ForSquareAround(i, 2, [this](int, int, int h) {
            char& terrain = Cell(h).terrain;
            if (terrain == ' ') {
                if (m_random.RollPercent(Percent(m_mapMarsh / 4)))
                    terrain = 'm';
            } else if (terrain == 'f') {
                if (m_random.RollPercent(Percent(m_mapMarsh / 2)))
                    terrain = 'm';
            } else if (terrain == 'm') {
                if (m_random.RollPercent(Percent(m_mapMarsh / 3)))
                    terrain = 's';
            }
        });
    }
}

void RandomMap::GenerateTownsAndRoads()
{
    const int width = m_geometry->Width();
    const int height = m_geometry->Height();
    // The fixed part uses integer division of the area. For example, 40 by 40 gives 1600 / 800 = 2
    // towns before the rolled part, and 30 by 20 gives 0.
    const int towns = width * height / 800 + m_random.RollRandom(m_mapTowns) / 12;
    for (int n = 0; n < towns; ++n) {
        const int x = m_random.RollRandom(static_cast<std::int16_t>(width)) - 1;
        const int y = m_random.RollRandom(static_cast<std::int16_t>(height)) - 1;
        // For example, cities 20 and suburbs 10 give a size of 40 plus twice the roll.
        const int size = m_mapCities + 2 * m_mapSuburbs + 2 * m_random.RollRandom(30);
        GrowTown(x, y, size);
        AddTownLabel(x, y);
    }

    // The first layer whose chance comes up, -1 for none.
    const auto edgeLayer = [this](bool rail) {
        if (m_random.RollPercent(Percent(m_mapUnpavedRoads / 10)))
            return kLayerUnpaved;
        if (m_random.RollPercent(Percent(m_mapRoads / 10)))
            return kLayerRoad;
        if (m_random.RollPercent(Percent(m_mapPaths / 10)))
            return kLayerPath;
        if (rail && m_random.RollPercent(Percent(m_mapRailways / 20)))
            return kLayerRail;
        return -1;
    };
    // Each road leaves the map through the edge side it started from.
    for (int y = 0; y < height; ++y) {
        // Each row draws for a west road and then an east road. The road walk is built first and
        // the edge side is set afterwards.
        const int west = edgeLayer(true);
        if (west >= 0) {
            BuildRoad(0, y, m_random.RollRandom(2) + 1, west);
            SetRoadSide(m_geometry->CellIndex(0, y), 5, west);
        }
        const int east = edgeLayer(true);
        if (east >= 0) {
            BuildRoad(width - 1, y, m_random.RollRandom(2) + 3, east);
            SetRoadSide(m_geometry->CellIndex(width - 1, y), 3, east);
        }
    }
    for (int x = 0; x < width; ++x) {
        // A crossing's road always comes in at the middle of the north edge.
        const int north = x == width / 2 && m_mapRiverCrossing != 0 && m_mapRoads != 0 ? kLayerRoad : edgeLayer(false);
        if (north >= 0) {
            BuildRoad(x, 0, 4, north);
            SetRoadSide(m_geometry->CellIndex(x, 0), 1, north);
        }
        const int south = edgeLayer(false);
        if (south >= 0) {
            BuildRoad(x, height - 1, 1, south);
            SetRoadSide(m_geometry->CellIndex(x, height - 1), 4, south);
        }
    }
}

// Scans ForSquareAround within 2 of a hex, converting terrain and spending size, then steps to a
// random neighbour, staying put when it is off the map. Open country may become 'v' for 1. A 'v'
// costs 2 and may become 'u' or 'c'. A 'u' costs 4 and may become 'i' or 'c'. A 'c' costs 4 and
// may start a railway or road. The extra 1 per round ends the loop even when nothing is spent;
// size may end below 0.
void RandomMap::GrowTown(int x, int y, int size)
{
    int i = m_geometry->CellIndex(x, y);
    while (size > 0) {
        ForSquareAround(i, 2, [&](int hx, int hy, int h) {
            char& terrain = Cell(h).terrain;
            if (IsOneOf(terrain, kOpenCountry)) {
                // A hex turned 'v' in this scan is not rolled again in the same scan. Later scans
                // can upgrade it.
                if (m_random.RollPercent(Percent(m_mapTowns / 4))) {
                    terrain = 'v';
                    size -= 1;
                }
            } else if (terrain == 'c') {
                size -= 4;
                if (m_random.RollPercent(m_mapRailways)) {
                    BuildRoad(hx, hy, m_random.RollRandom(6), kLayerRail);
                    // Later towns get railways less often.
                    m_mapRailways = static_cast<std::int8_t>(m_mapRailways / 4);
                } else if (m_random.RollPercent(m_mapRoads)) {
                    BuildRoad(hx, hy, m_random.RollRandom(6), kLayerRoad);
                }
            } else if (terrain == 'u') {
                size -= 4;
                if (IsIndustrySite(h) && m_random.RollPercent(m_mapIndustry))
                    terrain = 'i';
                else if (m_random.RollPercent(m_mapCities))
                    terrain = 'c';
                if (m_random.RollPercent(m_mapRoads))
                    BuildRoad(hx, hy, m_random.RollRandom(6), kLayerRoad);
                else if (m_random.RollPercent(m_mapUnpavedRoads))
                    BuildRoad(hx, hy, m_random.RollRandom(6), kLayerUnpaved);
            } else if (terrain == 'v') {
                size -= 2;
                if (IsSuburbSite(h) && m_random.RollPercent(m_mapSuburbs))
                    terrain = 'u';
                else if (m_random.RollPercent(m_mapCities))
                    terrain = 'c';
                if (m_random.RollPercent(Percent(m_mapUnpavedRoads / 2)))
                    BuildRoad(hx, hy, m_random.RollRandom(6), kLayerUnpaved);
            }
        });
        size -= 1;
        const int n = NeighbourCell(i, m_random.RollRandom(6));
        if (n >= 0)
            i = n;
    }
}

// True when the hex has a river or stream bit on any side, or any on-map neighbour is water or one
// of 'c', 'u', 'v', 'i', 'b'.
bool RandomMap::IsIndustrySite(int i) const
{
    const auto& layers = Cell(i).layers;
    if ((layers[kLayerRiver] | layers[kLayerStream]) != 0)
        return true;
    for (int d = 1; d <= 6; ++d) {
        const int n = NeighbourCell(i, d);
        if (n >= 0 && (IsWaterCell(n) || IsOneOf(Cell(n).terrain, "cuvib")))
            return true;
    }
    return false;
}

// True when the hex has a river, stream, road or rail bit. It is also true when any on-map
// neighbour is water or 'c', 'u', 'i' or 'b', or when all six neighbours are 'v'. A hex with an
// off-map side can never reach six villages.
bool RandomMap::IsSuburbSite(int i) const
{
    const auto& layers = Cell(i).layers;
    if ((layers[kLayerRiver] | layers[kLayerStream] | layers[kLayerRoad] | layers[kLayerRail]) != 0)
        return true;
    int villages = 0;
    for (int d = 1; d <= 6; ++d) {
        const int n = NeighbourCell(i, d);
        if (n < 0)
            continue;
        if (IsWaterCell(n) || IsOneOf(Cell(n).terrain, "cuib"))
            return true;
        if (Cell(n).terrain == 'v')
            ++villages;
    }
    return villages == 6;
}

// Scans the hexes within 1, spending amount, and every few rounds steps to a random neighbour.
// Open country costs 1 whether or not it turns to 'e' or 'o'. Each 'e' costs 2 and may become 'v'.
// The extra 1 per round ends the loop. An amount of 0 or less does nothing and draws nothing.
void RandomMap::GrowFarmland(int x, int y, int amount)
{
    int i = m_geometry->CellIndex(x, y);
    while (amount > 0) {
        ForSquareAround(i, 1, [&](int, int, int h) {
            char& terrain = Cell(h).terrain;
            if (IsOneOf(terrain, kOpenCountry)) {
                if (m_random.RollPercent(m_mapFields))
                    terrain = 'e';
                else if (m_random.RollPercent(m_mapOrchards))
                    terrain = 'o';
                amount -= 1;
            } else if (terrain == 'e') {
                if (m_random.RollRandom(6) > 1)
                    terrain = 'v';
                amount -= 2;
            }
        });
        amount -= 1;
        // The walk moves only when this roll is above 1. Otherwise the next round scans the same
        // hex again.
        if (m_random.RollRandom(4) > 1) {
            const int n = NeighbourCell(i, m_random.RollRandom(6));
            if (n >= 0)
                i = n;
        }
    }
}

// Sets the layer on side d. If that side already carries a stream, river or gully bit, it also
// sets a bridge layer chosen by the road's kind. Rail always gets a heavy bridge, and a path or
// any other layer gets medium. Rolls are drawn only at such crossings.
void RandomMap::SetRoadSide(int i, int d, int layer)
{
    SetHexside(i, d, layer);
    const auto& layers = Cell(i).layers;
    if (((layers[kLayerStream] | layers[kLayerRiver] | layers[kLayerGully]) & DirectionBit(d)) == 0)
        return;
    int bridge = kLayerMediumBridge;
    if (layer == kLayerRoad)
        bridge = m_random.RollRandom(10) < 3 ? kLayerHeavyBridge : kLayerMediumBridge;
    else if (layer == kLayerRail)
        bridge = kLayerHeavyBridge;
    else if (layer == kLayerUnpaved)
        bridge = m_random.RollRandom(10) < 8 ? kLayerHeavyBridge : kLayerLightBridge;
    SetHexside(i, d, bridge);
}

// Follows ChooseRoadDirection from the given hex, setting each chosen side and moving across it.
// It stops when no direction is returned or the side leads off the map. After each move it may
// grow farmland of a rolled amount at the new hex, at half of m_mapTowns.
void RandomMap::BuildRoad(int x, int y, int d, int layer)
{
    int i = m_geometry->CellIndex(x, y);
    int previous = d;
    // Every step sets a side not set before, so the walk ends.
    for (;;) {
        int next = ChooseRoadDirection(i, previous, layer);
        // Roads keep straight more than the others.
        if (layer == kLayerRoad && next != previous)
            next = ChooseRoadDirection(i, previous, layer);
        if (next == -1)
            return;
        SetRoadSide(i, next, layer);
        const int n = NeighbourCell(i, next);
        if (n < 0)
            return;
        i = n;
        if (m_random.RollPercent(Percent(m_mapTowns >> 1)))
            GrowFarmland(m_geometry->CellColumn(i), m_geometry->CellRow(i), m_random.RollRandom(12));
        previous = next;
    }
}

// Returns the direction a road of this layer takes from hex i, arriving with heading d, or -1 to
// end it. The stages run in order: forced straight over water (roads only), a random wander to a
// level dry hex, then leaving the map or joining a parallel road. Next come a level dry hex
// (unpaved, one time in three), then any dry hex within one level. Finally it stops at roads of
// the same kind or at a side already set.
int RandomMap::ChooseRoadDirection(int i, int d, int layer)
{
    const int e = Cell(i).elevation;
    const auto levelAndDry = [&](int n) { return Cell(n).elevation == e && !IsWaterCell(n); };
    // The scan lists d twice. A repeated entry meets the same test, so in effect the order is d, d
    // - 1, d + 1.
    const std::array<int, 4> scan = { WrapDirection(d), WrapDirection(d - 1), WrapDirection(d), WrapDirection(d + 1) };
    int chosen = -1;

    // Roads cross water straight, and leave it the way they came.
    if (layer == kLayerRoad) {
        const int a = NeighbourCell(i, d);
        const int b = a >= 0 ? NeighbourCell(a, d) : -1;
        // A two-hex look ahead: the road keeps d while on water, or when the next hex is water and
        // the one after is dry. Both hexes must be on the map.
        if (a >= 0 && b >= 0 && (IsWaterCell(i) || (IsWaterCell(a) && !IsWaterCell(b))))
            chosen = d;
    }
    // The wander is tried on half the rolls and never for rail. For roads it also needs a 40 roll,
    // which is drawn only after the first roll succeeds.
    if (chosen < 0 && m_random.RollRandom(2) == 1 && layer != kLayerRail
        && (layer != kLayerRoad || m_random.RollPercent(40))) {
        m_random.RollRandom(3);
        // c is d - 2 plus a roll, wrapped by WrapDirection. It is kept only if that neighbour is
        // on the map, dry and level with hex i.
        const int c = WrapDirection(d - 2 + m_random.RollRandom(3));
        const int n = NeighbourCell(i, c);
        if (n >= 0 && levelAndDry(n))
            chosen = c;
    }
    if (chosen < 0) {
        for (const int c : scan) {
            const int n = NeighbourCell(i, c);
            // An off-map neighbour in the scan is taken at once, so the road leaves the map there.
            if (n < 0) {
                chosen = c;
                break;
            }
            // This tests neighbour n for the layer on side d, the heading, not on side c.
            if ((Cell(n).layers[static_cast<std::size_t>(layer)] & DirectionBit(d)) != 0) {
                // Joins the road alongside.
                SetRoadSide(i, c, layer);
                return -1;
            }
        }
    }
    // The 1 in 3 roll is drawn only for unpaved roads that found nothing earlier.
    if (chosen < 0 && layer == kLayerUnpaved && m_random.RollRandom(3) == 1) {
        for (const int c : scan) {
            const int n = NeighbourCell(i, c);
            if (n < 0 || levelAndDry(n)) {
                chosen = c;
                break;
            }
        }
    }
    if (chosen < 0) {
        for (const int c : scan) {
            const int n = NeighbourCell(i, c);
            if (n < 0 || (std::abs(Cell(n).elevation - e) <= 1 && !IsWaterCell(n))) {
                chosen = c;
                break;
            }
        }
    }
    if (chosen < 0)
        return -1;

    const int n = NeighbourCell(i, chosen);
    // An off-map direction is returned without the join tests, and BuildRoad then stops after
    // setting that side.
    if (n < 0)
        return chosen;
    const auto& ahead = Cell(n).layers;
    // Meeting a road of the same kind ends the walk on the side between.
    const auto join = [&] {
        SetRoadSide(i, chosen, layer);
        return -1;
    };
    if (layer == kLayerRail && ahead[kLayerRail] != 0)
        return join();
    if (layer == kLayerRoad && m_random.RollRandom(2) == 1 && ahead[kLayerRoad] != 0)
        return join();
    if (layer == kLayerUnpaved) {
        if (m_random.RollRandom(2) == 1 && ahead[kLayerUnpaved] != 0)
            return join();
        // An unpaved road on a hex that already has any road bit ends here, half the time, without
        // setting the chosen side.
        if (m_random.RollRandom(2) == 1 && Cell(i).layers[kLayerRoad] != 0)
            return -1;
    }
    // A side already carrying this layer ends the walk. This is what keeps BuildRoad from setting
    // the same side twice.
    if ((Cell(i).layers[static_cast<std::size_t>(layer)] & DirectionBit(chosen)) != 0)
        return -1;
    return chosen;
}

// Village hexes may get unpaved roads to neighbouring 'v', 'u', 'c' or 'b' hexes. Then, side by
// side, rail removes road and unpaved and road removes unpaved. Water hexes on the map's edge lose
// every road, unpaved and rail bit.
void RandomMap::LinkVillagesAndTidyRoads()
{
    const int count = m_geometry->CellCount();
    const int width = m_geometry->Width();
    const int height = m_geometry->Height();
    for (int i = 0; i < count; ++i) {
        const int column = m_geometry->CellColumn(i);
        const int row = m_geometry->CellRow(i);
        const bool edgeWater = IsWaterCell(i) && (column == 0 || column == width - 1 || row == 0 || row == height - 1);
        for (int d = 1; d <= 6; ++d) {
            // The conditions run left to right, so the roll is drawn only for 'v' hexes with a
            // neighbour on that side, before the neighbour's terrain is looked at.
            if (Cell(i).terrain == 'v' && HasNeighbourCell(i, d) && m_random.RollPercent(Percent(m_mapUnpavedRoads / 5))
                && IsOneOf(Cell(NeighbourCell(i, d)).terrain, "vucb"))
                SetRoadSide(i, d, kLayerUnpaved);
            // One road layer a side, cleared on both hexes alike.
            const auto& layers = Cell(i).layers;
            // The layers are read after the village roll, so an unpaved side just set here is
            // already subject to the rail and road tests.
            const std::uint8_t bit = DirectionBit(d);
            if ((layers[kLayerRail] & bit) != 0) {
                ClearHexside(i, d, kLayerRoad);
                ClearHexside(i, d, kLayerUnpaved);
            } else if ((layers[kLayerRoad] & bit) != 0) {
                ClearHexside(i, d, kLayerUnpaved);
            }
            if (edgeWater) {
                ClearHexside(i, d, kLayerRoad);
                ClearHexside(i, d, kLayerUnpaved);
                ClearHexside(i, d, kLayerRail);
            }
        }
    }
}

// Every hex draws a rough roll, and only blank ' ' hexes take it. Sides carrying road, rail or
// unpaved get no slope feature. A hex at the base level adds embankments on sides toward other
// levels. Any other hex tries both a cliff and an escarpment on each side, so one side can receive
// both.
void RandomMap::PlaceRoughAndSlopes()
{
    const int count = m_geometry->CellCount();
    const int base = m_mapBaseElevation;
    for (int i = 0; i < count; ++i) {
        const int e = Cell(i).elevation;
        // Rough is likelier far from the base level.
        const int k = std::max((13 - std::abs(e - base)) / 2, 1);
        if (m_random.RollPercent(Percent(m_mapRough / k)) && Cell(i).terrain == ' ')
            Cell(i).terrain = 'r';
        for (int d = 1; d <= 6; ++d) {
            const int n = NeighbourCell(i, d);
            if (n < 0)
                continue;
            const auto& layers = Cell(i).layers;
            if (((layers[kLayerRoad] | layers[kLayerRail] | layers[kLayerUnpaved]) & DirectionBit(d)) != 0)
                continue;
            if (e == base) {
                if (Cell(n).elevation == e)
                    continue;
                // A neighbour with an embankment bit on any side passes one on without a roll.
                // Otherwise the roll is drawn before the water test, so water hexes still draw.
                if (Cell(n).layers[kLayerEmbankment] != 0)
                    SetHexside(i, d, kLayerEmbankment);
                else if (m_random.RollPercent(m_mapEmbankments) && !IsWaterCell(i))
                    SetHexside(i, d, kLayerEmbankment);
            } else {
                PlaceSlopeFeature(i, d, m_mapCliffs, kLayerCliff);
                PlaceSlopeFeature(i, d, m_mapEscarpments, kLayerEscarpment);
            }
        }
    }
}

// Sets the layer on side d with a chance of p divided by 64, 32 or 4 for a level difference of 1,
// 2 or 3. Level hexes and steps of 4 or more get nothing and draw nothing. For example, p 64 gives
// 1 at a difference of 1, 2 at 2, and 16 at 3.
void RandomMap::PlaceSlopeFeature(int i, int d, int p, int layer)
{
    const int n = NeighbourCell(i, d);
    if (n < 0)
        return;
    const int diff = std::abs(Cell(i).elevation - Cell(n).elevation);
    int divisor = 0;
    if (diff == 1)
        divisor = 64;
    else if (diff == 2)
        divisor = 32;
    else if (diff == 3)
        divisor = 4;
    if (divisor == 0)
        return;
    // A slope feature runs on along its neighbour.
    if (Cell(n).layers[static_cast<std::size_t>(layer)] != 0 || m_random.RollPercent(Percent(p / divisor)))
        SetHexside(i, d, layer);
}

// Hedges go only between two 'e' hexes, dunes between two 'j' hexes, and bocage on land sides
// facing water.
void RandomMap::PlaceBoundaryFeatures()
{
    PlaceBetweenLikeCells(m_mapHedges, kLayerHedge, 'e');
    PlaceBetweenLikeCells(m_mapDunes, kLayerDune, 'j');
    PlaceShoreFeature(m_mapBocage, kLayerBocage);
}

void RandomMap::PlaceShoreWalls()
{
    // Walls use a thirty-second of their parameter. For example, 64 gives 2.
    PlaceShoreFeature(m_mapHighWalls / 32, kLayerHighWall);
    PlaceShoreFeature(m_mapStoneWalls / 32, kLayerStoneWall);
}

namespace {

// True when side d has a road, path, unpaved or rail bit.
bool HasRoadOnSide(const MapCell& cell, int d)
{
    const auto& layers = cell.layers;
    return ((layers[kLayerRoad] | layers[kLayerPath] | layers[kLayerUnpaved] | layers[kLayerRail]) & DirectionBit(d))
        != 0;
}

} // namespace

// Each on-map side draws a roll before the terrain tests, so the draws do not depend on terrain. A
// side shared by two like hexes is visited from both and gets two chances.
void RandomMap::PlaceBetweenLikeCells(int p, int layer, char letter)
{
    const int count = m_geometry->CellCount();
    for (int i = 0; i < count; ++i) {
        for (int d = 1; d <= 6; ++d) {
            const int n = NeighbourCell(i, d);
            if (n < 0)
                continue;
            if (m_random.RollPercent(Percent(p)) && Cell(i).terrain == letter && Cell(n).terrain == letter
                && !HasRoadOnSide(Cell(i), d))
                SetHexside(i, d, layer);
        }
    }
}

// The roll is drawn first for every on-map side. Only sides of a land hex facing a water
// neighbour, with no road on them, take the layer.
void RandomMap::PlaceShoreFeature(int p, int layer)
{
    const int count = m_geometry->CellCount();
    for (int i = 0; i < count; ++i) {
        for (int d = 1; d <= 6; ++d) {
            const int n = NeighbourCell(i, d);
            if (n < 0)
                continue;
            if (m_random.RollPercent(Percent(p)) && IsWaterCell(n) && !IsWaterCell(i) && !HasRoadOnSide(Cell(i), d))
                SetHexside(i, d, layer);
        }
    }
}
