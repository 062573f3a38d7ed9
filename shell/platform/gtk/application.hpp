// The application: builds every piece of the shell and runs the event loop.
#pragma once

namespace markleaf::gtk {

// Returns the process exit status once the application has ended.
[[nodiscard]] int run(int argc, char** argv);

}  // namespace markleaf::gtk
