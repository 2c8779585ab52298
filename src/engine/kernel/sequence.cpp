#include "engine/kernel/sequence.h"

#include <algorithm>

#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine/kernel/time.h"
#include "engine/kernel/world.h"

namespace engine {
namespace {
// Every started sequence in start order (the phases run them in it), finished ones until the
// next compaction. Each host object also lists its own unfinished ones (Link), so that stopping an
// object's sequences costs what it hosts, not what the world runs.
std::vector<std::shared_ptr<SequenceState>>& All() {
    static std::vector<std::shared_ptr<SequenceState>> all;
    return all;
}

enum class Host { Gone, Leaving, Live };
// Gone: the host component or object was freed. Leaving: either waits for destruction or is being
// destroyed; the sequence stays suspended until the destruction stops it.
Host HostOf(const SequenceState& s) {
    auto* g = static_cast<GameObject*>(ObjectLookup(s.hostObject));
    Object* c = ObjectLookup(s.hostComponent);
    if (!g || !c) return Host::Gone;
    if (c->IsDestroyPending() || c->IsBeingDestroyed() || World::IsLeaving(g)) return Host::Leaving;
    return Host::Live;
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
    Link(state.get(), host->gameObject());
    Resume(state);
    return SequenceHandle(state);
}

void Sequencer::Resume(const std::shared_ptr<SequenceState>& s) {
    if (s->done || s->running) return;
    s->wait = WaitKind::None;
    s->condition = nullptr;
    s->awaited.reset();
    s->running = true;
    {
        // The host cannot be freed under the running step.
        World::BusyScope busy(static_cast<GameObject*>(ObjectLookup(s->hostObject)));
        s->handle.resume();
    }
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
    Unlink(s.get());
    // Those waiting for this one go on now, in the same phase, as far as their hosts are staying.
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    for (auto& w : waiters) {
        if (w->done || w->wait != WaitKind::Sequence) continue;
        switch (HostOf(*w)) {
            case Host::Gone: Stop(w); break;
            case Host::Leaving: break;
            case Host::Live: Resume(w); break;
        }
    }
}

void Sequencer::Stop(const std::shared_ptr<SequenceState>& s) {
    if (!s || s->done) return;
    if (s->running) {
        s->stopRequested = true;  // ends when it next suspends
        return;
    }
    Finish(s);
}

void Sequencer::Link(SequenceState* s, GameObject* host) {
    s->prevOnHost = host->lastSequence_;
    s->nextOnHost = nullptr;
    if (host->lastSequence_) host->lastSequence_->nextOnHost = s;
    else host->firstSequence_ = s;
    host->lastSequence_ = s;
    s->onHost = true;
}

void Sequencer::Unlink(SequenceState* s) {
    if (!s->onHost) return;
    // The host may be gone already (a full reset); its neighbours are mended all the same.
    auto* host = static_cast<GameObject*>(ObjectLookup(s->hostObject));
    if (s->prevOnHost) s->prevOnHost->nextOnHost = s->nextOnHost;
    else if (host) host->firstSequence_ = s->nextOnHost;
    if (s->nextOnHost) s->nextOnHost->prevOnHost = s->prevOnHost;
    else if (host) host->lastSequence_ = s->prevOnHost;
    s->prevOnHost = s->nextOnHost = nullptr;
    s->onHost = false;
}

// Stopping one may end, resume or start others on the same host, so the walk starts over from the
// front after each stop. A running sequence stays listed (it ends when it next suspends) and is
// passed over; the rest leave the list as they stop.
template <class Pick>
void Sequencer::StopOnObject(std::uint64_t objectId, Pick pick) {
    auto* host = static_cast<GameObject*>(ObjectLookup(objectId));
    if (!host) return;
    for (;;) {
        SequenceState* s = host->firstSequence_;
        while (s && (s->stopRequested || !pick(*s))) s = s->nextOnHost;
        if (!s) return;
        const auto keep = s->handle.promise().state;  // the promise goes with the stop
        Stop(keep);
        if (!ObjectLookup(objectId)) return;
    }
}

void Sequencer::StopAllOn(std::uint64_t componentId) {
    auto* c = dynamic_cast<Component*>(ObjectLookup(componentId));
    if (!c || !c->gameObject()) return;  // a freed component hosts nothing
    StopOnObject(c->gameObject()->GetInstanceID(), [componentId](const SequenceState& s) { return s.hostComponent == componentId; });
}

void Sequencer::StopAllOnObject(std::uint64_t objectId) {
    StopOnObject(objectId, [](const SequenceState&) { return true; });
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
        const SequenceState& s = *all[i];
        if (s.done || s.running) continue;
        const Host host = HostOf(s);
        if (host == Host::Leaving) continue;
        if (host == Host::Live && !Sequencer::Due(s, phase)) continue;
        auto keep = all[i];  // the list may grow while it runs
        if (host == Host::Gone) Sequencer::Stop(keep);
        else Sequencer::Resume(keep);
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
    for (auto& s : copy) Unlink(s.get());
    All().clear();
}

}  // namespace engine
