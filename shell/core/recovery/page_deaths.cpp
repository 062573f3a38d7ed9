/*
 * Decides each renderer death's answer from how long ago the previous death was.
 */
#include "recovery/page_deaths.hpp"

namespace markleaf::recovery {

PageDeaths::Answer PageDeaths::on_death(Clock::time_point now) {
  // The first death always reloads, and so does one exactly 30 s after the last, since the test is
  // strict.
  const bool again_soon = last_ && now - *last_ < kRepeatedDeathWindow;
  last_ = now;
  return again_soon ? Answer::ask : Answer::reload;
}

}  // namespace markleaf::recovery
