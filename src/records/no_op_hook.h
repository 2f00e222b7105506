// The empty hook: the validation step that record readers run after reading and writers before
// writing, and the slot of window messages that need no handling.
#pragma once

inline void NoOpHook() {}
