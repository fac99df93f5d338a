#pragma once
// A desktop's close of a window while a modal dialog or box of the program
// is up. The toolkit drops it then (the window is disabled under the modal
// one), so a player's close would do nothing until the box was answered; the
// watch sees the window manager's request itself and tells the owner, who
// ends the boxes and closes as usual. It keeps seeing them whatever ran
// before, a yield of the toolkit's (a progress dialog, the help's search)
// included.

#include <functional>
#include <memory>

class wxTopLevelWindow;

namespace platform::wx {

class DesktopCloseWatch {
public:
    // `onDropped` runs (posted to the window's event queue) for each close
    // request that comes while the toolkit would drop it.
    DesktopCloseWatch(wxTopLevelWindow& window, std::function<void()> onDropped);
    ~DesktopCloseWatch();
    DesktopCloseWatch(const DesktopCloseWatch&) = delete;
    DesktopCloseWatch& operator=(const DesktopCloseWatch&) = delete;

    // Ends every modal dialog and box of the program as a Cancel.
    static void EndModalWindows();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace platform::wx
