#pragma once
// Step sequences: C++20 coroutines resumed by the frame loop.
//
//   engine::Sequence Blink(Light* l) {
//       l->on = true;                                  // runs inside StartCoroutine
//       co_await engine::WaitForSeconds(0.5f);         // scaled game time
//       l->on = false;
//   }
//   handle = component->StartCoroutine(Blink(light));
//
// The first step runs inside the call that starts the sequence. Waits resume in the frame phase the
// engine gives them: next frame, N frames, seconds of scaled or real time and conditions after the
// frame hooks; end of frame after drawing; after the next physics step. A sequence stops when its
// host object is destroyed or deactivated, when stopped by handle, or by StopAllCoroutines. Once its
// host component or object waits for destruction it is not resumed again, neither in its phase nor
// when the sequence it waits for ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;

enum class WaitKind : std::uint8_t {
    None,        // runnable now (first step)
    NextFrame,   // resume in a later frame's sequence phase
    Frames,      // resume once frameCount reaches `frame`
    Seconds,     // scaled game time reaches `until`
    Realtime,    // real time reaches `until`
    Condition,   // `condition` returns true (checked each frame from the next one)
    EndOfFrame,
    FixedStep,   // after the next physics step
    Sequence,    // another sequence has ended
};

struct SequenceState;

class Sequence {
public:
    struct promise_type {
        std::shared_ptr<SequenceState> state;
        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    Handle Release() { Handle h = h_; h_ = nullptr; return h; }
    bool valid() const { return static_cast<bool>(h_); }

    // co_await of a sequence inside another starts it on the same host and waits for its end.
    struct Awaiter {
        Sequence* seq;
        std::shared_ptr<SequenceState> child;
        bool await_ready();
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() {}
    };
    Awaiter operator co_await() && { return Awaiter{this, nullptr}; }

private:
    Handle h_;
};

struct SequenceState {
    Sequence::Handle handle;
    std::uint64_t hostComponent = 0;
    std::uint64_t hostObject = 0;
    WaitKind wait = WaitKind::None;
    int frame = 0;                // NextFrame: frame of suspension; Frames: target frame
    double until = 0;
    std::function<bool()> condition;
    std::shared_ptr<SequenceState> awaited;
    std::vector<std::shared_ptr<SequenceState>> waiters;  // sequences waiting for this one
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    // The unfinished sequences of one host object, in start order (the list starts in the object).
    SequenceState* prevOnHost = nullptr;
    SequenceState* nextOnHost = nullptr;
    bool onHost = false;
};

// A handle to a running sequence; empty when the start failed.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->done; }
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    const std::shared_ptr<SequenceState>& state() const { return state_; }
    bool operator==(const SequenceHandle& o) const { return state_ == o.state_; }

    // co_await a handle waits until that sequence ends.
    struct Awaiter {
        std::shared_ptr<SequenceState> target;
        bool await_ready() const { return !target || target->done; }
        void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
        void await_resume() {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<SequenceState> state_;
};

namespace detail {
struct WaitAwaiter {
    WaitAwaiter(WaitKind k, double v = 0, std::function<bool()> c = nullptr) : kind(k), value(v), condition(std::move(c)) {}
    WaitKind kind;
    double value;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
detail::WaitAwaiter WaitFrames(int frames);
inline detail::WaitAwaiter WaitForSeconds(float s) { return {WaitKind::Seconds, s}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) { return {WaitKind::Realtime, s}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedStep}; }
// g++ 12 destroys a temporary lambda twice when it is written inside a co_await expression. That is
// harmless for lambdas that capture only pointers, numbers and Refs (trivially destructible), but
// corrupts captured strings, shared pointers and the like. Such a condition must be a named variable:
//   auto loaded = [op] { return op->isDone(); };
//   co_await WaitUntil(loaded);
namespace detail {
template <class F>
inline constexpr bool SafeInsideAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail
template <class F>
detail::WaitAwaiter WaitUntil(F&& condition) {
    static_assert(detail::SafeInsideAwait<F>, "a temporary condition with captures that need destruction is "
                                              "destroyed twice inside co_await by g++ 12: bind it to a named variable first");
    return {WaitKind::Condition, 0, std::function<bool()>(std::forward<F>(condition))};
}
template <class F>
detail::WaitAwaiter WaitWhile(F&& condition) {
    static_assert(detail::SafeInsideAwait<F>, "a temporary condition with captures that need destruction is "
                                              "destroyed twice inside co_await by g++ 12: bind it to a named variable first");
    std::function<bool()> c(std::forward<F>(condition));
    return {WaitKind::Condition, 0, [c = std::move(c)] { return !c(); }};
}

// The scheduler, driven by engine::World.
class Sequencer {
public:
    static SequenceHandle Start(Component* host, Sequence seq);
    static void StopAllOn(std::uint64_t componentId);
    static void StopAllOnObject(std::uint64_t objectId);
    static void Stop(const std::shared_ptr<SequenceState>& s);

    // Frame phases
    static void RunFramePhase();   // after Update: frames, seconds, conditions
    static void RunFixedPhase();   // after a physics step
    static void RunEndOfFrame();
    static size_t RunningCount();
    static void Clear();

    static void Resume(const std::shared_ptr<SequenceState>& s);
    static bool Due(const SequenceState& s, WaitKind phase);

private:
    static void Finish(const std::shared_ptr<SequenceState>& s);
    static void Link(SequenceState* s, GameObject* host);
    static void Unlink(SequenceState* s);
    // Stops the sequences on the host object that `pick` selects, including any started meanwhile.
    template <class Pick>
    static void StopOnObject(std::uint64_t objectId, Pick pick);
};

}  // namespace engine
