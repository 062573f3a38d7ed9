/*
 * Builds the `quit` command: on the main thread it asks `app` to exit with status 0 and answers
 * null.
 */
#include "app/quit_command.hpp"

namespace markleaf::app {

bridge::Command quit_command(AppPort& app) {
  return {"quit", {}, bridge::RunsOn::main_thread, bridge::answer_with([&app](const bridge::CommandArgs&) {
            app.exit(0);
            return bridge::CommandOutcome{nullptr};
          })};
}

}  // namespace markleaf::app
