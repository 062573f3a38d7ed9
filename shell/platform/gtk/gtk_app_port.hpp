// Implements AppPort: `quit` ends the GApplication's loop with a status.
#pragma once

#include "app/app_port.hpp"

#include <gio/gio.h>

namespace markleaf::gtk {

class GtkAppPort final : public app::AppPort {
 public:
  explicit GtkAppPort(GApplication* application) : application_(application) {}
  void exit(int status) override;
  [[nodiscard]] int exit_status() const noexcept { return status_; }

 private:
  GApplication* application_;
  int status_ = 0;
};

}  // namespace markleaf::gtk
