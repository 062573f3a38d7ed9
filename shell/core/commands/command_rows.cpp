/*
 * Builds the five bridge command rows: each pairs a command name and its typed argument list with
 * the thread it runs on and a body, wrapped by bridge::answer_with, that passes the named
 * arguments to the matching command function. The clipboard rows capture the ClipboardPort by
 * reference, so the port must outlive every command built from it.
 */
#include "commands/command_rows.hpp"

#include "commands/commands.hpp"

#include <utility>

namespace markleaf::commands {

using bridge::ArgType;
using bridge::CommandArgs;
using bridge::RunsOn;

// Capture is the only row sent to the worker pool, since its runner blocks until the user is done;
// the runner is moved into the body, so the row owns it.
bridge::Command capture_screenshot_command(CaptureRunner capture) {
  return {"capture_screenshot", {}, RunsOn::worker_pool,
          bridge::answer_with([capture = std::move(capture)](const CommandArgs&) { return capture(); })};
}

bridge::Command read_clipboard_png_command(ClipboardPort& clipboard) {
  return {"read_clipboard_png", {}, RunsOn::main_thread,
          bridge::answer_with([&clipboard](const CommandArgs&) { return read_clipboard_png(clipboard); })};
}

bridge::Command write_clipboard_png_command(ClipboardPort& clipboard) {
  return {"write_clipboard_png", {{"bytes", ArgType::bytes}}, RunsOn::main_thread,
          bridge::answer_with([&clipboard](const CommandArgs& args) {
            return write_clipboard_png(clipboard, args.bytes("bytes"));
          })};
}

bridge::Command save_image_to_folder_command() {
  return {"save_image_to_folder",
          {{"folder", ArgType::text}, {"filename", ArgType::text}, {"bytes", ArgType::bytes}},
          RunsOn::main_thread, bridge::answer_with([](const CommandArgs& args) {
            return save_image_to_folder(args.text("folder"), args.text("filename"), args.bytes("bytes"));
          })};
}

bridge::Command read_text_file_command() {
  return {"read_text_file", {{"path", ArgType::text}}, RunsOn::main_thread,
          bridge::answer_with([](const CommandArgs& args) { return read_text_file(args.text("path")); })};
}

}  // namespace markleaf::commands
