#include "bridge/dispatcher.hpp"

#include "bridge/arg_decoding.hpp"
#include "bridge/bridge_messages.hpp"

#include <exception>
#include <memory>
#include <utility>

namespace markleaf::bridge {
namespace {

// A body that throws still answers: the page gets the exception's text.
void run_guarded(const Command& command, const CommandArgs& args, const Reply& reply) {
  try {
    command.body(args, reply);
  } catch (const std::exception& error) {
    reply(fail(command.name + " failed: " + error.what()));
  }
}

}  // namespace

Dispatcher::Dispatcher(CommandTable table, permissions::PermissionSet permissions, runtime::TaskRunner& main_thread,
                       runtime::TaskRunner& worker_pool)
    : table_(std::move(table)),
      permissions_(std::move(permissions)),
      main_thread_(main_thread),
      worker_pool_(worker_pool) {}

void Dispatcher::dispatch(std::string_view name, const nlohmann::json& args, Reply reply) const {
  if (!permissions_.allows(name)) return reply(fail(not_allowed_by_acl(name)));
  const Command* command = table_.find(name);
  if (command == nullptr) return reply(fail(command_not_found(name)));

  auto decoded = decode_args(command->name, command->args, args);
  if (auto* error = std::get_if<CommandError>(&decoded)) return reply(std::move(*error));
  auto& command_args = std::get<CommandArgs>(decoded);

  if (command->runs_on == RunsOn::main_thread) return run_guarded(*command, command_args, reply);

  // The task holds its own copy of the row: a capture may still be running when
  // the dispatcher is gone at exit.
  Reply to_main = [&main_thread = main_thread_, reply = std::move(reply)](CommandOutcome outcome) {
    main_thread.post([reply, outcome = std::move(outcome)]() mutable { reply(std::move(outcome)); });
  };
  worker_pool_.post([row = *command, args = std::move(command_args), to_main = std::move(to_main)] {
    run_guarded(row, args, to_main);
  });
}

}  // namespace markleaf::bridge
