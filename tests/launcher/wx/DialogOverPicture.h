#pragma once
// Where a launcher dialog stands as the X server has it: its whole window
// (the window manager's frame counted) centred over the launcher's picture.

#include <cstdlib>
#include <functional>
#include <string>

#include "mapview/wx/Pump.h"
#include "platform/wx/PictureFrame.h"
#include "platform/wx/WindowManagerProbe.h"

namespace launcher_dialogs {

// The dialog of that title is shown with its centre within two pixels of the
// picture's centre.
inline bool CentredOverPicture(const std::string& title, const platform::wx::PictureFrame& frame)
{
    const auto facts = platform::wx::WindowManagerProbe::Read(title);
    if (!facts || !facts->viewable)
        return false;
    const platform::Rect& client = facts->client;
    const int centreX = (client.left - facts->frameLeft + client.right + facts->frameRight) / 2;
    const int centreY = (client.top - facts->frameTop + client.bottom + facts->frameBottom) / 2;
    const platform::Point corner = frame.ClientToScreen(platform::Point { 0, 0 });
    const platform::PictureLayout& layout = frame.CurrentLayout();
    const int pictureX = corner.x + layout.picture.width * layout.factor / 2;
    const int pictureY = corner.y + layout.picture.height * layout.factor / 2;
    return std::abs(centreX - pictureX) <= 2 && std::abs(centreY - pictureY) <= 2;
}

// Under tools/run-gui-test.sh --wm the window manager starts beside the
// test program: its windows are made once it runs.
inline bool WaitForWindowManager()
{
    if (!std::getenv("VL_WINDOW_MANAGER"))
        return true;
    return PumpUntil([] { return platform::wx::WindowManagerProbe::IsRunning(); }, 10000);
}

} // namespace launcher_dialogs
