#pragma once
// A small fixed pool of threads for the particle fluid's loops. Run(count, fn) calls fn(worker) on
// `count` workers at once, the calling thread being worker 0, and returns once every one of them has
// finished. The threads are started on the first run that asks for them and wait (spinning a little,
// then asleep) between runs. Nothing here decides what a worker computes: the callers partition
// their work by worker index so the result does not depend on how many there are.
//
// A copy of an owner gets a pool of its own: copying and moving start with no threads, and
// assigning keeps the threads the target already has.
#include <atomic>
#include <memory>
#include <thread>

namespace engine {

class FluidWorkers {
public:
    FluidWorkers();
    FluidWorkers(const FluidWorkers&) : FluidWorkers() {}
    FluidWorkers& operator=(const FluidWorkers&) { return *this; }
    ~FluidWorkers();

    template <class F>
    void Run(int count, F& fn) {
        if (count <= 1) {
            fn(0);
            return;
        }
        RunRaw(count, &fn, [](void* c, int w) { (*static_cast<F*>(c))(w); });
    }

    // Progress between workers: Publish stores a count (release) and wakes its waiters; WaitFor
    // returns once the count reaches `need` (acquire), spinning a little and then asleep, so a waiter
    // does not take the processor from the worker it waits for on a busy machine. `known` is the
    // last count the caller saw, updated.
    static void Publish(std::atomic<int>& count, int value);
    static void WaitFor(const std::atomic<int>& count, int& known, int need);

private:
    struct Pool;
    void RunRaw(int count, void* ctx, void (*call)(void*, int));
    std::unique_ptr<Pool> pool_;
};

// Progress counters of a sweep, one per row, each on a cache line of its own. Copies start empty.
class FluidProgress {
public:
    struct alignas(64) Slot {
        std::atomic<int> done{0};
    };
    FluidProgress() = default;
    FluidProgress(const FluidProgress&) {}
    FluidProgress& operator=(const FluidProgress&) { return *this; }
    // At least n slots (their values are whatever the last sweep left).
    Slot* Rows(int n) {
        if (n > capacity_) {
            capacity_ = n + n / 2 + 16;
            slots_ = std::make_unique<Slot[]>(static_cast<size_t>(capacity_));
        }
        return slots_.get();
    }

private:
    std::unique_ptr<Slot[]> slots_;
    int capacity_ = 0;
};

}  // namespace engine
