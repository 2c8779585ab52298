#pragma once
// A small fixed pool of threads for the particle fluid's loops. Run(count, fn) calls fn(worker) on
// `count` workers at once, the calling thread being worker 0, and returns once every one of them has
// finished. The threads are started on the first run that asks for them and wait (spinning a little,
// then asleep) between runs. Nothing here decides what a worker computes: the callers partition
// their work by worker index so the result does not depend on how many there are.
//
// A copy of an owner gets a pool of its own: copying and moving start with no threads, and
// assigning keeps the threads the target already has.
#include <memory>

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

private:
    struct Pool;
    void RunRaw(int count, void* ctx, void (*call)(void*, int));
    std::unique_ptr<Pool> pool_;
};

}  // namespace engine
