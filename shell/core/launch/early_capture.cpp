#include "launch/early_capture.hpp"

#include "commands/capture/capture_screenshot.hpp"

#include <cstdint>
#include <vector>

namespace markleaf::launch {
namespace {

// The application's window does not exist yet: nothing to hide, and the
// window shows itself once the page has the picture.
class NoWindowYet final : public commands::WindowPort {
 public:
  bool is_visible() override { return false; }
  void hide() override {}
  void unminimize() override {}
  void show() override {}
  void focus() override {}
  // The portal is told there is no window to put its dialog over.
  std::string portal_parent() override { return {}; }
};

}  // namespace

bridge::CommandOutcome capture_without_window(commands::ProcessRunner& processes, commands::Clock& clock,
                                              commands::ProcessContext context,
                                              commands::ScreenshotPortal* portal) {
  NoWindowYet window;
  commands::CapturePorts ports{window, processes, clock, std::move(context)};
  ports.portal = portal;
  return commands::capture_screenshot(ports);
}

std::string encode_outcome(const bridge::CommandOutcome& outcome) {
  if (const auto* error = std::get_if<bridge::CommandError>(&outcome)) return "E" + error->message;
  const auto& value = std::get<nlohmann::json>(outcome);
  if (!value.is_binary()) return "J" + value.dump();
  const auto& bytes = value.get_binary();
  std::string message(1 + bytes.size(), 'B');
  std::copy(bytes.begin(), bytes.end(), message.begin() + 1);
  return message;
}

bridge::CommandOutcome decode_outcome(std::string_view message, const commands::ExitStatus& writer) {
  // The writer exits 0 only once the whole message is out: anything else may
  // have cut it short, so it is never taken as a picture.
  if (!writer.success()) return bridge::fail("screencapture exited with status " + commands::describe(writer));
  const char kind = message.empty() ? '\0' : message.front();
  message.remove_prefix(message.empty() ? 0 : 1);
  if (kind == 'B') return nlohmann::json::binary(std::vector<std::uint8_t>(message.begin(), message.end()));
  if (kind == 'E') return bridge::fail(std::string(message));
  if (kind == 'J') {
    auto value = nlohmann::json::parse(message, nullptr, /*allow_exceptions=*/false);
    if (!value.is_discarded()) return value;
  }
  return bridge::fail("Could not read captured image: the capture ended without an answer");
}

}  // namespace markleaf::launch
