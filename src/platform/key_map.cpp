/*
 * Turns one physical key into Windows codes by asking small tables in a fixed order: the paired
 * modifiers, the keypad's editing keys while Num Lock is off, the keys that are alike on both
 * layouts, then the punctuation of the chosen layout. A table answers 0 for a key it does not
 * know, which hands the key to the next one, so the first table that knows a key decides.
 * LayoutFromKeys yields the layout value that the lookup takes. Nothing is remembered between
 * calls: the arguments alone settle the result.
 */
#include "platform/key_map.h"

#include <SDL.h>

#include "platform/virtual_keys.h"

namespace plat {

namespace {

// The punctuation keys by position. On a JIS keyboard the same positions carry other symbols, and
// Windows names them by symbol, so the code differs: the key right of P is '@' (VK_OEM_3) on JIS but
// '[' (VK_OEM_4) on US, and so on.
int OemKey(int scancode, KeyLayout layout) {
  // Any layout other than Jis takes the US column.
  const bool jis = layout == KeyLayout::Jis;
  // clang-format off
  switch (scancode) {
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return jis ? VK_OEM_7 : VK_OEM_PLUS;           // ^ / =
    // On JIS the bracket codes sit one key further right: VK_OEM_4 comes from LEFTBRACKET on US
    // but from RIGHTBRACKET on JIS, and VK_OEM_6 moves from RIGHTBRACKET to BACKSLASH. Change
    // these rows together, or two keys end up with one code.
    case SDL_SCANCODE_LEFTBRACKET: return jis ? VK_OEM_3 : VK_OEM_4;         // @ / [
    case SDL_SCANCODE_RIGHTBRACKET: return jis ? VK_OEM_4 : VK_OEM_6;        // [ / ]
    case SDL_SCANCODE_BACKSLASH:                                             // ] / backslash
    case SDL_SCANCODE_NONUSHASH: return jis ? VK_OEM_6 : VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return jis ? VK_OEM_PLUS : VK_OEM_1;        // ; on both
    case SDL_SCANCODE_APOSTROPHE: return jis ? VK_OEM_1 : VK_OEM_7;          // : / '
    case SDL_SCANCODE_GRAVE: return jis ? VK_OEM_AUTO : VK_OEM_3;            // Hankaku/Zenkaku / `
    // This key has to stay out of SingleKey: that table is asked first, so a case there would hide
    // the JIS code.
    case SDL_SCANCODE_CAPSLOCK: return jis ? VK_OEM_ATTN : VK_CAPITAL;       // Eisu / Caps Lock
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    // Keys that only JIS keyboards have.
    case SDL_SCANCODE_INTERNATIONAL1: return VK_OEM_102;  // ro \_
    // These cases do not look at the layout, so the keys keep their codes even when Us was chosen.
    case SDL_SCANCODE_INTERNATIONAL2: return VK_OEM_COPY;  // Katakana/Hiragana
    // The code that BACKSLASH gives on US. On JIS BACKSLASH gives VK_OEM_6, so there this key is
    // the one source of VK_OEM_5.
    case SDL_SCANCODE_INTERNATIONAL3: return VK_OEM_5;    // yen |
    case SDL_SCANCODE_INTERNATIONAL4: return VK_CONVERT;
    case SDL_SCANCODE_INTERNATIONAL5: return VK_NONCONVERT;
    case SDL_SCANCODE_LANG1: return VK_KANA;
    case SDL_SCANCODE_LANG2: return VK_KANJI;
    case SDL_SCANCODE_LANG3:
    case SDL_SCANCODE_LANG4: return VK_OEM_COPY;
    case SDL_SCANCODE_LANG5: return VK_OEM_AUTO;
    default: return 0;
  }
  // clang-format on
}

// The keypad with Num Lock off gives the editing keys, as on Windows.
int KeypadWithoutNumLock(int scancode) {
  // Only the digits and the period change with Num Lock. The operators and Enter get 0 here and
  // take their usual codes from SingleKey.
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return VK_INSERT;
    case SDL_SCANCODE_KP_1: return VK_END;
    case SDL_SCANCODE_KP_2: return VK_DOWN;
    case SDL_SCANCODE_KP_3: return VK_NEXT;
    case SDL_SCANCODE_KP_4: return VK_LEFT;
    case SDL_SCANCODE_KP_5: return VK_CLEAR;
    case SDL_SCANCODE_KP_6: return VK_RIGHT;
    case SDL_SCANCODE_KP_7: return VK_HOME;
    case SDL_SCANCODE_KP_8: return VK_UP;
    case SDL_SCANCODE_KP_9: return VK_PRIOR;
    case SDL_SCANCODE_KP_PERIOD: return VK_DELETE;
    default: return 0;
  }
}

// The range tests rely on both numberings running in step within each range; keys that break the
// run have a case of their own below.
int SingleKey(int scancode) {
  // Windows uses the ASCII capitals as letter codes: SDL_SCANCODE_C is 2 past A, so it gives 'A' +
  // 2 = 'C'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // Zero is left out because SDL puts it after 9, while '0' comes before '1'.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
  // SDL numbers F13 to F24 apart from F1 to F12, but the Windows codes run on without a gap, hence
  // the 12: F15 gives VK_F1 + 12 + 2, which is VK_F15.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return VK_F1 + 12 + (scancode - SDL_SCANCODE_F13);
  // SDL puts keypad 0 after 9 too, so the run starts at 1: KP_3 gives VK_NUMPAD0 + 1 + 2, which is
  // VK_NUMPAD3.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_RETURN2: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    // The same code as the main Return key, so the two cannot be told apart afterwards.
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_COMMA: return VK_SEPARATOR;
    case SDL_SCANCODE_KP_EQUALS: return VK_OEM_NEC_EQUAL;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_MENU: return VK_APPS;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    case SDL_SCANCODE_EXECUTE: return VK_EXECUTE;
    case SDL_SCANCODE_HELP: return VK_HELP;
    case SDL_SCANCODE_SELECT: return VK_SELECT;
    case SDL_SCANCODE_CANCEL: return VK_CANCEL;
    case SDL_SCANCODE_CLEAR: return VK_CLEAR;
    case SDL_SCANCODE_PRIOR: return VK_PRIOR;
    case SDL_SCANCODE_SEPARATOR: return VK_SEPARATOR;
    case SDL_SCANCODE_CRSEL: return VK_CRSEL;
    case SDL_SCANCODE_EXSEL: return VK_EXSEL;
    case SDL_SCANCODE_SLEEP: return VK_SLEEP;
    case SDL_SCANCODE_MUTE:
    case SDL_SCANCODE_AUDIOMUTE: return VK_VOLUME_MUTE;
    case SDL_SCANCODE_VOLUMEDOWN: return VK_VOLUME_DOWN;
    case SDL_SCANCODE_VOLUMEUP: return VK_VOLUME_UP;
    case SDL_SCANCODE_AUDIONEXT: return VK_MEDIA_NEXT_TRACK;
    case SDL_SCANCODE_AUDIOPREV: return VK_MEDIA_PREV_TRACK;
    case SDL_SCANCODE_AUDIOSTOP: return VK_MEDIA_STOP;
    case SDL_SCANCODE_AUDIOPLAY: return VK_MEDIA_PLAY_PAUSE;
    case SDL_SCANCODE_MEDIASELECT: return VK_LAUNCH_MEDIA_SELECT;
    case SDL_SCANCODE_MAIL: return VK_LAUNCH_MAIL;
    case SDL_SCANCODE_CALCULATOR: return VK_LAUNCH_APP2;
    case SDL_SCANCODE_COMPUTER: return VK_LAUNCH_APP1;
    case SDL_SCANCODE_AC_SEARCH: return VK_BROWSER_SEARCH;
    case SDL_SCANCODE_AC_HOME: return VK_BROWSER_HOME;
    case SDL_SCANCODE_AC_BACK: return VK_BROWSER_BACK;
    case SDL_SCANCODE_AC_FORWARD: return VK_BROWSER_FORWARD;
    case SDL_SCANCODE_AC_STOP: return VK_BROWSER_STOP;
    case SDL_SCANCODE_AC_REFRESH: return VK_BROWSER_REFRESH;
    case SDL_SCANCODE_AC_BOOKMARKS: return VK_BROWSER_FAVORITES;
    // Not a final answer: the punctuation and the Japanese keys arrive here and go on to OemKey.
    default: return 0;
  }
}

}  // namespace

// Only as many entries of out are written as the result says: with 1, out[1] keeps its old value,
// and with 0 both do.
int VirtualKeysForScancode(int scancode, KeyLayout layout, bool numLock, int out[2]) {
  // Shift, Ctrl and Alt answer to both their side-blind code and their sided one.
  // clang-format off
  switch (scancode) {
    // The side-blind code is always in out[0] and the sided one in out[1].
    case SDL_SCANCODE_LSHIFT: out[0] = VK_SHIFT; out[1] = VK_LSHIFT; return 2;
    case SDL_SCANCODE_RSHIFT: out[0] = VK_SHIFT; out[1] = VK_RSHIFT; return 2;
    case SDL_SCANCODE_LCTRL: out[0] = VK_CONTROL; out[1] = VK_LCONTROL; return 2;
    case SDL_SCANCODE_RCTRL: out[0] = VK_CONTROL; out[1] = VK_RCONTROL; return 2;
    case SDL_SCANCODE_LALT: out[0] = VK_MENU; out[1] = VK_LMENU; return 2;
    case SDL_SCANCODE_RALT: out[0] = VK_MENU; out[1] = VK_RMENU; return 2;
    default: break;
  }
  // clang-format on
  int vk = numLock ? 0 : KeypadWithoutNumLock(scancode);
  // Must come after the Num Lock step, since SingleKey knows the keypad digits as well: KP_8 is
  // VK_UP with Num Lock off, and only with it on does it get here and become VK_NUMPAD8.
  if (vk == 0) vk = SingleKey(scancode);
  if (vk == 0) vk = OemKey(scancode, layout);
  if (vk == 0) return 0;
  out[0] = vk;
  return 1;
}

KeyLayout LayoutFromKeys(int keyAtLeftBracket, int keyAtApostrophe) {
  // Either sign is enough. SDL's key code for a printable key is its character, so plain
  // characters can be compared; anything unrecognised counts as US.
  if (keyAtLeftBracket == '@' || keyAtApostrophe == ':') return KeyLayout::Jis;
  return KeyLayout::Us;
}

}  // namespace plat
