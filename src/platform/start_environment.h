// The environment the program and the libraries it uses start from, settled at the very start of
// main, before any thread or library could read it (setenv is not safe beside a reader).
#pragma once
#include <string>
#include <string_view>

namespace plat {

// The program starts nothing itself, but the libraries may: without a session bus to reach, libdbus
// (under SDL's video start and GTK's accessibility bridge) and GLib run `dbus-launch` to start one,
// looked up through PATH when /usr/bin/dbus-launch is missing. The current folder is the game folder,
// which is the project's: nothing may be started from it. So
// - PATH keeps only its absolute entries (an empty or relative one names the current folder);
// - without a session bus, the libraries are given an address that starts nothing and reaches no
//   one (they go on without a bus, quietly), and GTK's settings live in memory (their usual store,
//   dconf, is reached over the session bus: every file dialog would print a page of warnings that
//   no player can act on).
// A session bus or a settings store the environment names is left as it is, so a desktop keeps its
// chooser settings and a real fault still shows.
void SettleEnvironment();

// PATH with its empty and relative entries left out; the system's default path when none is left.
std::string AbsolutePathEntries(std::string_view path);

}  // namespace plat
