// One worker thread that runs queued jobs in the order they were posted. The worker takes every
// pending job at once and hands the batch to the handler, so a writer can put a whole batch in
// one transaction. Posting costs a lock and a push; Stop (and the destructor) runs what is
// queued, then joins.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

template <class Job>
class BackgroundQueue {
 public:
  using Handler = std::function<void(std::vector<Job>& batch)>;

  // The worker starts with the first job: a service that is opened and never used costs no thread.
  explicit BackgroundQueue(Handler handler) : handler_(std::move(handler)) {}
  ~BackgroundQueue() { Stop(); }
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // Queues the job; false (the job dropped) once the queue is stopped.
  bool Post(Job job) {
    bool wasIdle;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return false;
      wasIdle = pending_.empty() && !busy_;
      pending_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });  // it waits for the lock
    }
    // A busy worker looks at the queue again before it sleeps: waking it would only cost time.
    if (wasIdle) wake_.notify_one();
    return true;
  }

  // Runs every job queued so far, then ends the worker; later posts are refused. Not from a job.
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    // No post can start the worker now, so it is read without the lock.
    if (thread_.joinable()) thread_.join();
  }

  // Blocks until every job posted before the call has run. A no-op on the worker itself.
  void Drain() {
    std::unique_lock lock(mutex_);
    if (std::this_thread::get_id() == thread_.get_id()) return;
    idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
  }

 private:
  void Loop() {
    std::vector<Job> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
      if (pending_.empty()) return;  // stopping, nothing left
      batch.swap(pending_);
      busy_ = true;
      lock.unlock();
      handler_(batch);
      batch.clear();
      lock.lock();
      busy_ = false;
      if (pending_.empty()) idle_.notify_all();
    }
  }

  Handler handler_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Job> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  ///< started by the first post, under the lock
};

}  // namespace platform
