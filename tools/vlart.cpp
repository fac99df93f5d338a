// vlart: draws every picture file of the layout table into a folder.
//
//   vlart [--diagnostic] <layout.txt> <output folder>
//
// The demo art is drawn by integer recipes with one seeded generator per
// sheet, so two runs write identical files. With --diagnostic every cell is
// one colour naming its sheet, column and row (see tools/art/ArtPainter.h).
// Families the layout marks "later" are listed once and not written. The
// counter pictures show the kind of unit of the platoon types (from the
// sources the layout's "platoons" line names) that use each icon; two kinds
// on one icon of a nation are an error. The medal sheets picture the
// decorations of the campaign tables the "decorations" line names.

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/CampaignParameterFile.h"
#include "model/DataFile.h"
#include "platform/gfx/Bmp.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/Units3DArt.h"

int main(int argc, char** argv)
{
    bool diagnostic = false;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--diagnostic") {
        diagnostic = true;
        first = 2;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: vlart [--diagnostic] <layout.txt> <output folder>\n");
        return 2;
    }
    std::string text;
    if (ReadDataFileText(argv[first], text) != DataFileRead::kRead) {
        std::fprintf(stderr, "vlart: cannot read %s\n", argv[first]);
        return 1;
    }
    std::string error;
    const auto layout = ParseArtLayout(std::move(text), error);
    if (!layout) {
        std::fprintf(stderr, "vlart: %s: %s\n", argv[first], error.c_str());
        return 1;
    }
    // The counter pictures follow the platoon types that use them; every
    // nation with types of its own needs its sheets in the table.
    art::IconKinds kinds;
    const std::filesystem::path layoutFolder = std::filesystem::path(argv[first]).parent_path();
    for (const std::string& file : layout->platoonFiles) {
        if (!kinds.AddPlatoonFile(layoutFolder / file, error)) {
            std::fprintf(stderr, "vlart: %s\n", error.c_str());
            return 1;
        }
    }
    if (const int nation = art::NationWithoutSheets(*layout, kinds); nation >= 0) {
        std::fprintf(stderr,
            "vlart: nation %d has platoon types but no icon sheets \"icons2d%02d.bmp\" and "
            "\"icons1d%02d.bmp\" in the layout\n",
            nation, nation, nation);
        return 1;
    }
    std::vector<DecorationRow> decorations;
    if (!layout->decorationFile.empty()) {
        const std::filesystem::path file = layoutFolder / layout->decorationFile;
        std::string tables;
        if (ReadDataFileText(file.string(), tables) != DataFileRead::kRead) {
            std::fprintf(stderr, "vlart: cannot read %s\n", file.c_str());
            return 1;
        }
        decorations = DecorationRows(tables);
    }
    const std::filesystem::path folder = argv[first + 1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // A full-size picture is kept only until the last scaled file sampled
    // from it is drawn: the sheets together would take hundreds of
    // megabytes.
    std::map<std::string, std::size_t> lastUse;
    for (std::size_t i = 0; i < layout->entries.size(); ++i)
        if (!layout->entries[i].source.empty())
            lastUse[layout->entries[i].source] = i;
    std::map<std::string, platform::gfx::Surface> drawn;
    auto lookup = [&](const std::string& file) -> const platform::gfx::Surface* {
        const auto it = drawn.find(file);
        return it == drawn.end() ? nullptr : &it->second;
    };
    int later = 0;
    int sheet = 0;
    for (const ArtEntry& entry : layout->entries) {
        const std::size_t index = static_cast<std::size_t>(sheet);
        ++sheet;
        if (entry.later) {
            ++later;
            continue;
        }
        platform::gfx::Surface picture = art::DrawArtEntry(entry, sheet, diagnostic, lookup, kinds, error, decorations);
        if (picture.IsEmpty()) {
            std::fprintf(stderr, "vlart: %s\n", error.c_str());
            return 1;
        }
        std::filesystem::create_directories((folder / entry.file).parent_path(), ec);
        if (!platform::gfx::WriteBmpFile(folder / entry.file, picture, art::IsMaskRecipe(entry.recipe) ? 1 : 24)) {
            std::fprintf(stderr, "vlart: cannot write %s\n", (folder / entry.file).c_str());
            return 1;
        }
        if (lastUse.count(entry.file) != 0)
            drawn.emplace(entry.file, std::move(picture));
        if (const auto used = lastUse.find(entry.source); used != lastUse.end() && used->second == index)
            drawn.erase(entry.source);
    }
    if (later > 0)
        std::printf("vlart: %d 3D families come with the 3D units\n", later);
    return 0;
}
