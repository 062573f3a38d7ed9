/*
 * Tests config assembly on its own thread, and the XDG folder lookup. The thread tests read the
 * running thread's stack size from inside the assembly callback, and expect a failure to come back
 * as its message, or, in the _or_exit form, to print one line and exit with 101. UserDirs drives
 * config_dir and data_dir through a map-backed lookup.
 */
#include "config/app_config.hpp"
#include "config/config_thread.hpp"
#include "config/user_dirs.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <map>

using namespace markleaf;

TEST(ConfigThread, AssemblesOnAThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  const auto result = config::assemble_on_config_thread([&] {
    pthread_attr_t attributes;
    // pthread_getattr_np reports the calling thread's actual attributes, stack size included; the
    // attributes must be destroyed afterwards.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    return config::assemble_app_config(assets::embedded_entries());
  });
  ASSERT_TRUE(std::holds_alternative<config::AppConfig>(result));
  // At least, not equal, since the system may round the stack size up.
  EXPECT_GE(stack, config::kConfigThreadStack);
  const auto& app = std::get<config::AppConfig>(result);
  EXPECT_EQ(app.identity.version, "0.1.4");
  EXPECT_TRUE(app.assets->load("/index.html"));
  EXPECT_FALSE(app.page_permissions.allows("plugin:window|set_size"));
}

TEST(ConfigThread, AnAssemblyFailureComesBackAsItsMessage) {
  const auto result = config::assemble_on_config_thread(
      [] { return config::assemble_app_config(std::span<const assets::AssetEntry>{}); });
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result), "the embedded page files lack /index.html");
}

TEST(ConfigThreadDeathTest, AnAssemblyFailureExitsWith101AfterOneLine) {
  // The threadsafe style re-runs the test binary in the child, which gtest needs when other
  // threads may exist at fork time.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT((void)config::assemble_on_config_thread_or_exit([]() -> config::AppConfig {
    throw std::runtime_error("no page");
  }),
              testing::ExitedWithCode(101), "^markleaf: could not assemble the configuration: no page\n$");
}

TEST(UserDirs, FollowTheXdgVariablesWithHomeFallbacks) {
  // std::less<> lets find take the string_view name without building a string.
  std::map<std::string, std::string, std::less<>> vars{{"HOME", "/home/u"}};
  const config::EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
    const auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(config::config_dir("net.markleaf.app", env), "/home/u/.config/net.markleaf.app");
  EXPECT_EQ(config::data_dir("net.markleaf.app", env), "/home/u/.local/share/net.markleaf.app");
  vars["XDG_CONFIG_HOME"] = "/cfg";
  // A relative XDG_DATA_HOME is ignored in favour of the HOME fallback, while the absolute
  // XDG_CONFIG_HOME is used.
  vars["XDG_DATA_HOME"] = "relative/ignored";
  EXPECT_EQ(config::config_dir("net.markleaf.app", env), "/cfg/net.markleaf.app");
  EXPECT_EQ(config::data_dir("net.markleaf.app", env), "/home/u/.local/share/net.markleaf.app");
}
