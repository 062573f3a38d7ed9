// Any text as the window-state file: it reads to some records (perhaps none),
// and what is written back from them reads to the same records again.
#include "window_state/window_state_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace markleaf::window_state;
  const auto records = parse_window_state(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto written = serialize_window_state(records);
  if (parse_window_state(written) != records) {
    std::fprintf(stderr, "window state does not survive writing:\n%s\n", written.c_str());
    std::abort();
  }
  return 0;
}
