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

// The tool's output for the demo layout (or its diagnostic sheets), made
// once per test program and shared by the tests that only read it: a whole
// run takes some twenty seconds under the sanitizers. `status` is the
// run's exit status.
struct ArtRun {
    TempDir folder;
    int status = -1;
};
inline const ArtRun& DemoArt(bool diagnostic = false)
{
    static ArtRun runs[2];
    static bool made[2] = {};
    ArtRun& run = runs[diagnostic ? 1 : 0];
    if (!made[diagnostic ? 1 : 0]) {
        made[diagnostic ? 1 : 0] = true;
        run.status = RunArtTool(diagnostic ? "--diagnostic" : "", VL_ART_LAYOUT, run.folder.Path());
    }
    return run;
}
