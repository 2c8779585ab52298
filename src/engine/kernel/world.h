#pragma once
// The frame driver and the owner of every live object.
//
// One frame, in order:
//   1. clocks advance; a scene whose background load may activate is switched in
//   2. Start for components enabled since the last pass
//   3. physics steps, as many as the scaled time owes (none at time scale 0), each:
//        FixedUpdate hooks -> systems' FixedStep (physics, fluid) -> systems' AfterFixedStep
//        (contact callbacks) -> sequences waiting for the physics step
//   4. Start for components enabled during the steps
//   5. Update hooks -> sequences (next frame, frames, seconds, real time, conditions)
//   6. systems' Frame (animation) -> LateUpdate hooks -> systems' LateFrame
//   7. drawing: systems' Render, then the renderer's frame (sorted into draw order; a window shows
//      it at once, a headless run rasterises it only when something reads the pixels)
//   8. sequences waiting for the end of the frame -> systems' EndFrame
//   9. deferred destruction; delayed destroys that fell due
// Within each pass components run in creation order. A sequence resumes only while its host
// component and object are neither destroyed nor waiting for destruction, in its own phase and
// when the sequence it waits for ends alike.
//
// Destruction runs OnDisable, then OnDestroy, over the components the object had when it began,
// then the same for each child in turn; a component added meanwhile gets no hooks and goes with the
// object.
// Immediate destruction and scene loads (DestroyImmediate, LoadSceneImmediate) asked for during a
// frame, or from a hook or sequence step of an object they would free, log an error and take the
// deferred form instead (end of the frame; start of the next frame), so no running code loses its
// object under it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernel/object.h"

namespace engine {

// A subsystem driven by the frame loop (physics, fluid, animation, audio, widgets).
class System {
public:
    virtual ~System() = default;
    virtual void FixedStep(float dt) {}
    virtual void AfterFixedStep() {}
    virtual void Frame() {}
    virtual void LateFrame() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Drop all run state (tests, full reset).
    virtual void Reset() {}
};

class World {
public:
    // --- frame driver ---
    // Runs one frame. `unscaledDt` is the frame step before time scale; `realDt` the real time that
    // passed (the headless runner passes the same fixed step for both).
    static void Frame(float unscaledDt, float realDt);
    static void Frame(float dt) { Frame(dt, dt); }
    // Step 7: drawBegin, then every system's Render, then drawEnd (set by the application).
    static inline std::function<void()> drawBegin;
    static inline std::function<void()> drawEnd;

    // Destroys every object and clears all run-wide state: time, sequences, systems, scene.
    static void Reset();

    static void AddSystem(System* s);
    static void RemoveSystem(System* s);

    // --- look-up among loaded objects (active and enabled only, creation order) ---
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (Component* c : Behaviours())
            if (c && (includeInactive || c->isActiveAndEnabled()) && !c->IsDestroyPending())
                if (T* t = ComponentAs<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Component* c : Behaviours())
            if (c && (includeInactive || c->isActiveAndEnabled()) && !c->IsDestroyPending())
                if (T* t = ComponentAs<T>(c)) out.push_back(t);
        return out;
    }
    // Root objects in the order they became roots.
    static const std::vector<GameObject*>& Roots();
    static size_t ObjectCount();
    // True from the start to the end of World::Frame.
    static bool FrameInProgress() { return frameDepth_ > 0; }

    // --- application notices ---
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    // Runs Component::Preload on every component in the world, active or inactive.
    static void PreloadAll();
    // Destroys every root object that does not survive scene loads (their OnDisable and OnDestroy run).
    static void UnloadSceneObjects();

    // Objects created while a batch is open wait for EndBatch to run their creation steps, so that
    // a data file's fields and references are all set first.
    static void BeginBatch();
    static void EndBatch();

    // --- internals used by objects ---
    static std::uint64_t AllocateId(Object* o);
    static void ReleaseId(std::uint64_t id);
    static Object* Lookup(std::uint64_t id);
    static void OnObjectCreated(GameObject* g, Transform* parent);
    static void OnComponentAttached(Component* c);
    static void ScheduleDestroy(Object* o, float delay);
    // Object::DestroyImmediate: DestroyNow, or ScheduleDestroy (logged) when freeing now is unsafe.
    static void DestroyImmediate(Object* o);
    // Why the scene's objects cannot be freed now (see the top of this file); null when they can.
    static const char* SceneUnloadRefusal();
    // Destroys at once: hooks, then frees. Only where no hook or sequence of `o` can be running.
    static void DestroyNow(Object* o);
    // True when `g` waits for destruction or it or a parent is being destroyed: it runs nothing more.
    static bool IsLeaving(const GameObject* g);
    // Marks an object as running a hook or a sequence step for the scope's life, so that immediate
    // destruction leaves it alone.
    class BusyScope {
    public:
        explicit BusyScope(GameObject* g);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        std::uint64_t id_;
    };
    static void SetRoot(GameObject* g, bool isRoot);
    static void ActivationChanged(GameObject* g, bool nowActive);
    static void ComponentEnabledChanged(Component* c, bool nowEnabled);
    static int activeSceneIndex;

private:
    static const std::vector<Component*>& Behaviours() { return behaviours_; }
    static void RunStarts();
    static void MarkPending(Object* o);
    static void Awaken(Component* c);
    static void ProcessDestroys();
    static void FreeObject(GameObject* g);
    static void Compact();
    static void DisableAndDestroyHooks(GameObject* g);
    static void DestroyRoots(bool keepSurvivors);
    static const char* ImmediateRefusal(Object* o);
    static bool SubtreeBusy(const GameObject* g);

    static inline std::vector<GameObject*> roots_;  // holes (null) left by removals until Roots()
    static inline bool rootHoles_ = false;
    static inline int frameDepth_ = 0;
    static inline std::vector<Component*> behaviours_;
    static inline bool needCompact_ = false;
};

inline GameObject* FindByName(std::string_view name) { return GameObject::Find(name); }

}  // namespace engine
