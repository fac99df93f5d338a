#pragma once
// PNG files (screenshots, renders for reviewers): 8-bit RGB, no alpha.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/gfx/Surface.h"

namespace platform::gfx {

bool WritePngFile(const std::filesystem::path& path, const Surface& picture);
// Reads what WritePngFile writes (any PNG libpng can turn into 8-bit RGB);
// false and `out` untouched on any failure: sides outside 1..16384, a file
// cut short or damaged. The pixels grow as rows arrive, so a short file whose
// header claims a huge picture costs little.
bool ReadPngFile(const std::filesystem::path& path, Surface& out);

} // namespace platform::gfx
