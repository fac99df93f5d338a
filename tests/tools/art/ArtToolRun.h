#pragma once
// The art tests' reading of files and runs of the built art tool.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/TempDir.h"
#include "tools/art/ArtLayout.h"

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The demo's layout table.
inline ArtLayout DemoLayout()
{
    std::string error;
    auto layout = ParseArtLayout(ReadAll(VL_ART_LAYOUT), error);
    EXPECT_TRUE(layout) << error;
    return layout ? *layout : ArtLayout {};
}

// vlart [options] on a layout into a folder; its messages go to a file.
inline int RunArtTool(const std::string& options, const std::filesystem::path& layout,
    const std::filesystem::path& folder, const std::filesystem::path& messages = "/dev/null")
{
    const std::string command = std::string("\"") + VL_ART_TOOL + "\" " + options + " \"" + layout.string() + "\" \""
        + folder.string() + "\" > /dev/null 2> \"" + messages.string() + "\"";
    return std::system(command.c_str());
}

// vlart on the layout in `folder` stops: a failing status, `message` among
// its messages, and no `file` written.
inline void ExpectArtToolRefuses(
    const TempDir& folder, const std::filesystem::path& layout, const std::string& message, const std::string& file)
{
    const std::filesystem::path out = folder.Path("out");
    std::filesystem::remove_all(out);
    EXPECT_NE(RunArtTool("", layout, out, folder.Path("messages.txt")), 0);
    const std::string said = ReadAll(folder.Path("messages.txt"));
    EXPECT_NE(said.find(message), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(out / file));
}

// The tool's output for the demo layout (or its diagnostic sheets), as the
// build wrote it into the data folder (and the diagnostic art's folder) with
// the same tool and layout: a whole run takes some twenty seconds under the
// sanitizers, and the build's runs are already made. `status` is 0 when the
// folder is there.
struct ArtFolder {
    std::filesystem::path root;
    const std::filesystem::path& Path() const { return root; }
    std::filesystem::path Path(const std::string& name) const { return root / name; }
};
struct ArtRun {
    ArtFolder folder;
    int status = -1;
};
inline const ArtRun& DemoArt(bool diagnostic = false)
{
    static const ArtRun runs[2] = {
        { { VL_DATA_DIR }, std::filesystem::is_directory(VL_DATA_DIR) ? 0 : -1 },
        { { VL_DIAGNOSTIC_ART_DIR }, std::filesystem::is_directory(VL_DIAGNOSTIC_ART_DIR) ? 0 : -1 },
    };
    return runs[diagnostic ? 1 : 0];
}
