#pragma once
// A window that is one fixed-size picture on a full screen (the launcher):
// its host shows the picture scaled and centred on black and hands it mouse
// points in picture coordinates. A close asked for by the desktop reaches the
// logic, which closes the host (or not).

#include "platform/core/PictureLayout.h"
#include "platform/core/Services.h"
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

    // Where the pointer is, in picture points, mapped back from the screen as
    // the host maps clicks (beside the picture: below 0 or past its size);
    // (-1, -1) without a host.
    Point PointerInPicture() const
    {
        IWindowHost* host = Host();
        if (!host)
            return { -1, -1 };
        PictureLayout layout;
        layout.picture = host->ClientSize();
        layout.origin = host->ClientToScreen({ 0, 0 });
        layout.factor = std::max(1, host->ClientToScreen({ 1, 0 }).x - layout.origin.x);
        return layout.ToPicture(host->GetServices().screen.PointerOnScreen());
    }
};

} // namespace platform
