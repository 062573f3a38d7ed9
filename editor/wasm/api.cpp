// The C entry points the web host calls. Strings cross as UTF-8; a returned
// pointer stays valid until the next call into the module.
#include <emscripten/emscripten.h>

#include "penvas/version.hpp"

#include <string>

namespace {
std::string g_result;  // backing store for the last returned string
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* penvas_core_version() {
  g_result = std::string(penvas::core_version());
  return g_result.c_str();
}

}  // extern "C"
