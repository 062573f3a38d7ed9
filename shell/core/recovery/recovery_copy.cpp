/*
 * Keeps the page's last drawing across a renderer death and serves it through two main-thread
 * bridge commands.
 */
#include "recovery/recovery_copy.hpp"

namespace markleaf::recovery {

std::optional<RecoveryCopy::Bytes> RecoveryCopy::take_for_new_page() {
  if (!lost_) {
    // An ordinary load drops the copy, so a later loss without a new keep returns empty bytes.
    copy_ = Bytes();
    return std::nullopt;
  }
  lost_ = false;
  // Not cleared, so a second death before the next keep still finds it.
  return copy_;
}

bridge::Command keep_recovery_copy_command(RecoveryCopy& copy) {
  return {"keep_recovery_copy", {{"copy", bridge::ArgType::bytes}}, bridge::RunsOn::main_thread,
          bridge::answer_with([&copy](const bridge::CommandArgs& args) -> bridge::CommandOutcome {
            copy.keep(args.bytes("copy"));
            return nlohmann::json(nullptr);
          })};
}

bridge::Command take_recovery_copy_command(RecoveryCopy& copy) {
  return {"take_recovery_copy", {}, bridge::RunsOn::main_thread,
          bridge::answer_with([&copy](const bridge::CommandArgs&) -> bridge::CommandOutcome {
            auto kept = copy.take_for_new_page();
            return kept ? nlohmann::json::binary(std::move(*kept)) : nlohmann::json(nullptr);
          })};
}

}  // namespace markleaf::recovery
