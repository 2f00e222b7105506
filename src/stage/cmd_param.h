// Reading a command's integer parameters where a short list (a broken file) must not stop the game:
// a parameter the list does not hold reads as 0.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/command.h"

inline std::int32_t ParamOr0(const cEdCmd& cmd, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < cmd.Params.size() ? cmd.Params[static_cast<std::size_t>(i)] : 0;
}
