#pragma once
// The end of a file dialog on the toolkit's file chooser (GTK 3). Each change
// of the chooser's name entry, the file name the dialog sets at its creation
// included, arms a timer that brings the chooser's selection in line with the
// entry 150 ms later. The chooser drops that timer only when it is freed, not
// when it is destroyed, and a chooser still reading its folder is freed only
// once that reading ends. A dialog ended within 150 ms of the entry's last
// change while its folder was still being read thus had the timer run on its
// destroyed list, and the toolkit told the terminal so.

class wxFileDialog;

namespace platform::wx {

// Holds the dialog's end (OK, Cancel, Escape, the close box) until the
// chooser's pending timer has run, made due at once, while the dialog still
// stands.
void FinishChooserTimerBeforeEnd(wxFileDialog& dialog);

} // namespace platform::wx
