/*
 * Builds the page's command table from the shell ports. Each row comes from a constructor in its
 * own module and is given only the ports it needs; add throws on a duplicate or incomplete row.
 */
#include "bridge/command_registry.hpp"

#include "app/quit_command.hpp"
#include "commands/command_rows.hpp"
#include "dialog/open_dialog_command.hpp"
#include "launch/launch_commands.hpp"
#include "recovery/recovery_copy.hpp"

namespace markleaf::bridge {

// One line per command; the dispatcher does the rest.
CommandTable build_command_table(const ShellPorts& ports) {
  CommandTable table;
  // The capture body keeps the value of capture_running alive until capture() returns, so it spans
  // the whole capture.
  table.add(commands::capture_screenshot_command([capture = ports.capture, &launches = ports.launch_requests] {
    const auto running = launches.capture_running();
    return capture();
  }));
  table.add(commands::read_clipboard_png_command(ports.clipboard));
  table.add(commands::write_clipboard_png_command(ports.clipboard));
  table.add(commands::save_image_to_folder_command());
  table.add(commands::read_text_file_command());
  table.add(app::quit_command(ports.app));
  table.add(dialog::open_dialog_command(ports.dialog));
  table.add(launch::take_launch_request_command(ports.launch_requests));
  table.add(launch::read_image_file_command());
  table.add(recovery::keep_recovery_copy_command(ports.recovery_copy));
  table.add(recovery::take_recovery_copy_command(ports.recovery_copy));
  return table;
}

}  // namespace markleaf::bridge
