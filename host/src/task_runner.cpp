#include "task_runner.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace hoshido::host {

namespace {

// Queued work gets this long to finish before the running job is interrupted.
constexpr auto kDrainGrace = std::chrono::milliseconds(300);
// Between interrupts of whatever job runs at the time.
constexpr auto kInterruptEvery = std::chrono::milliseconds(100);
// After this the worker is left behind: the process must be able to end.
constexpr auto kStopLimit = std::chrono::milliseconds(1500);

}  // namespace

// Shared by the runner and its worker, so a worker left behind never touches freed memory.
struct SerialTaskRunner::State {
  Post post;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  std::deque<std::function<void()>> jobs;
  std::function<void()> interrupt;
  bool stopping = false;
  bool done = false;
};

namespace {

void loop(const std::shared_ptr<SerialTaskRunner::State>& state) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(state->mutex);
      state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
      if (state->jobs.empty()) {  // stopping, and nothing left to do
        state->done = true;
        state->finished.notify_all();
        return;
      }
      job = std::move(state->jobs.front());
      state->jobs.pop_front();
    }
    job();
  }
}

}  // namespace

SerialTaskRunner::SerialTaskRunner(Post postToGui) : state_(std::make_shared<State>()) {
  state_->post = std::move(postToGui);
  std::thread([state = state_] { loop(state); }).detach();
}

SerialTaskRunner::~SerialTaskRunner() {
  std::unique_lock lock(state_->mutex);
  state_->stopping = true;
  state_->wake.notify_one();
  const auto start = std::chrono::steady_clock::now();
  if (state_->finished.wait_until(lock, start + kDrainGrace, [&] { return state_->done; })) return;
  while (std::chrono::steady_clock::now() < start + kStopLimit) {
    if (state_->interrupt) state_->interrupt();
    if (state_->finished.wait_for(lock, kInterruptEvery, [&] { return state_->done; })) return;
  }
  // The worker cannot return (stuck in a system call): it keeps its state alive.
}

void SerialTaskRunner::setInterrupt(std::function<void()> interrupt) {
  std::lock_guard lock(state_->mutex);
  state_->interrupt = std::move(interrupt);
}

namespace {

// Runs `work` and posts its answer; nothing may escape it but a Result.
void answer(const std::function<Result()>& work, Reply reply, const SerialTaskRunner::Post& post) {
  std::shared_ptr<Result> result;
  try {
    result = std::make_shared<Result>(work());
  } catch (const std::exception& e) {
    result = std::make_shared<Result>(Result::error(e.what()));
  }
  post([reply = std::move(reply), result] { reply(std::move(*result)); });
}

}  // namespace

void SerialTaskRunner::run(std::function<Result()> work, Reply reply) {
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back([state = state_.get(), work = std::move(work), reply = std::move(reply)]() mutable {
      answer(work, std::move(reply), state->post);
    });
  }
  state_->wake.notify_one();
}

struct ThreadPerCallRunner::State {
  Post post;
  std::mutex mutex;
  std::condition_variable finished;
  std::function<void()> interrupt;
  int running = 0;
};

ThreadPerCallRunner::ThreadPerCallRunner(Post postToGui) : state_(std::make_shared<State>()) {
  state_->post = std::move(postToGui);
}

ThreadPerCallRunner::~ThreadPerCallRunner() {
  std::unique_lock lock(state_->mutex);
  if (state_->running == 0) return;
  if (state_->interrupt) state_->interrupt();
  state_->finished.wait_for(lock, kStopLimit, [&] { return state_->running == 0; });
}

void ThreadPerCallRunner::setInterrupt(std::function<void()> interrupt) {
  std::lock_guard lock(state_->mutex);
  state_->interrupt = std::move(interrupt);
}

void ThreadPerCallRunner::run(std::function<Result()> work, Reply reply) {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->running;
  }
  std::thread([state = state_, work = std::move(work), reply = std::move(reply)]() mutable {
    answer(work, std::move(reply), state->post);
    std::lock_guard lock(state->mutex);
    if (--state->running == 0) state->finished.notify_all();
  }).detach();
}

}  // namespace hoshido::host
