#pragma once
// Runs facility work away from the GUI thread and answers on it.
#include <functional>
#include <memory>

#include "bridge.hpp"

namespace hoshido::host {

class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  // Runs `work`, then hands its result to `reply` on the GUI thread.
  virtual void run(std::function<Result()> work, Reply reply) = 0;
  // How to cut short the work running now when the runner must stop
  // (called from the stopping thread, so it must be thread-safe).
  virtual void setInterrupt(std::function<void()>) {}
};

// Runs the work at once on the calling thread (tests, trivial work).
class InlineTaskRunner final : public TaskRunner {
 public:
  void run(std::function<Result()> work, Reply reply) override { reply(work()); }
};

// One worker thread taking jobs in order, so calls on one facility complete
// in the order they were made. `postToGui` carries a closure to the GUI thread.
//
// Stopping never hangs the process: the destructor lets the queued jobs
// finish for a moment, then interrupts the running one again and again, and
// after `kStopLimit` leaves a worker that still cannot return behind
// (detached; it owns what it uses) instead of joining it.
class SerialTaskRunner final : public TaskRunner {
 public:
  using Post = std::function<void(std::function<void()>)>;
  explicit SerialTaskRunner(Post postToGui);
  ~SerialTaskRunner() override;

  void run(std::function<Result()> work, Reply reply) override;
  void setInterrupt(std::function<void()> interrupt) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Each call on a thread of its own, so a slow call never holds up the next
// (an update check started by hand beside the automatic one). Stopping
// interrupts the running calls and waits for them at most `kStopLimit`.
class ThreadPerCallRunner final : public TaskRunner {
 public:
  using Post = SerialTaskRunner::Post;
  explicit ThreadPerCallRunner(Post postToGui);
  ~ThreadPerCallRunner() override;

  void run(std::function<Result()> work, Reply reply) override;
  void setInterrupt(std::function<void()> interrupt) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace hoshido::host
