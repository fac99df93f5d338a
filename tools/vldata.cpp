// vldata: the data tool. Scrambles or descrambles a text file line by line
// with one of the rotation variants the programs read, so that our data can be
// kept as plain readable sources and turned into the files the programs open.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/DataFile.h"
#include "model/Geometry.h"
#include "model/ParameterData.h"
#include "model/GameData.h"
#include "model/HexMap.h"
#include "model/HexValues.h"
#include "model/Scramble.h"

namespace {

using Transform = std::string (*)(std::string line);

// The readers drop one carriage return from the end of a stored line before
// they descramble it, and the key depends on the length: a scrambled line must
// not end in one. Carriage returns left at the end of a source line (a line
// end of "\r\r\n") are line-end debris, never text, and go.
std::string WithoutLineEnd(std::string line)
{
    // Every trailing carriage return goes, not just one: "ab\r\r" becomes "ab", a line of only
    // "\r" becomes empty, and an empty line stays empty.
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The scramble wrappers clean the line end before rotating. This keeps a scrambled line from
// ending in a carriage return, which the readers would drop before descrambling.
std::string ScrambleMain(std::string line) { return ScrambleLine(WithoutLineEnd(std::move(line))); }
std::string ScramblePass(std::string line) { return ScramblePassword(WithoutLineEnd(std::move(line))); }
std::string ScrambleX(std::string line) { return ScrambleLineX(WithoutLineEnd(std::move(line))); }
std::string ScrambleY(std::string line) { return ScrambleLineY(WithoutLineEnd(std::move(line))); }
// The descramble wrappers do not trim line ends. Each one hands its by-value copy to the in-place
// Descramble call and returns that copy, so the text is taken exactly as stored.
std::string DescrambleMain(std::string line)
{
    DescrambleLine(line);
    return line;
}
std::string DescramblePass(std::string line)
{
    DescramblePassword(line);
    return line;
}
std::string DescrambleX(std::string line)
{
    DescrambleLineX(line);
    return line;
}
std::string DescrambleY(std::string line)
{
    DescrambleLineY(line);
    return line;
}

// Pairs a command-line variant name with its two transforms. main picks the scramble or descramble
// member after matching argv[2] against name.
struct Variant {
    std::string_view name;
    Transform scramble;
    Transform descramble;
};

// The four names are distinct, so the first match in main's loop is the only match.
constexpr Variant kVariants[] = {
    { "line", ScrambleMain, DescrambleMain },
    { "password", ScramblePass, DescramblePass },
    { "x", ScrambleX, DescrambleX },
    { "y", ScrambleY, DescrambleY },
};

// Returns exit status 2 for wrong usage, apart from the 1 that the conversions return on a
// failure.
int Usage()
{
    std::cerr << "usage: vldata scramble|descramble line|password|x|y INPUT OUTPUT\n"
                 "       vldata scramble-map INPUT OUTPUT\n"
                 "       vldata scramble-battle INPUT OUTPUT\n"
                 "       vldata help-books DATA-FOLDER OUTPUT-FOLDER\n"
                 "  Rotates every line of INPUT with the chosen variant and writes OUTPUT.\n"
                 "  scramble-map stores a plain map source as the map reader takes it: from\n"
                 "  version 4 the size, header, terrain and elevation lines are rotated with\n"
                 "  the variant of the version line's flag (none: line, X: x, Y: y).\n"
                 "  scramble-battle stores a plain battle source as the battle reader takes it:\n"
                 "  from version 8 the map and organisation file-name lines (9 and 10) are\n"
                 "  rotated with the line variant, from version 9 followed by one blank.\n";
    return 2;
}

bool ReadAllLines(const char* inputName, std::vector<std::string>& lines)
{
    // Binary mode passes carriage returns through into the lines, which is why the scramble
    // wrappers strip them.
    std::ifstream in(inputName, std::ios::binary);
    if (!in) {
        std::cerr << "vldata: cannot open " << inputName << "\n";
        return false;
    }
    std::string line;
    while (ReadDataLine(in, line))
        lines.push_back(line);
    if (in.bad()) {
        std::cerr << "vldata: cannot read " << inputName << "\n";
        return false;
    }
    if (!in.eof()) {
        std::cerr << "vldata: " << inputName << ": line " << lines.size() + 1 << " is too long\n";
        return false;
    }
    return true;
}

// A failed conversion leaves no half-written output behind.
int WriteAllLines(const char* outputName, const std::vector<std::string>& lines)
{
    // The lambda writes each line followed by '\n' and reports the stream state.
    // WriteFileAtomically returns an empty string on success, or a message otherwise, which
    // becomes exit status 1.
    const std::string error = WriteFileAtomically(outputName, [&lines](std::ostream& out) {
        for (const std::string& line : lines)
            out << line << '\n';
        return static_cast<bool>(out);
    });
    if (error.empty())
        return 0;
    std::cerr << "vldata: " << error << "\n";
    return 1;
}

// Reading happens before any output is touched, so an unreadable input writes nothing. An empty
// input yields an empty output file.
int Convert(Transform transform, const char* inputName, const char* outputName)
{
    std::vector<std::string> lines;
    if (!ReadAllLines(inputName, lines))
        return 1;
    for (std::string& line : lines)
        line = transform(line);
    return WriteAllLines(outputName, lines);
}

// The map reader descrambles the size, header, terrain and elevation lines of
// a version 4 or later file, with the variant its version line's flag names
// ("Y" wins over "X"); every other line is stored plain.
int ScrambleMap(const char* inputName, const char* outputName)
{
    std::vector<std::string> lines;
    if (!ReadAllLines(inputName, lines))
        return 1;
    auto fail = [inputName](const char* what) {
        std::cerr << "vldata: " << inputName << ": " << what << "\n";
        return 1;
    };
    int version = 0;
    // An empty file gives an empty stream, so the version extraction fails and the first-line
    // error is reported.
    std::istringstream versionLine(lines.empty() ? std::string() : lines[0]);
    if (!(versionLine >> version) || version < 1 || version > HexMap::kCurrentVersion)
        return fail("no map version 1 to 6 on the first line");
    // Files before version 4 are copied unchanged, without carriage-return trimming.
    if (version < 4)
        return WriteAllLines(outputName, lines);

    // getline takes the remainder of the version line after the number, so the flags are whatever
    // follows the version.
    std::string flags;
    std::getline(versionLine, flags);
    // 'Y' is tested first, so flags holding both letters, as in "XY", choose the y variant. No
    // letter keeps the line variant.
    Transform scramble = ScrambleMain;
    if (flags.find('Y') != std::string::npos)
        scramble = ScrambleY;
    else if (flags.find('X') != std::string::npos)
        scramble = ScrambleX;

    int width = 0;
    int height = 0;
    std::istringstream sizeLine(lines.size() > 1 ? lines[1] : std::string());
    // Only height decides how many lines are rotated; width is checked for range alone.
    if (!(sizeLine >> width >> height) || width < 1 || height < 1 || width > HexMap::kMaxMapSize
        || height > HexMap::kMaxMapSize)
        return fail("no map size on the second line");
    // Size, header, then one terrain and one elevation line per row.
    const std::size_t last = 3 + 2 * static_cast<std::size_t>(height);
    // Example: a height of 10 gives last = 23. Indices 1 to 22 are the size line, the header line
    // and twenty row lines. Index 0, the version line, and every line from index 23 on stay plain.
    if (lines.size() < last)
        return fail("the file ends before the last elevation row");
    for (std::size_t i = 1; i < last; ++i)
        lines[i] = scramble(lines[i]);
    return WriteAllLines(outputName, lines);
}

// The battle reader descrambles the map and organisation file-name lines of a
// version 8 or later file, after dropping the one blank that follows them from
// version 9; everything else is stored plain.
int ScrambleBattle(const char* inputName, const char* outputName)
{
    std::vector<std::string> lines;
    if (!ReadAllLines(inputName, lines))
        return 1;
    auto fail = [inputName](const std::string& what) {
        std::cerr << "vldata: " << inputName << ": " << what << "\n";
        return 1;
    };
    int version = 0;
    std::istringstream versionLine(lines.empty() ? std::string() : lines[0]);
    // The rest of the version line is not examined here.
    if (!(versionLine >> version) || version < 1 || version > CGameData::kCurrentVersion)
        return fail("no battle file version 1 to 10 on the first line");
    // These are zero-based indices, so they are the ninth and tenth lines of the file.
    constexpr std::size_t kMapNameLine = 8;
    constexpr std::size_t kOrgNameLine = 9;
    // At least ten lines are needed, whatever the version.
    if (lines.size() <= kOrgNameLine)
        return fail("the file ends before the organisation file-name line");
    // The game's reader and writer take the same names; carriage returns
    // left at their ends are line-end debris.
    for (const std::size_t index : { kMapNameLine, kOrgNameLine }) {
        lines[index] = WithoutLineEnd(lines[index]);
        if (!HexValues::IsStoredFileName(lines[index]))
            return fail("line " + std::to_string(index + 1)
                + ": the file name is too long to be read back or holds a control character");
    }
    if (version < 8)
        return WriteAllLines(outputName, lines);

    // ScrambleMain trims again, which changes nothing after the trim above. From version 9 the
    // blank is appended after the scrambled text, so it stays unrotated.
    for (const std::size_t index : { kMapNameLine, kOrgNameLine }) {
        std::string& name = lines[index];
        name = ScrambleMain(name);
        if (version >= 9)
            name += ' ';
    }
    return WriteAllLines(outputName, lines);
}

} // namespace

// ---- help-books: the data books of a data folder, through the game's
// readers ----

std::string Escaped(std::string_view text)
{
    // Only the four characters <, >, & and " become entities; every other byte is copied as is.
    // For example, "a<b" becomes "a&lt;b".
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// One anchor on the book's single page, listed under name in the index and, unless indexOnly is
// set, in the contents.
struct BookEntry {
    std::string name; // the index keyword
    std::string anchor;
    bool indexOnly = false; // not listed in the contents
};

std::string SitemapItem(const std::string& name, const std::string& local)
{
    return "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"" + Escaped(name)
        + "\"><param name=\"Local\" value=\"" + local + "\"></object>\n";
}

// A book of one page: "<book>.hhp", its contents and index (one entry per
// anchor) and "<book>.html".
bool WriteBook(const std::filesystem::path& folder, const std::string& book, const std::string& title,
    const std::string& body, const std::vector<BookEntry>& entries)
{
    // The contents file nests the entries in an inner list under the title item, while the index
    // lists the title and entries flat. Both point at page#anchor.
    const std::string page = book + ".html";
    std::string contents = "<html><body>\n<ul>\n" + SitemapItem(title, page) + "<ul>\n";
    std::string index = "<html><body>\n<ul>\n" + SitemapItem(title, page);
    for (const BookEntry& entry : entries) {
        if (!entry.indexOnly)
            contents += SitemapItem(entry.name, page + "#" + entry.anchor);
        index += SitemapItem(entry.name, page + "#" + entry.anchor);
    }
    contents += "</ul>\n</ul>\n</body></html>\n";
    index += "</ul>\n</body></html>\n";
    const std::string project = "[OPTIONS]\nContents file=" + book + ".hhc\nIndex file=" + book + ".hhk\nTitle=" + title
        + "\nDefault topic=" + page + "\n\n[FILES]\n" + page + "\n";
    const std::string html = "<html><head><title>" + Escaped(title) + "</title></head><body>\n<h1>" + Escaped(title)
        + "</h1>\n" + body + "</body></html>\n";
    // Each file is written atomically on its own. The && chain stops at the first failure, and
    // files already saved stay in place.
    const auto save = [&](const std::string& name, const std::string& text) {
        return WriteFileAtomically(folder / name, [&](std::ostream& out) { return bool(out << text); }).empty();
    };
    return save(book + ".hhp", project) && save(book + ".hhc", contents) && save(book + ".hhk", index)
        && save(page, html);
}

// Text cells are escaped and left-aligned; number cells are right-aligned.
std::string Cell(const std::string& text) { return "<td>" + Escaped(text) + "</td>"; }
std::string Cell(int value) { return "<td align=\"right\">" + std::to_string(value) + "</td>"; }

int HelpBooks(const char* dataFolder, const char* outputFolder)
{
    // The output folder is made absolute before the current folder changes. Otherwise a relative
    // output path would be resolved inside the data folder.
    const std::filesystem::path output = std::filesystem::absolute(outputFolder);
    std::error_code ec;
    std::filesystem::current_path(dataFolder, ec);
    if (ec) {
        std::cerr << "vldata: cannot enter " << dataFolder << "\n";
        return 1;
    }
    // A failure here is not reported; it surfaces later as the write failure at the end.
    std::filesystem::create_directories(output, ec);
    CGameData game;
    if (!game.m_startupError.IsEmpty()) {
        std::cerr << "vldata: " << game.m_startupError.str() << "\n";
        return 1;
    }
    game.BindPlatoonTypes();
    ParameterData parameters;
    // A non-null result is the error message. "main.pdx" is looked up in the data folder, since
    // that folder is now the current one.
    if (const char* error = parameters.ReadParameterFile("main.pdx")) {
        std::cerr << "vldata: " << error << "\n";
        return 1;
    }

    // Unit data: one row per platoon type.
    std::string units = "<table border=\"1\" cellpadding=\"2\">\n<tr><th>Type</th><th>Name</th><th>Nation</th>"
                        "<th>Strength</th><th>Value</th><th>Movement</th><th>Weapon</th><th>Range</th>"
                        "<th>Vs hard</th><th>Vs soft</th></tr>\n";
    std::vector<BookEntry> unitEntries;
    for (const PlatoonType* type : game.m_platoonTypes) {
        char id[16];
        // For example, id 42 gives "P00042", the anchor and the visible cell for that row.
        std::snprintf(id, sizeof id, "P%05u", type->m_id);
        units += "<tr><td><a name=\"" + std::string(id) + "\">" + id + "</a></td>" + Cell(type->m_name.str())
            + Cell(NationName(type->GetNation())) + Cell(type->m_fullStrength) + Cell(type->m_unitValue)
            + Cell(type->m_movementAllowance) + Cell(type->m_weapon ? type->m_weapon->m_weaponId : 0)
            + Cell(CGameWeapons::GetMaximumRange(type)) + Cell(CGameWeapons::GetMaxRangeVsHard(type))
            + Cell(CGameWeapons::GetMaxRangeVsSoft(type)) + "</tr>\n";
        // Each type is indexed twice, by name and by id, both to the same anchor. Neither entry is
        // indexOnly, so both also appear in the contents.
        unitEntries.push_back({ type->m_name.str(), id });
        unitEntries.push_back({ id, id });
    }
    units += "</table>\n";

    // Weapon data: the fire values by range, each weapon under the name of
    // the type that fires it (the type of the same id).
    std::string weapons = "<p>A soft value of \"Smoke\": at that range the weapon fires smoke only.</p>\n";
    std::vector<BookEntry> weaponEntries;
    for (const WeaponRecord& weapon : game.m_weapons) {
        // Weapon ids are not padded, unlike the P ids: weapon 7 gives "W7".
        std::string id = std::to_string(weapon.m_weaponId);
        id.insert(id.begin(), 'W');
        std::string title = id;
        // The first type with the same id supplies the name and nation. With no such type, the
        // title stays the bare id.
        for (const PlatoonType* type : game.m_platoonTypes)
            if (type->m_id == std::uint32_t(weapon.m_weaponId)) {
                title += " " + type->m_name.str() + " (" + NationName(type->GetNation()) + ")";
                break;
            }
        // The table has as many range columns as the longer of the two value lists.
        const int ranges = std::max(weapon.m_hardCount, weapon.m_softCount);
        weapons += "<h2><a name=\"" + id + "\">" + Escaped(title)
            + "</a></h2>\n<table border=\"1\" cellpadding=\"2\">\n"
              "<tr><th>Range</th>";
        for (int r = 1; r <= ranges; ++r)
            weapons += Cell(r);
        weapons += "</tr>\n<tr><th>Hard</th>";
        for (int r = 1; r <= ranges; ++r)
            weapons += Cell(weapon.GetHardValue(r));
        weapons += "</tr>\n<tr><th>Soft</th>";
        for (int r = 1; r <= ranges; ++r) {
            const int soft = weapon.GetSoftValue(r);
            // A soft value of -1 is shown as "Smoke", as the note at the top of the page explains.
            weapons += soft == -1 ? "<td align=\"right\">Smoke</td>" : Cell(soft);
        }
        weapons += "</tr>\n</table>\n";
        weaponEntries.push_back({ title, id });
        // The bare id is added as an index-only keyword only when it differs from the title,
        // avoiding a duplicate entry.
        if (title != id)
            weaponEntries.push_back({ id, id, true });
    }

    // Parameter data: the battle's scale and limits, terrain and hexside
    // effects on fire, and the fire table.
    std::string params = "<h2><a name=\"scale\">Scale and limits</a></h2>\n<table border=\"1\" cellpadding=\"2\">\n"
                         "<tr>"
        + Cell("Minutes a turn") + Cell(parameters.m_minutesPerTurn) + "</tr>\n<tr>" + Cell("Metres a hex")
        + Cell(parameters.m_metresPerHex) + "</tr>\n<tr>" + Cell("Units a stack") + Cell(parameters.m_maxStackUnits)
        + "</tr>\n<tr>" + Cell("Strength a stack") + Cell(parameters.m_maxStackStrength) + "</tr>\n<tr>"
        + Cell("Dig-in cost (action points)") + Cell(parameters.m_digInApCost) + "</tr>\n</table>\n"
        + "<h2><a name=\"terrain\">Terrain</a></h2>\n<table border=\"1\" cellpadding=\"2\">\n<tr><th>Terrain</th>"
          "<th>Fire against units in it (%)</th></tr>\n";
    for (int t = 0; t < ParameterData::kTerrainTypes; ++t)
        params += "<tr>" + Cell(TerrainTypeName(t)) + Cell(parameters.m_terrainPercent[t]) + "</tr>\n";
    params += "</table>\n<h2><a name=\"hexsides\">Hexsides</a></h2>\n<table border=\"1\" cellpadding=\"2\">\n"
              "<tr><th>Feature</th><th>Fire across it (%)</th></tr>\n";
    for (int l = 0; l < ParameterData::kHexsideLayers; ++l)
        params += "<tr>" + Cell(FeatureLayerName(l)) + Cell(parameters.m_hexsidePercent[l]) + "</tr>\n";
    params += "</table>\n<h2><a name=\"fire\">Fire table</a></h2>\n<table border=\"1\" cellpadding=\"2\">\n"
              "<tr><th>Odds</th><th colspan=\"5\">Outcome chances (%)</th></tr>\n";
    // Each row starts with the odds, for example numerator 3 and denominator 1 give "3:1",
    // followed by one cell per outcome value.
    for (int c = 0; c < parameters.m_fireColumnCount; ++c) {
        params += "<tr>"
            + Cell(std::to_string(parameters.m_fireNumerators[std::size_t(c)]) + ":"
                + std::to_string(parameters.m_fireDenominators[std::size_t(c)]));
        for (int value : parameters.m_fireOutcomes[std::size_t(c)])
            params += Cell(value);
        params += "</tr>\n";
    }
    params += "</table>\n";
    const std::vector<BookEntry> paramEntries { { "Scale and limits", "scale" }, { "Terrain", "terrain" },
        { "Hexsides", "hexsides" }, { "Fire table", "fire" } };

    // The books are written in order, and the first failure skips the rest and gives exit status
    // 1.
    if (!WriteBook(output, "pltndata", "Unit Data", units, unitEntries)
        || !WriteBook(output, "wpndata", "Weapon Data", weapons, weaponEntries)
        || !WriteBook(output, "pdata", "Parameter Data", params, paramEntries)) {
        std::cerr << "vldata: cannot write the books into " << output.string() << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    // The three-argument commands are matched before the argument count is checked, so each needs
    // exactly argc 4.
    if (argc == 4 && std::string_view(argv[1]) == "help-books")
        return HelpBooks(argv[2], argv[3]);
    if (argc == 4 && std::string_view(argv[1]) == "scramble-map")
        return ScrambleMap(argv[2], argv[3]);
    if (argc == 4 && std::string_view(argv[1]) == "scramble-battle")
        return ScrambleBattle(argv[2], argv[3]);
    if (argc != 5)
        return Usage();
    const std::string_view command = argv[1];
    const std::string_view variantName = argv[2];
    // A known variant with a command other than scramble or descramble, or a variant name not in
    // the table, both end in Usage and exit status 2.
    for (const Variant& variant : kVariants) {
        if (variant.name != variantName)
            continue;
        if (command == "scramble")
            return Convert(variant.scramble, argv[3], argv[4]);
        if (command == "descramble")
            return Convert(variant.descramble, argv[3], argv[4]);
        return Usage();
    }
    return Usage();
}
