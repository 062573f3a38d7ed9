/*
 * Builds the dialog-open command row. It parses the options record, shows the panel through a
 * DialogPort captured by reference, and moves the reply into the panel's completion callback, so
 * the answer comes only when the panel closes.
 */
#include "dialog/open_dialog_command.hpp"

#include "bridge/bridge_messages.hpp"

namespace markleaf::dialog {
namespace {

constexpr const char* kName = "plugin:dialog|open";

nlohmann::json answer(const std::optional<std::vector<std::string>>& paths, bool multiple) {
  // A cancel and an empty choice both answer null; otherwise multiple mode answers the whole list
  // and single mode only the first path.
  if (!paths || paths->empty()) return nullptr;
  if (multiple) return *paths;
  return paths->front();
}

}  // namespace

bridge::Command open_dialog_command(DialogPort& port) {
  return {kName,
          {{"options", bridge::ArgType::json_record}},
          bridge::RunsOn::main_thread,
          [&port](const bridge::CommandArgs& args, bridge::Reply reply) {
            auto parsed = parse_open_dialog_options(args.record("options"));
            // Invalid options reply at once, and the panel is never shown.
            if (auto* description = std::get_if<std::string>(&parsed))
              return reply(bridge::fail(bridge::invalid_args("options", kName, *description)));
            const auto& options = std::get<OpenDialogOptions>(parsed);
            port.show_open(options, [reply = std::move(reply), multiple = options.multiple](auto paths) {
              reply(answer(paths, multiple));
            });
          }};
}

}  // namespace markleaf::dialog
