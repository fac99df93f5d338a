#pragma once
// What the toolkit tests of the platform share: waiting on the toolkit's
// events, and a help book of one page.

#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/wx/App.h"

namespace platform::wx::testing {

// Waits in the event loop until `done`, or false after `seconds`.
template <class Done> bool PumpUntil(Done done, int seconds = 5)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ToolkitSession::ProcessPending();
        wxMilliSleep(5);
    }
    return true;
}

// A help book "probe" in `folder` (made if missing): one page, "Probe Page",
// in its contents and its index.
inline void WriteProbeHelpBook(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "probe.hhp") << "[OPTIONS]\nContents file=probe.hhc\nIndex file=probe.hhk\nTitle=Probe\n"
                                           "Default topic=page.html\n\n[FILES]\npage.html\n";
    const char* entry = "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Probe Page\">"
                        "<param name=\"Local\" value=\"page.html\"></object>\n";
    std::ofstream(folder / "probe.hhc") << "<html><body><ul>\n" << entry << "</ul></body></html>\n";
    std::ofstream(folder / "probe.hhk") << "<html><body><ul>\n" << entry << "</ul></body></html>\n";
    std::ofstream(folder / "page.html") << "<html><body><h1>Probe Page</h1></body></html>\n";
}

} // namespace platform::wx::testing
