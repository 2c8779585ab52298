#include "engine/fluid/fluid_workers.h"

#include <atomic>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {

namespace {
// Spins before an idle worker, or the caller waiting for the workers, goes to sleep.
constexpr int kSpinsBeforeSleep = 4096;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}
}  // namespace

struct FluidWorkers::Pool {
    std::vector<std::thread> threads;
    std::atomic<unsigned> generation{0};
    std::atomic<int> pending{0};
    bool stop = false;
    int active = 0;  // workers taking part in the current run, the caller included
    void* ctx = nullptr;
    void (*call)(void*, int) = nullptr;

    // `seen` is the generation at the thread's start: it takes part from the next run on.
    void Loop(int index, unsigned seen) {
        for (;;) {
            unsigned g = generation.load(std::memory_order_acquire);
            for (int spins = 0; g == seen; g = generation.load(std::memory_order_acquire)) {
                if (++spins < kSpinsBeforeSleep)
                    CpuRelax();
                else
                    generation.wait(seen, std::memory_order_acquire);
            }
            seen = g;
            if (stop) return;
            if (index < active) call(ctx, index);
            if (pending.fetch_sub(1, std::memory_order_acq_rel) == 1) pending.notify_one();
        }
    }
};

FluidWorkers::FluidWorkers() = default;

FluidWorkers::~FluidWorkers() {
    if (!pool_) return;
    pool_->stop = true;
    pool_->pending.store(static_cast<int>(pool_->threads.size()), std::memory_order_relaxed);
    pool_->generation.fetch_add(1, std::memory_order_release);
    pool_->generation.notify_all();
    for (std::thread& t : pool_->threads) t.join();
}

void FluidWorkers::RunRaw(int count, void* ctx, void (*call)(void*, int)) {
    if (!pool_) pool_ = std::make_unique<Pool>();
    Pool& p = *pool_;
    // Threads are only added while no run is under way (the last one has been waited for), so
    // they see a quiet pool when they start.
    while (static_cast<int>(p.threads.size()) < count - 1) {
        const int index = static_cast<int>(p.threads.size()) + 1;
        const unsigned now = p.generation.load(std::memory_order_relaxed);
        p.threads.emplace_back([&p, index, now] { p.Loop(index, now); });
    }
    p.active = count;
    p.ctx = ctx;
    p.call = call;
    p.pending.store(static_cast<int>(p.threads.size()), std::memory_order_relaxed);
    p.generation.fetch_add(1, std::memory_order_release);
    p.generation.notify_all();
    call(ctx, 0);
    int spins = 0;
    for (int left = p.pending.load(std::memory_order_acquire); left != 0;
         left = p.pending.load(std::memory_order_acquire)) {
        if (++spins < kSpinsBeforeSleep)
            CpuRelax();
        else
            p.pending.wait(left, std::memory_order_acquire);
    }
}

}  // namespace engine
