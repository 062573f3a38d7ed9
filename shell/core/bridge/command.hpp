#pragma once

#include "bridge/arg_decl.hpp"
#include "bridge/command_args.hpp"
#include "bridge/command_outcome.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace markleaf::bridge {

enum class RunsOn {
  main_thread,  // the body runs to its end (or starts its asynchronous work) on the main thread
  worker_pool,  // the body may block; it touches the window only by posting to the main thread
};

// Delivers a command's answer. Call it exactly once, from any thread: the
// dispatcher brings worker-pool answers back to the main thread.
using Reply = std::function<void(CommandOutcome)>;

// A command body gets only declared, already decoded arguments; ports it needs
// (window, application, clipboard…) are captured when the command is built.
using CommandBody = std::function<void(const CommandArgs&, Reply)>;

// One row of the command table.
struct Command {
  std::string name;
  std::vector<ArgDecl> args;
  RunsOn runs_on = RunsOn::main_thread;
  CommandBody body;
};

// Adapts a synchronous body (arguments in, outcome out) to a CommandBody.
template <typename F>
[[nodiscard]] CommandBody answer_with(F body) {
  return [body = std::move(body)](const CommandArgs& args, const Reply& reply) { reply(body(args)); };
}

}  // namespace markleaf::bridge
