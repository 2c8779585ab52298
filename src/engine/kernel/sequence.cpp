#include "engine/kernel/sequence.h"

#include <algorithm>

#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine/kernel/time.h"

namespace engine {
namespace {
std::vector<std::shared_ptr<SequenceState>>& All() {
    static std::vector<std::shared_ptr<SequenceState>> all;
    return all;
}
bool& NeedCompact() {
    static bool b = false;
    return b;
}
}  // namespace

Sequence Sequence::promise_type::get_return_object() {
    state = std::make_shared<SequenceState>();
    auto h = Handle::from_promise(*this);
    state->handle = h;
    return Sequence(h);
}

void Sequence::promise_type::unhandled_exception() {
    Log::Error("Exception in a step sequence; the sequence is stopped");
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();  // never started
}

// The awaited sequence is started at the co_await, on the parent's host.
bool Sequence::Awaiter::await_ready() { return false; }

bool Sequence::Awaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& ps = parent.promise().state;
    Component* host = static_cast<Component*>(ObjectLookup(ps->hostComponent));
    SequenceHandle h = Sequencer::Start(host, std::move(*seq));
    child = h.state();
    if (!child || child->done) return false;  // ended inside its first step: go straight on
    ps->wait = WaitKind::Sequence;
    ps->awaited = child;
    child->waiters.push_back(ps);
    return true;
}

void SequenceHandle::Stop() {
    if (state_) Sequencer::Stop(state_);
}

void SequenceHandle::Awaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    auto& s = h.promise().state;
    s->wait = WaitKind::Sequence;
    s->awaited = target;
    target->waiters.push_back(s);
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    auto& s = *h.promise().state;
    s.wait = kind;
    s.frame = Time::frameCount;
    switch (kind) {
        case WaitKind::Frames: s.frame = Time::frameCount + static_cast<int>(value); break;
        case WaitKind::Seconds: s.until = Time::time + value; break;
        case WaitKind::Realtime: s.until = Time::realtimeSinceStartup + value; break;
        case WaitKind::Condition: s.condition = std::move(condition); break;
        default: break;
    }
}

detail::WaitAwaiter WaitFrames(int frames) {
    return {WaitKind::Frames, static_cast<double>(std::max(1, frames))};
}

SequenceHandle Sequencer::Start(Component* host, Sequence seq) {
    if (!seq.valid()) return {};
    auto h = seq.Release();
    auto state = h.promise().state;
    if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (host && host->gameObject() ? host->gameObject()->name() : std::string("?")) +
                   "' is inactive!");
        h.destroy();
        state->done = true;
        state->handle = nullptr;
        return {};
    }
    state->hostComponent = host->GetInstanceID();
    state->hostObject = host->gameObject()->GetInstanceID();
    All().push_back(state);
    Resume(state);
    return SequenceHandle(state);
}

void Sequencer::Resume(const std::shared_ptr<SequenceState>& s) {
    if (s->done || s->running) return;
    s->wait = WaitKind::None;
    s->condition = nullptr;
    s->awaited.reset();
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->stopRequested || s->handle.done()) Finish(s);
}

void Sequencer::Finish(const std::shared_ptr<SequenceState>& s) {
    if (s->done) return;
    s->done = true;
    if (s->awaited) {
        auto& w = s->awaited->waiters;
        w.erase(std::remove(w.begin(), w.end(), s), w.end());
        s->awaited.reset();
    }
    if (s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
    NeedCompact() = true;
    // Those waiting for this one go on now, in the same phase.
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    for (auto& w : waiters)
        if (!w->done && w->wait == WaitKind::Sequence) Resume(w);
}

void Sequencer::Stop(const std::shared_ptr<SequenceState>& s) {
    if (!s || s->done) return;
    if (s->running) {
        s->stopRequested = true;  // ends when it next suspends
        return;
    }
    Finish(s);
}

void Sequencer::StopAllOn(std::uint64_t componentId) {
    auto copy = All();
    for (auto& s : copy)
        if (!s->done && s->hostComponent == componentId) Stop(s);
}

void Sequencer::StopAllOnObject(std::uint64_t objectId) {
    auto copy = All();
    for (auto& s : copy)
        if (!s->done && s->hostObject == objectId) Stop(s);
}

// Frame steps are floats; a wait of 0.5 s over 25 steps of 0.02 s must end on the 25th.
constexpr double kTimeSlack = 1e-5;

bool Sequencer::Due(const SequenceState& s, WaitKind phase) {
    switch (s.wait) {
        case WaitKind::NextFrame: return phase == WaitKind::NextFrame && Time::frameCount > s.frame;
        case WaitKind::Frames: return phase == WaitKind::NextFrame && Time::frameCount >= s.frame;
        case WaitKind::Seconds: return phase == WaitKind::NextFrame && Time::frameCount > s.frame && Time::time + kTimeSlack >= s.until;
        case WaitKind::Realtime:
            return phase == WaitKind::NextFrame && Time::frameCount > s.frame && Time::realtimeSinceStartup + kTimeSlack >= s.until;
        case WaitKind::Condition: return phase == WaitKind::NextFrame && Time::frameCount > s.frame && s.condition();
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
        case WaitKind::FixedStep: return phase == WaitKind::FixedStep;
        default: return false;
    }
}

static void RunPhase(WaitKind phase) {
    auto& all = All();
    // Only sequences present at the start of the phase take part; those started during it wait.
    const size_t n = all.size();
    for (size_t i = 0; i < n && i < all.size(); ++i) {
        auto s = all[i];
        if (s->done || s->running) continue;
        if (!ObjectIsAlive(s->hostObject)) { Sequencer::Stop(s); continue; }
        Object* host = ObjectLookup(s->hostObject);
        if (host->IsDestroyPending()) continue;
        if (!Sequencer::Due(*s, phase)) continue;
        Sequencer::Resume(s);
    }
    if (NeedCompact()) {
        NeedCompact() = false;
        all.erase(std::remove_if(all.begin(), all.end(), [](auto& s) { return s->done; }), all.end());
    }
}

void Sequencer::RunFramePhase() { RunPhase(WaitKind::NextFrame); }
void Sequencer::RunFixedPhase() { RunPhase(WaitKind::FixedStep); }
void Sequencer::RunEndOfFrame() { RunPhase(WaitKind::EndOfFrame); }

size_t Sequencer::RunningCount() {
    size_t n = 0;
    for (auto& s : All()) n += s->done ? 0 : 1;
    return n;
}

void Sequencer::Clear() {
    auto copy = All();
    for (auto& s : copy) {
        s->stopRequested = true;
        if (!s->running) Finish(s);
    }
    All().clear();
}

}  // namespace engine
