// What the death of the page's renderer gets: a reload, unless the page died
// again soon after the last one, when reloading again could loop for ever;
// then the user is asked.
#pragma once

#include <chrono>
#include <optional>

namespace markleaf::recovery {

inline constexpr std::chrono::seconds kRepeatedDeathWindow{30};

class PageDeaths {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Answer { reload, ask };

  [[nodiscard]] Answer on_death(Clock::time_point now);

 private:
  std::optional<Clock::time_point> last_;
};

}  // namespace markleaf::recovery
