// The one-shot store behind large byte payloads: each payload is taken once,
// late ones expire, and the total held stays under the cap.
#include "bridge/byte_handoff.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <set>
#include <string>
#include <vector>

using markleaf::bridge::ByteHandoff;
using namespace std::chrono_literals;

namespace {

// One step of a scenario: put `size` bytes under the name `who`, take the
// payload put as `who` (expecting it back or not), or let `seconds` pass.
struct Step {
  enum class Op { put, take, wait } op;
  char who;
  std::size_t size_or_seconds = 0;
  bool expect_back = false;
};
Step put(char who, std::size_t size) { return {Step::Op::put, who, size}; }
Step take(char who, bool back) { return {Step::Op::take, who, 0, back}; }
Step wait(std::size_t seconds) { return {Step::Op::wait, ' ', seconds}; }

struct Scenario {
  const char* name;
  std::size_t capacity;
  std::vector<Step> steps;
  std::size_t held_after;
};

TEST(ByteHandoff, ScenariosOfPutTakeExpiryAndCap) {
  const std::vector<Scenario> scenarios = {
      {"taken once, then gone", 100, {put('a', 5), take('a', true), take('a', false)}, 0},
      {"empty payloads are payloads too", 100, {put('a', 0), take('a', true), take('a', false)}, 0},
      {"each token takes its own payload", 100, {put('a', 3), put('b', 4), take('b', true), take('a', true)}, 0},
      {"kept just under the lifetime", 100, {put('a', 5), wait(59), take('a', true)}, 0},
      {"dropped at the lifetime", 100, {put('a', 5), wait(60), take('a', false)}, 0},
      {"expiry on put frees the held bytes", 100, {put('a', 5), wait(30), put('b', 6), wait(30), put('c', 7)}, 13},
      {"the oldest go beyond the cap", 10, {put('a', 4), put('b', 4), put('c', 4), take('a', false), take('b', true)}, 4},
      {"a payload larger than the cap stays, alone", 10, {put('a', 4), put('b', 25), take('a', false), take('b', true)}, 0},
      {"exactly at the cap nothing goes", 12, {put('a', 4), put('b', 4), put('c', 4)}, 12},
  };
  for (const auto& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    auto now = std::chrono::steady_clock::time_point{} + 1000h;
    ByteHandoff handoff([&] { return now; }, 60s, scenario.capacity);
    std::map<char, std::string> tokens;
    for (const auto& step : scenario.steps) {
      const std::vector<std::uint8_t> payload(step.size_or_seconds, static_cast<std::uint8_t>(step.who));
      switch (step.op) {
        case Step::Op::put: tokens[step.who] = handoff.put(payload); break;
        case Step::Op::wait: now += std::chrono::seconds(step.size_or_seconds); break;
        case Step::Op::take: {
          const auto got = handoff.take(tokens.at(step.who));
          EXPECT_EQ(got.has_value(), step.expect_back) << step.who;
          if (got) {
            EXPECT_TRUE(std::all_of(got->begin(), got->end(), [&](auto b) { return b == step.who; })) << step.who;
          }
          break;
        }
      }
    }
    EXPECT_EQ(handoff.held_bytes(), scenario.held_after);
  }
}

TEST(ByteHandoff, TokensAreDistinct128BitHexAndOnlyIssuedOnesTake) {
  ByteHandoff handoff;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const auto token = handoff.put({1, 2, 3});
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 200u);
  const std::string first = *seen.begin();
  for (std::string unknown : {std::string(), std::string(32, '0'), first.substr(0, 31), first + "0"})
    EXPECT_FALSE(handoff.take(unknown).has_value()) << unknown;
  EXPECT_EQ(handoff.take(first), std::vector<std::uint8_t>({1, 2, 3}));
}

// Uploads being read count against the same cap as the payloads held: a
// body is refused as soon as it would pass it, however many arrive at once.
TEST(ByteHandoff, UploadsShareTheCapWithWhatIsHeld) {
  ByteHandoff handoff(std::chrono::steady_clock::now, 60s, 10);
  auto first = handoff.start_upload();
  auto second = handoff.start_upload();
  EXPECT_TRUE(first.grow(6));
  EXPECT_TRUE(second.grow(4));
  EXPECT_FALSE(second.grow(1)) << "the two together would pass the cap";
  EXPECT_EQ(second.size(), 4u) << "a refused step takes no room";

  {
    auto dropped = std::move(second);
  }
  auto third = handoff.start_upload();
  EXPECT_TRUE(third.grow(4)) << "a dropped upload gives its room back";
  third = handoff.start_upload();

  const auto token = handoff.put_upload(std::move(first), std::vector<std::uint8_t>(6, 'u'));
  EXPECT_EQ(handoff.held_bytes(), 6u);
  EXPECT_FALSE(third.grow(5)) << "a parked upload still counts";
  EXPECT_EQ(handoff.take(token)->size(), 6u);
  EXPECT_TRUE(third.grow(10));

  // An answer is parked whatever uploads hold, and takes no room from them.
  EXPECT_FALSE(handoff.put(std::vector<std::uint8_t>(3, 'a')).empty());
  EXPECT_FALSE(handoff.start_upload().grow(1));
}

}  // namespace
