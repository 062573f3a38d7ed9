#pragma once

namespace markleaf::app {

// What commands may ask of the running application.
class AppPort {
 public:
  virtual ~AppPort() = default;
  // Ends the event loop after the current event; the process then exits with
  // `status` (after the window state is written).
  virtual void exit(int status) = 0;
};

}  // namespace markleaf::app
