#pragma once
// Runs facility work away from the GUI thread and answers on it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "bridge.hpp"

namespace hoshido::host {

class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  // Runs `work`, then hands its result to `reply` on the GUI thread.
  virtual void run(std::function<Result()> work, Reply reply) = 0;
};

// Runs the work at once on the calling thread (tests, trivial work).
class InlineTaskRunner final : public TaskRunner {
 public:
  void run(std::function<Result()> work, Reply reply) override { reply(work()); }
};

// One worker thread taking jobs in order, so calls on one facility complete
// in the order they were made. `postToGui` carries a closure to the GUI thread.
class SerialTaskRunner final : public TaskRunner {
 public:
  using Post = std::function<void(std::function<void()>)>;
  explicit SerialTaskRunner(Post postToGui);
  ~SerialTaskRunner() override;  // finishes queued jobs, then joins

  void run(std::function<Result()> work, Reply reply) override;

 private:
  void loop();

  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace hoshido::host
