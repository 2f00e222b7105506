// The process environment, which the player reads only for the switches its tests and tools set
// (a key script, an input trace, closing after a number of frames).
#pragma once
#include <string>

namespace plat {

// The value of an environment variable; empty when it is not set.
std::string EnvironmentValue(const char* name);

}  // namespace plat
