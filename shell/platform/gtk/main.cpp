// Process entry: fixes how large buffers are allocated, then runs the
// application and returns its exit status.
#include "application.hpp"

#include <malloc.h>

int main(int argc, char** argv) {
  // Screenshots pass through the shell as buffers of megabytes. glibc raises
  // its mmap threshold each time such a buffer is freed, after which the next
  // ones come from (and stay in) the heap of whichever worker thread read
  // them: each capture left a few MiB behind. A fixed threshold keeps them in
  // their own mappings, which go back to the system when freed.
  constexpr int kOwnMappingFrom = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  return markleaf::gtk::run(argc, argv);
}
