#pragma once
// The end of a file dialog on the toolkit's file chooser (GTK 3). The chooser
// has work pending on itself that it drops only when it is freed, not when
// it is destroyed: a timer armed at each change of its name entry (the file
// name the dialog sets at its creation included) that brings its selection
// in line with the entry 150 ms later, and, while it reads its folder, the
// handing of the folder's list to its file list (when the reading ends, or
// after 500 ms). A chooser still reading its folder is freed only once that
// reading ends, so a dialog ended soon after it opened had that work run on
// its destroyed list, and the toolkit told the terminal so.

#include <memory>

class wxFileDialog;

namespace platform::wx {

// While it stands, the dialog's end (OK, Cancel, Escape, the close box) waits
// until the chooser's file list has its folder's list and its name-entry
// timer has run (made due at once), the dialog still modal.
class ChooserEndHold {
public:
    explicit ChooserEndHold(wxFileDialog& dialog);
    ~ChooserEndHold();
    ChooserEndHold(const ChooserEndHold&) = delete;
    ChooserEndHold& operator=(const ChooserEndHold&) = delete;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform::wx
