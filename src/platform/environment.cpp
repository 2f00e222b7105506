/*
 * Reads environment variables, turning getenv's null into an empty string.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace plat {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace plat
