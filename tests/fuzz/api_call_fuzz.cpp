// The core's JSON entry as the page calls it: the input is a method name, a
// newline, then the arguments' text. Whatever arrives, the answer is JSON with
// exactly one of "ok" or "error", and the store keeps its invariants.
#include "editor_fixture.hpp"
#include "penvas/editor_api.hpp"
#include "support/fake_host.hpp"
#include "support/store_invariants.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  if (newline == std::string_view::npos) return -1;
  const std::string_view method = input.substr(0, newline);
  const std::string_view args = input.substr(newline + 1);

  penvas::testing::FakeHost host;
  penvas::EditorApi api(host, "{}", [](const std::string&) {}, [](std::string_view, const std::string&) {});
  markleaf::fuzz::add_sample_shapes(api.editor());
  (void)api.call("setSubscribed", R"({"on":true})");

  const std::string answer = api.call(method, args);
  const auto parsed = penvas::Json::parse(answer, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || parsed.size() != 1 ||
      !(parsed.contains("ok") || parsed.contains("error"))) {
    markleaf::fuzz::fail("the answer is not {ok} or {error}: " + answer.substr(0, 200));
  }
  if (const auto broken = penvas::testing::broken_store_invariant(api.editor())) markleaf::fuzz::fail(*broken);
  // The history must still walk back to where the call started.
  while (api.editor().can_undo()) api.editor().undo();
  if (const auto broken = penvas::testing::broken_store_invariant(api.editor())) markleaf::fuzz::fail(*broken);
  return 0;
}
