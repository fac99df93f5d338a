#pragma once
// A data folder of a test's own, made from the built one.

#include <cctype>
#include <filesystem>
#include <string>

// A data folder of a test's own at `folder`, made from the built one `data`:
// the battles, tables and texts copied (a program saves over them), the
// pictures, sounds and sub-folders linked (hundreds of megabytes, only read).
// A program started in it writes its marker file ("NoAutoRun") there, where
// the programs that other tests start side by side neither see nor remove
// it. A marker in `data` itself is left out.
inline std::filesystem::path LinkedDataFolder(const std::filesystem::path& folder, const std::filesystem::path& data)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(data)) {
        const fs::path name = entry.path().filename();
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name == "NoAutoRun")
            continue;
        if (entry.is_regular_file() && extension != ".bmp" && extension != ".wav" && extension != ".png")
            fs::copy_file(entry.path(), folder / name);
        else
            fs::create_symlink(fs::absolute(entry.path()), folder / name);
    }
    return folder;
}
