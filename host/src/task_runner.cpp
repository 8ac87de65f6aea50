#include "task_runner.hpp"

#include <exception>
#include <memory>

namespace hoshido::host {

SerialTaskRunner::SerialTaskRunner(Post postToGui) : post_(std::move(postToGui)), worker_([this] { loop(); }) {}

SerialTaskRunner::~SerialTaskRunner() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void SerialTaskRunner::run(std::function<Result()> work, Reply reply) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back([this, work = std::move(work), reply = std::move(reply)]() mutable {
      // Work runs off the GUI thread; nothing may escape it but a Result.
      std::shared_ptr<Result> result;
      try {
        result = std::make_shared<Result>(work());
      } catch (const std::exception& e) {
        result = std::make_shared<Result>(Result::error(e.what()));
      }
      post_([reply = std::move(reply), result] { reply(std::move(*result)); });
    });
  }
  wake_.notify_one();
}

void SerialTaskRunner::loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left to do
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace hoshido::host
