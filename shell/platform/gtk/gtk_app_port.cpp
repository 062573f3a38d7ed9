// Implements GtkAppPort::exit with g_application_quit.
#include "gtk_app_port.hpp"

namespace markleaf::gtk {

void GtkAppPort::exit(int status) {
  status_ = status;
  g_application_quit(application_);
}

}  // namespace markleaf::gtk
