#include "engine/kernel/world.h"

#include <algorithm>

#include "engine/kernel/log.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"
#include "engine/kernel/sequence.h"
#include "engine/kernel/time.h"

namespace engine {

int World::activeSceneIndex = 0;

namespace {
struct Slot {
    Object* ptr = nullptr;
    std::uint32_t gen = 1;
    bool owned = false;  // a game object the world frees
};
// The id table, read on every Ref look-up: constant-initialised at namespace scope, so reading it
// takes no guard of a function-local static, and it outlives every object freed at exit.
struct IdTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t owned = 0;  // slots holding a game object the world owns
};
constinit IdTable ids;
void FreeAllOwned();
struct State {
    ~State() { FreeAllOwned(); }  // at exit, what is left goes as before the id table does
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Object>> destroying;  // the batch ProcessDestroys works on; keeps its capacity
    struct Delayed { Ref<Object> obj; double at; };
    std::vector<Delayed> delayed;
    std::vector<System*> systems;
    int batchDepth = 0;
    std::vector<Ref<Component>> batchPending;
    double fixedAccumulator = 0;
};
State& St() {
    static State s;
    return s;
}
}  // namespace

// ---------------------------------------------------------------- ids
std::uint64_t World::AllocateId(Object* o) {
    auto& s = ids;
    std::uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        s.slots.push_back({});
    }
    s.slots[index].ptr = o;
    return (static_cast<std::uint64_t>(s.slots[index].gen) << 32) | index;
}

void World::ReleaseId(std::uint64_t id) {
    auto& s = ids;
    std::uint32_t index = static_cast<std::uint32_t>(id & 0xffffffffu);
    if (index >= s.slots.size()) return;
    Slot& slot = s.slots[index];
    if (slot.gen != static_cast<std::uint32_t>(id >> 32)) return;
    slot.ptr = nullptr;
    ++slot.gen;  // the old id never comes back
    s.freeSlots.push_back(index);
}

Object* World::Lookup(std::uint64_t id) {
    auto& s = ids;
    std::uint32_t index = static_cast<std::uint32_t>(id & 0xffffffffu);
    if (index >= s.slots.size()) return nullptr;
    const Slot& slot = s.slots[index];
    return slot.gen == static_cast<std::uint32_t>(id >> 32) ? slot.ptr : nullptr;
}

std::uint64_t ObjectIdOf(const Object* o) { return o ? o->GetInstanceID() : 0; }
bool ObjectIsAlive(std::uint64_t id) { return World::Lookup(id) != nullptr; }
Object* ObjectLookup(std::uint64_t id) { return World::Lookup(id); }

size_t World::ObjectCount() { return ids.owned; }

namespace {
// Game objects are owned through their slot in the id table: creating or freeing one touches no
// other table.
void Own(GameObject* g) {
    ids.slots[static_cast<std::uint32_t>(g->GetInstanceID() & 0xffffffffu)].owned = true;
    ++ids.owned;
}
void FreeOwned(GameObject* g) {
    Slot& slot = ids.slots[static_cast<std::uint32_t>(g->GetInstanceID() & 0xffffffffu)];
    if (!slot.owned) return;
    slot.owned = false;
    --ids.owned;
    delete g;
}
void FreeAllOwned() {
    for (std::size_t i = 0; i < ids.slots.size(); ++i)
        if (ids.slots[i].owned) FreeOwned(static_cast<GameObject*>(ids.slots[i].ptr));
}
}  // namespace

// ---------------------------------------------------------------- systems
void World::AddSystem(System* sys) {
    auto& v = St().systems;
    if (std::find(v.begin(), v.end(), sys) == v.end()) v.push_back(sys);
}
void World::RemoveSystem(System* sys) {
    auto& v = St().systems;
    v.erase(std::remove(v.begin(), v.end(), sys), v.end());
}

// ---------------------------------------------------------------- creation
void World::OnObjectCreated(GameObject* g, Transform* parent) {
    St();  // made before the first object, so it frees what is left at exit
    Own(g);
    g->scene_ = activeSceneIndex;
    SetRoot(g, true);
    if (parent) g->transform().SetParent(parent, false);
}

// Each root knows its place in the list, so leaving it is one store; the holes close in Roots().
void World::SetRoot(GameObject* g, bool isRoot) {
    const bool listed = g->rootIndex_ != GameObject::kNotRoot;
    if (isRoot && !listed) {
        g->rootIndex_ = roots_.size();
        roots_.push_back(g);
    } else if (!isRoot && listed) {
        roots_[g->rootIndex_] = nullptr;
        g->rootIndex_ = GameObject::kNotRoot;
        rootHoles_ = true;
    }
}

const std::vector<GameObject*>& World::Roots() {
    if (rootHoles_) {
        rootHoles_ = false;
        size_t w = 0;
        for (GameObject* g : roots_) {
            if (!g) continue;
            g->rootIndex_ = w;
            roots_[w++] = g;
        }
        roots_.resize(w);
    }
    return roots_;
}

// ---------------------------------------------------------------- running code
World::BusyScope::BusyScope(GameObject* g) : id_(g ? g->GetInstanceID() : 0) {
    if (g) ++g->busy_;
}

World::BusyScope::~BusyScope() {
    // Looked up again: a full reset may have freed the object meanwhile.
    if (auto* g = static_cast<GameObject*>(Lookup(id_))) --g->busy_;
}

namespace {
// A copy of an object's components or children, taken before hooks run, so hooks may add to the
// lists while they are walked. The copies of nested hooks sit on one stack per element type, so
// tearing down many objects allocates nothing per object.
template <class T>
class Snapshot {
public:
    template <class Range, class Get>
    Snapshot(const Range& items, Get get) : begin_(Stack().size()) {
        for (auto& item : items) Stack().emplace_back(get(item));
        end_ = Stack().size();
    }
    ~Snapshot() { Stack().resize(begin_); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    size_t size() const { return end_ - begin_; }
    // Read afresh each time: nested snapshots may move the stack.
    T* operator[](size_t i) const { return Stack()[begin_ + i].get(); }

private:
    static std::vector<Ref<T>>& Stack() {
        static std::vector<Ref<T>> stack;
        return stack;
    }
    size_t begin_, end_;
};

Snapshot<Component> ComponentsOf(const GameObject* g) {
    return Snapshot<Component>(g->components(), [](const std::unique_ptr<Component>& c) { return c.get(); });
}

Snapshot<GameObject> ChildrenOf(const GameObject* g) {
    return Snapshot<GameObject>(g->transform().children(), [](Transform* t) { return t->gameObject(); });
}

std::string NameOf(Object* o) {
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject() ? c->gameObject()->name() : std::string();
    return o->name();
}
}  // namespace

// Whether code of `g` or of an object below it runs now (a hook, a sequence step, its destruction).
bool World::SubtreeBusy(const GameObject* g) {
    if (g->busy_ > 0 || g->IsBeingDestroyed()) return true;
    for (Transform* t : g->transform().children())
        if (SubtreeBusy(t->gameObject())) return true;
    return false;
}

bool World::IsLeaving(const GameObject* g) {
    if (g->IsDestroyPending()) return true;
    for (const Transform* t = &g->transform(); t; t = t->parent())
        if (t->gameObject()->IsBeingDestroyed()) return true;
    return false;
}

const char* World::ImmediateRefusal(Object* o) {
    if (FrameInProgress()) return "while a frame is in progress";
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->IsBeingDestroyed()) return "while its destruction is running";
        g = c->gameObject();
        if (g->busy_ > 0) return "from a hook or sequence of its object";
    }
    if (!g) return nullptr;
    for (const Transform* t = &g->transform(); t; t = t->parent())
        if (t->gameObject()->IsBeingDestroyed()) return "while its destruction is running";
    if (SubtreeBusy(g)) return "from a hook or sequence of an object it frees";
    return nullptr;
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    if (const char* why = ImmediateRefusal(o)) {
        Log::Error("DestroyImmediate of '" + NameOf(o) + "' asked for " + why +
                   "; it is destroyed at the end of the frame instead");
        ScheduleDestroy(o, 0);
        return;
    }
    DestroyNow(o);
}

const char* World::SceneUnloadRefusal() {
    if (FrameInProgress()) return "while a frame is in progress";
    for (GameObject* g : Roots())
        if (g->scene_ != GameObject::kDontDestroyScene && SubtreeBusy(g))
            return "from a hook or sequence of an object it frees";
    return nullptr;
}

void World::OnComponentAttached(Component* c) {
    c->index_ = behaviours_.size();
    behaviours_.push_back(c);
    if (c->gameObject()->IsBeingDestroyed()) {
        // Added by a destruction hook: it goes with its object and runs no hook of its own.
        c->destroyPending_ = true;
        return;
    }
    auto& s = St();
    if (s.batchDepth > 0) {
        s.batchPending.emplace_back(c);
        return;
    }
    if (c->gameObject()->activeInHierarchy()) Awaken(c);
}

void World::BeginBatch() { ++St().batchDepth; }

void World::EndBatch() {
    auto& s = St();
    if (--s.batchDepth > 0) return;
    auto pending = std::move(s.batchPending);
    s.batchPending.clear();
    for (auto& r : pending) {
        Component* c = r.get();
        if (c && !c->IsDestroyPending() && c->gameObject()->activeInHierarchy()) Awaken(c);
    }
}

void World::Awaken(Component* c) {
    if (c->awakened_) return;
    GameObject* g = c->gameObject();
    BusyScope busy(g);
    c->awakened_ = true;
    g->awakened_ = true;
    c->Awake();
    if (c->IsDestroyPending()) return;
    if (c->enabled_ && g->activeInHierarchy() && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        c->OnEnable();
        if (!c->started_) St().startQueue.emplace_back(c);
    }
}

void World::ActivationChanged(GameObject* g, bool nowActive) {
    if (nowActive) {
        if (St().batchDepth > 0) return;  // EndBatch runs the creation steps
        // Copy: hooks may add components.
        BusyScope busy(g);
        const auto comps = ComponentsOf(g);
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (!c || c->IsDestroyPending() || !g->activeInHierarchy()) continue;
            if (!c->awakened_) {
                Awaken(c);
            } else if (c->enabled_ && !c->onEnableCalled_) {
                c->onEnableCalled_ = true;
                c->OnEnable();
                if (!c->started_) St().startQueue.emplace_back(c);
            }
        }
    } else {
        Sequencer::StopAllOnObject(g->GetInstanceID());
        BusyScope busy(g);
        const auto comps = ComponentsOf(g);
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (c && c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
}

void World::ComponentEnabledChanged(Component* c, bool nowEnabled) {
    if (!c->awakened_ || !c->gameObject()->activeInHierarchy()) return;
    BusyScope busy(c->gameObject());
    if (nowEnabled && !c->onEnableCalled_) {
        c->onEnableCalled_ = true;
        c->OnEnable();
        if (!c->started_) St().startQueue.emplace_back(c);
    } else if (!nowEnabled && c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
}

// ---------------------------------------------------------------- destruction
void World::MarkPending(Object* o) {
    // A Ref stays live until the end of the frame, but no further hooks run.
    o->destroyPending_ = true;
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        for (auto& c : g->components()) c->destroyPending_ = true;
        for (Transform* t : g->transform().children()) MarkPending(t->gameObject());
    }
}

void World::ScheduleDestroy(Object* o, float delay) {
    if (!o) return;
    auto& s = St();
    if (delay > 0) {
        s.delayed.push_back({Ref<Object>(o), Time::time + delay});
        return;
    }
    if (o->IsDestroyPending() || o->IsBeingDestroyed()) return;
    MarkPending(o);
    s.destroyQueue.emplace_back(o);
}

// Over copies of the component and child lists: hooks may add components and children, and nothing
// they ask for frees any of them meanwhile (see DestroyImmediate).
void World::DisableAndDestroyHooks(GameObject* g) {
    g->destroying_ = true;
    Sequencer::StopAllOnObject(g->GetInstanceID());
    {
        const auto comps = ComponentsOf(g);
        for (auto& c : g->components_) c->destroying_ = true;
        BusyScope busy(g);
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (c && c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
        for (size_t i = 0; i < comps.size(); ++i)
            if (Component* c = comps[i]; c && c->awakened_) c->OnDestroy();
    }
    Sequencer::StopAllOnObject(g->GetInstanceID());  // any the hooks started
    const auto children = ChildrenOf(g);
    for (size_t i = 0; i < children.size(); ++i)
        if (GameObject* child = children[i]; child && !child->IsBeingDestroyed()) DisableAndDestroyHooks(child);
}

void World::FreeObject(GameObject* g) {
    auto children = g->transform().children();
    for (Transform* t : children) FreeObject(t->gameObject());
    for (auto& c : g->components_) {
        if (c->index_ < behaviours_.size() && behaviours_[c->index_] == c.get()) behaviours_[c->index_] = nullptr;
    }
    needCompact_ = true;
    FreeOwned(g);
}

void World::DestroyNow(Object* o) {
    if (!o) return;
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        if (g->IsBeingDestroyed()) return;
        DisableAndDestroyHooks(g);
        if (!Lookup(g->GetInstanceID())) return;  // a hook destroyed it already
        Transform& t = g->transform();
        if (t.parent()) {
            t.LeaveParentList();
            t.parent_ = nullptr;
        } else {
            SetRoot(g, false);
        }
        FreeObject(g);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject* g = c->gameObject();
        if (c->IsBeingDestroyed()) return;
        c->destroying_ = true;
        Sequencer::StopAllOn(c->GetInstanceID());
        {
            BusyScope busy(g);
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
            if (c->awakened_) c->OnDestroy();
        }
        if (!Lookup(c->GetInstanceID())) return;
        if (c->index_ < behaviours_.size() && behaviours_[c->index_] == c) behaviours_[c->index_] = nullptr;
        needCompact_ = true;
        auto& comps = g->components_;
        for (std::size_t i = 0; i < comps.size(); ++i) {
            if (comps[i].get() != c) continue;
            g->componentTypes_.erase(i);
            comps.erase(comps.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        return;
    }
    // Other objects (assets) are owned elsewhere.
}

void World::ProcessDestroys() {
    auto& s = St();
    if (!s.delayed.empty()) {
        std::vector<State::Delayed> keep;
        for (auto& d : s.delayed) {
            if (!d.obj) continue;
            if (Time::time >= d.at) ScheduleDestroy(d.obj.get(), 0);
            else keep.push_back(d);
        }
        s.delayed = std::move(keep);
    }
    // Hooks may queue more; those go in the next round. Both lists keep their buffers between frames.
    while (!s.destroyQueue.empty()) {
        s.destroying.swap(s.destroyQueue);
        for (auto& r : s.destroying)
            if (Object* o = r.get()) DestroyNow(o);
        s.destroying.clear();
    }
}

void World::Compact() {
    if (!needCompact_) return;
    needCompact_ = false;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (Component* c = behaviours_[r]) {
            c->index_ = w;
            behaviours_[w++] = c;
        }
    }
    behaviours_.resize(w);
}

void World::PreloadAll() {
    // By index: a preload that creates components appends to the list.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Component* c = behaviours_[i]; c && !c->IsDestroyPending()) c->Preload();
}

// A destroy hook may hand an object to the root (a carrier letting go of its passenger) after the
// list of roots was taken; such an object would outlive its scene, so passes repeat until one frees
// nothing.
void World::DestroyRoots(bool keepSurvivors) {
    for (bool freed = true; freed;) {
        freed = false;
        auto roots = Roots();
        for (GameObject* g : roots) {
            const auto id = g->GetInstanceID();
            if (!Lookup(id)) continue;
            if (keepSurvivors && g->scene_ == GameObject::kDontDestroyScene) continue;
            DestroyNow(g);
            if (!Lookup(id)) freed = true;
        }
    }
}

void World::UnloadSceneObjects() {
    DestroyRoots(true);
    // The next scene starts as it would at launch: its first physics step comes a whole step in.
    St().fixedAccumulator = 0;
}

// ---------------------------------------------------------------- frame
void World::RunStarts() {
    auto& s = St();
    while (!s.startQueue.empty()) {
        auto q = std::move(s.startQueue);
        s.startQueue.clear();
        for (auto& r : q) {
            Component* c = r.get();
            if (!c || c->started_ || !c->onEnableCalled_ || c->IsDestroyPending()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::Frame(float unscaledDt, float realDt) {
    auto& s = St();
    struct InFrame {
        InFrame() { ++frameDepth_; }
        ~InFrame() { --frameDepth_; }
    } inFrame;
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDt;
    Time::unscaledTime += unscaledDt;
    Time::realtimeSinceStartup += realDt;
    float dt = std::min(unscaledDt, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = Time::frameDeltaTime = dt;
    Time::time += dt;

    SceneManager::ProcessPending();
    RunStarts();

    s.fixedAccumulator += dt;
    while (s.fixedAccumulator >= Time::fixedDeltaTime - 1e-7 && Time::fixedDeltaTime > 0) {
        s.fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = behaviours_[i];
            if (!c || c->noFixedUpdate_ || !c->started_ || !c->onEnableCalled_ || c->IsDestroyPending()) continue;
            c->FixedUpdate();
        }
        auto systems = s.systems;
        for (System* sys : systems) sys->FixedStep(Time::fixedDeltaTime);
        for (System* sys : systems) sys->AfterFixedStep();
        Sequencer::RunFixedPhase();
        Time::inFixedStep = false;
        Time::deltaTime = dt;
        RunStarts();
    }

    {
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = behaviours_[i];
            if (!c || c->noUpdate_ || !c->started_ || !c->onEnableCalled_ || c->IsDestroyPending()) continue;
            c->Update();
        }
    }
    Sequencer::RunFramePhase();
    {
        auto systems = s.systems;
        for (System* sys : systems) sys->Frame();
    }
    {
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = behaviours_[i];
            if (!c || c->noLateUpdate_ || !c->started_ || !c->onEnableCalled_ || c->IsDestroyPending()) continue;
            c->LateUpdate();
        }
    }
    {
        auto systems = s.systems;
        for (System* sys : systems) sys->LateFrame();
        if (drawBegin) drawBegin();
        for (System* sys : systems) sys->Render();
        if (drawEnd) drawEnd();
    }
    Sequencer::RunEndOfFrame();
    {
        auto systems = s.systems;
        for (System* sys : systems) sys->EndFrame();
    }
    ProcessDestroys();
    Compact();
}

void World::Reset() {
    auto& s = St();
    Sequencer::Clear();
    DestroyRoots(false);
    roots_.clear();
    rootHoles_ = false;
    FreeAllOwned();
    behaviours_.clear();
    needCompact_ = false;
    s.startQueue.clear();
    s.destroyQueue.clear();
    s.delayed.clear();
    s.batchDepth = 0;
    s.batchPending.clear();
    s.fixedAccumulator = 0;
    for (System* sys : std::vector<System*>(s.systems)) sys->Reset();
    Sequencer::Clear();
    Time::Reset();
    activeSceneIndex = 0;
    SceneManager::Reset();
    RunState::ResetAll();
}

// ---------------------------------------------------------------- application notices
template <class F>
static void ForEachActive(const std::vector<Component*>& list, F f) {
    std::vector<Ref<Component>> copy;
    copy.reserve(list.size());
    for (Component* c : list)
        if (c) copy.emplace_back(c);
    for (auto& r : copy)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) {
            World::BusyScope busy(c->gameObject());
            f(c);
        }
}
void World::SendApplicationPause(bool paused) {
    ForEachActive(behaviours_, [&](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
    ForEachActive(behaviours_, [&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
    ForEachActive(behaviours_, [&](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace engine
