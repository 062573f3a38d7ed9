#include "penvas/editor_api.hpp"
#include "store/json.hpp"
#include "support/fake_host.hpp"

#include <gtest/gtest.h>

namespace penvas::testing {
namespace {

// Found by fuzzing: a method name that is not UTF-8 came back inside the error
// message as it was, so the answer was no JSON at all.
TEST(JsonApiBytes, AnErrorQuotingBytesThatAreNotUtf8IsStillJson) {
  FakeHost host;
  EditorApi api(host, "{}", [](const std::string&) {}, [](std::string_view, const std::string&) {});
  const auto answer = Json::parse(api.call("reparentSha\xa4pes", "{}"), nullptr, false);
  ASSERT_FALSE(answer.is_discarded());
  EXPECT_EQ(answer["error"]["code"], "unknown-method");
}

}  // namespace
}  // namespace penvas::testing
