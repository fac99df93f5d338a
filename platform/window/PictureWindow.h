#pragma once
// A window that is one fixed-size picture on a full screen (the launcher):
// its host shows the picture scaled and centred on black and hands it mouse
// points in picture coordinates. A close asked for by the desktop reaches the
// logic, which closes the host (or not).

#include "platform/core/Size.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/Window.h"

namespace platform {

class IPictureHost : public IWindowHost {
public:
    // Destroys the window (OnDestroy runs) and ends its frame.
    virtual void Close() = 0;
};

class PictureWindow : public Window {
public:
    // The desktop asked to close the frame.
    virtual void OnClose()
    {
        if (auto* host = dynamic_cast<IPictureHost*>(Host()))
            host->Close();
    }
};

} // namespace platform
