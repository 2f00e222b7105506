// From SDL's scancodes (the physical key) to Windows virtual-key codes (what the program and the key
// configuration file speak). The letters, digits, keypad, function and editing keys are the same
// everywhere; the punctuation ("OEM") keys give different codes on a Japanese (JIS) and a US layout,
// so the table is chosen by the layout in use.
#pragma once

namespace plat {

enum class KeyLayout { Us, Jis };

// The virtual keys a physical key stands for: one, or two for Shift, Ctrl and Alt (the side-blind
// code and the left or right one). `numLock` matters for the keypad, which gives the editing keys
// while Num Lock is off. Returns how many were written to `out` (0 for keys that have no code).
int VirtualKeysForScancode(int scancode, KeyLayout layout, bool numLock, int out[2]);

// The layout as the keyboard's key map shows it: a JIS layout puts '@' where a US one has '[' and
// ':' where a US one has an apostrophe. Arguments are SDL key codes of those two keys.
KeyLayout LayoutFromKeys(int keyAtLeftBracket, int keyAtApostrophe);

}  // namespace plat
