#pragma once

#include "bridge/command.hpp"
#include "bridge/command_table.hpp"
#include "permissions/permission_set.hpp"
#include "runtime/task_runner.hpp"

#include <nlohmann/json.hpp>

#include <string_view>

namespace markleaf::bridge {

// Routes one request from the page to its command: permission check, lookup,
// argument decoding (failures answer before any effect), then the body on the
// main thread or the worker pool. Holds no state between requests.
class Dispatcher {
 public:
  // Both runners must outlive the dispatcher.
  Dispatcher(CommandTable table, permissions::PermissionSet permissions, runtime::TaskRunner& main_thread,
             runtime::TaskRunner& worker_pool);

  // Call on the main thread. `reply` is called exactly once, on the main thread;
  // for a main-thread body that answers synchronously, before dispatch returns.
  void dispatch(std::string_view name, const nlohmann::json& args, Reply reply) const;

 private:
  CommandTable table_;
  permissions::PermissionSet permissions_;
  runtime::TaskRunner& main_thread_;
  runtime::TaskRunner& worker_pool_;
};

}  // namespace markleaf::bridge
