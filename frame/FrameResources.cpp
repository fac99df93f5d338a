/*
 * The menu, the key table and the string table are loaded in that order, and loading stops at the
 * first file that cannot be read or parsed, with "path: reason" left in `error`. The key table
 * also sets each menu item's key label before the strings are read.
 */
#include "frame/FrameResources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool ReadWhole(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

} // namespace

std::optional<FrameResources> FrameResources::Load(const std::filesystem::path& folder, std::string& error)
{
    std::string text;
    // The lambda writes `error` and yields an empty result, so each failure is a single return and
    // `error` is touched only on failure.
    const auto fail = [&](const std::filesystem::path& file, const std::string& why) {
        error = file.string() + ": " + why;
        return std::nullopt;
    };
    const auto menuFile = folder / "MainMenu.xrc";
    if (!ReadWhole(menuFile, text))
        return fail(menuFile, "cannot be read");
    std::string why;
    auto menu = platform::ui::MenuModel::ParseXrc(text, "MainMenu", why);
    if (!menu)
        return fail(menuFile, why);
    const auto keyFile = folder / "accelerators.txt";
    if (!ReadWhole(keyFile, text))
        return fail(keyFile, "cannot be read");
    auto keys = platform::ui::Accelerators::Parse(text, why);
    if (!keys)
        return fail(keyFile, why);
    // Each item shows its key beside it; Turn > Next ends the phase as
    // Next Phase's Ctrl+N does.
    for (const int id : menu->AllIds())
        menu->SetItemKey(id, keys->KeyText(id == kNextTurn ? kNextPhase : id));
    const auto stringFile = folder / "strings.txt";
    if (!ReadWhole(stringFile, text))
        return fail(stringFile, "cannot be read");
    auto strings = platform::ui::StringTable::Parse(text, why);
    if (!strings)
        return fail(stringFile, why);
    return FrameResources { folder, std::move(*menu), std::move(*keys), std::move(*strings) };
}

std::filesystem::path DefaultResourceFolder()
{
    // A variable that is set but empty counts as unset and falls back to the relative
    // "resources/vl".
    if (const char* dir = std::getenv("VL_RESOURCE_DIR"); dir && *dir)
        return dir;
    return std::filesystem::path("resources") / "vl";
}
