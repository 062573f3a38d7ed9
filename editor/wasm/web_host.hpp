#pragma once

// The Host of an editor running in the page: every call goes to the
// JavaScript object registered as Module.penvasHosts[id] (see editor/web).

#include "penvas/host.hpp"

namespace penvas::wasm {

class WebHost final : public Host {
 public:
  explicit WebHost(int id) : id_(id) {}
  void random_bytes(std::span<std::uint8_t> out) override;
  [[nodiscard]] double now_ms() override;
  [[nodiscard]] MeasuredSize measure_text(const TextMeasureRequest& request) override;
  [[nodiscard]] std::optional<std::string> storage_get(std::string_view key) override;
  void storage_set(std::string_view key, std::string_view value) override;
  void log_warning(std::string_view message) override;
  void deliver_change(const std::string& json);
  void deliver_event(std::string_view event, const std::string& json);

 private:
  int id_;
};

}  // namespace penvas::wasm
