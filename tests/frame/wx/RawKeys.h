#pragma once
// A key or click sent through XTest and flushed at once, without running the
// toolkit's event loop: a test typing from inside a handler (a timer that
// sees a window appear) reaches the X server before the window manager has
// answered that window's mapping.

namespace raw_keys {

// Presses and lets go `keysym` (an X keysym name: "4", "m", "F1"), with
// Ctrl held when asked; false when the display or the key is not there.
bool TypeNow(const char* keysym, bool ctrl = false);
// A left click at the screen point, the same way.
bool ClickNow(int x, int y);

} // namespace raw_keys
