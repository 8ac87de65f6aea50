// Stopping the worker never holds up the end of the program.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "scratch_dir.hpp"
#include "sql_databases.hpp"
#include "task_runner.hpp"

using namespace hoshido::host;
using nlohmann::json;

namespace {

using Clock = std::chrono::steady_clock;

// Answers arrive here instead of on a GUI thread.
struct Answers {
  // Guards got. The post function runs each answer under it, and the test reads got under it after
  // the runner is gone.
  std::mutex mutex;
  std::vector<std::string> got;
  SerialTaskRunner::Post post() {
    // Runs each task at once on whichever thread posts it, holding the mutex, instead of queueing
    // it for later.
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex);
      task();
    };
  }
  Reply reply() {
    // Records each answer as the dump of its JSON value or its error message, in the order
    // delivered.
    return [this](Result r) { got.push_back(r.isOk() ? r.value().dump() : r.message()); };
  }
};

}  // namespace

TEST(SerialTaskRunner, AStuckSqlCallIsInterruptedAndQueuedWorkStillRuns) {
  const auto dir = scratchDir("hoshido-runner-test");
  std::filesystem::remove_all(dir);
  auto databases = std::make_shared<SqlDatabases>(dir);
  ASSERT_TRUE(databases->load("sqlite:hoshido.db").isOk());
  ASSERT_TRUE(databases->execute("sqlite:hoshido.db", "CREATE TABLE IF NOT EXISTS t (n)", json::array()).isOk());
  Answers answers;
  Clock::time_point stopping;
  {
    SerialTaskRunner runner(answers.post());
    // The runner calls this on stopping; it interrupts the stuck select so the queued insert can
    // still run.
    runner.setInterrupt([databases] { databases->interrupt(); });
    runner.run([databases] {
      return databases->select("sqlite:hoshido.db",
                               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c",
                               json::array());
    }, answers.reply());
    runner.run([databases] { return databases->execute("sqlite:hoshido.db", "INSERT INTO t VALUES (1)", json::array()); },
               answers.reply());
    // Gives the worker time to start the endless select before the runner is destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stopping = Clock::now();
  }
  // Destruction returned within two seconds even though a call was stuck.
  EXPECT_LT(Clock::now() - stopping, std::chrono::seconds(2));
  std::lock_guard lock(answers.mutex);
  // The interrupted select reports the shutdown message, then the queued insert still ran and
  // answered [1,1].
  EXPECT_EQ(answers.got, (std::vector<std::string>{"プログラムの終了のため、データベースの処理を中止しました", "[1,1]"}));
}

TEST(SerialTaskRunner, AWorkerThatCannotReturnIsLeftBehind) {
  Clock::time_point stopping;
  {
    // The worker outlives this test: what it holds must not be the test's.
    SerialTaskRunner runner([](std::function<void()>) {});
    // This task ignores interrupts; destroying the runner must still return without waiting out
    // the 30 seconds.
    runner.run([] {
      std::this_thread::sleep_for(std::chrono::seconds(30));  // deaf to any interrupt
      return Result::ok();
    }, [](Result) {});
    // Lets the worker reach the sleep before the runner is destroyed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stopping = Clock::now();
  }
  // The post function does nothing, so the empty reply never runs; only the time taken to stop is
  // checked.
  EXPECT_LT(Clock::now() - stopping, std::chrono::seconds(2));
}
