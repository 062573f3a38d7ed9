// A renderer that dies again soon after a reload is not reloaded for ever.
#include "recovery/page_deaths.hpp"

#include <gtest/gtest.h>

using markleaf::recovery::PageDeaths;
using namespace std::chrono_literals;

TEST(PageDeaths, ReloadsUnlessThePageDiedAgainSoon) {
  PageDeaths deaths;
  const PageDeaths::Clock::time_point start{};
  EXPECT_EQ(deaths.on_death(start + 1h), PageDeaths::Answer::reload);
  EXPECT_EQ(deaths.on_death(start + 1h + 5s), PageDeaths::Answer::ask);
  EXPECT_EQ(deaths.on_death(start + 1h + 20s), PageDeaths::Answer::ask) << "the user chose to reload; it died again";
  EXPECT_EQ(deaths.on_death(start + 2h), PageDeaths::Answer::reload);
  EXPECT_EQ(deaths.on_death(start + 2h + 30s), PageDeaths::Answer::reload);
}
