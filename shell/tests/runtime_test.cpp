/*
 * Tests that WorkerPool runs posted tasks on its own threads, that one blocked task doesn't hold
 * up the next, and that destroying the pool doesn't wait for a blocked task. Tests that
 * CommandTable refuses a row with a name already present or with no body, and that a refused row
 * leaves the table's size unchanged.
 */
#include "bridge/command_table.hpp"
#include "runtime/worker_pool.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace markleaf;

TEST(WorkerPool, RunsTasksOffTheCallerAndNeverWaitsForOneAtExit) {
  std::promise<void> release;
  std::promise<std::thread::id> started;
  {
    // Two threads, so the second task can run while the first is held at the gate.
    runtime::WorkerPool pool(2);
    // The task holds its own shared future, so it can keep waiting after the pool is destroyed.
    pool.post([&, gate = release.get_future().share()] {
      started.set_value(std::this_thread::get_id());
      gate.wait();
    });
    std::promise<void> second;
    pool.post([&] { second.set_value(); });
    EXPECT_EQ(second.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "a blocked task must not hold up the next one";
    EXPECT_NE(started.get_future().get(), std::this_thread::get_id());
  }  // the first task is still blocked here: the destructor returned anyway
  release.set_value();
}

TEST(CommandTable, RefusesDuplicateAndIncompleteRows) {
  bridge::CommandTable table;
  const auto body = bridge::answer_with([](const bridge::CommandArgs&) { return bridge::CommandOutcome{nullptr}; });
  table.add({"quit", {}, bridge::RunsOn::main_thread, body});
  // A name already in the table is refused even when the row is otherwise identical.
  EXPECT_THROW(table.add({"quit", {}, bridge::RunsOn::main_thread, body}), std::invalid_argument);
  // A row with an empty body is refused as incomplete.
  EXPECT_THROW(table.add({"nobody", {}, bridge::RunsOn::main_thread, {}}), std::invalid_argument);
  EXPECT_EQ(table.size(), 1u);
}
