#include "render/band_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace band_pool {

namespace {

class Pool {
 public:
  explicit Pool(int workers) {
    for (int i = 0; i < workers; ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer workers: the calling thread takes more jobs
      }
    }
  }
  // The workers run to the end of the process; the pool is never destroyed.

  void Run(int count, const std::function<void(int)>& job) {
    if (count <= 0) return;
    const std::lock_guard<std::mutex> one(passLock_);
    if (threads_.empty() || count == 1) {
      for (int k = 0; k < count; ++k) job(k);
      return;
    }
    {
      const std::lock_guard<std::mutex> hold(lock_);
      job_ = &job;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      done_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    const int mine = TakeJobs();
    std::unique_lock<std::mutex> hold(lock_);
    done_ += mine;
    // No worker stays inside this pass once it returns.
    finished_.wait(hold, [&] { return done_ == count_ && active_ == 0; });
    job_ = nullptr;
  }

 private:
  // Runs jobs until none is left; how many it ran.
  int TakeJobs() {
    int ran = 0;
    for (;;) {
      const int k = next_.fetch_add(1, std::memory_order_relaxed);
      if (k >= count_) return ran;
      (*job_)(k);
      ++ran;
    }
  }

  void Work() {
    std::uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [&] { return generation_ != seen && job_ != nullptr; });
        seen = generation_;
        ++active_;
      }
      const int ran = TakeJobs();
      bool last = false;
      {
        const std::lock_guard<std::mutex> hold(lock_);
        done_ += ran;
        --active_;
        last = done_ == count_ && active_ == 0;
      }
      if (last) finished_.notify_one();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex passLock_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  int done_ = 0;
  int active_ = 0;  // workers inside the pass
  std::atomic<int> next_{0};
  std::uint64_t generation_ = 0;
};

Pool& Instance() {
  static Pool* pool = new Pool(ThreadCount() - 1);  // lives to the end of the process
  return *pool;
}

}  // namespace

int ThreadCount() {
  const unsigned hardware = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(hardware), 1, 8);
}

void Run(int count, const std::function<void(int)>& job) { Instance().Run(count, job); }

}  // namespace band_pool
