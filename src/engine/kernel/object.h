#pragma once
// Engine objects: game objects with a transform hierarchy, and the components attached to them.
//
// Lifecycle of a component, in order: Awake (at once inside AddComponent or Instantiate, or when its
// object first becomes active), OnEnable, Start (before its first frame or physics step), then each
// frame FixedUpdate (per physics step), Update and LateUpdate, and at the end OnDisable and OnDestroy.
// OnDisable also runs when the object or a parent is deactivated and when its scene unloads.
// Destroy() is deferred to the end of the frame; until then the object still reads as live. After that
// every Ref to it reads as none, and its id is never handed out again. DestroyImmediate() frees at
// once, except while a frame is in progress or while the object (or one below it) runs a hook, a
// sequence step or its own destruction: then it logs an error and falls back to Destroy().
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/kernel/object_id.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class Archive;
struct Collision2D;
class Collider2D;
class SequenceHandle;
class Sequence;
struct SequenceState;

template <class T>
T* ComponentAs(Component* c);

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return id_; }
    const std::string& name() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }
    bool IsDestroyPending() const { return destroyPending_; }
    // Its OnDisable and OnDestroy hooks are running; it is freed once they end.
    bool IsBeingDestroyed() const { return destroying_; }

    // Schedules destruction at the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once, outside a frame, for tools, tests and set-up code (see the top of this file
    // for when it falls back to Destroy).
    static void DestroyImmediate(Object* obj);

protected:
    std::string name_;

private:
    friend class World;
    std::uint64_t id_;

protected:
    // Last, so that a derived class's first fields (its own flags) sit beside them.
    bool destroyPending_ = false;
    bool destroying_ = false;
};

// A weak reference: reads as none once the object is destroyed. Comparable and hashable by id.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? ObjectIdOf(p) : 0) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : id_(o.id()) {}

    T* get() const {
        if (id_ == 0) return nullptr;
        return static_cast<T*>(ObjectLookup(id_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    std::uint64_t id() const { return id_; }
    void reset() { id_ = 0; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    std::uint64_t id_ = 0;
};

// Layers 0..31 by number and name.
class Layers {
public:
    static int NameToLayer(std::string_view name);   // -1 when unknown
    static std::string LayerToName(int layer);       // "" when unnamed
    static void SetName(int layer, std::string name);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

// Each component's class id, in attach order: a few held inline (most objects have only a few
// components), more on the heap.
class ClassIdList {
public:
    ClassIdList() = default;
    ~ClassIdList() { delete[] heap_; }
    ClassIdList(const ClassIdList&) = delete;
    ClassIdList& operator=(const ClassIdList&) = delete;

    std::size_t size() const { return size_; }
    std::uint32_t operator[](std::size_t i) const { return data()[i]; }
    void push_back(std::uint32_t id);
    void erase(std::size_t i);
    void clear() { size_ = 0; }

private:
    static constexpr std::uint32_t kInline = 6;
    const std::uint32_t* data() const { return heap_ ? heap_ : inline_; }
    std::uint32_t* data() { return heap_ ? heap_ : inline_; }
    std::uint32_t* heap_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    std::uint32_t inline_[kInline] = {};
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    GameObject* gameObject() const { return owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int i) const { return children().at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const {
        if (childHoles_) CloseHoles();
        return children_;
    }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;  // true for itself too
    Transform* Find(std::string_view path) const;  // "a/b/c" among descendants, by name
    void DetachChildren();

    // Local pose
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; Touch(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

    // World pose
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
    void Translate(Vec3 delta, bool inWorldSpace = false);
    void Rotate(Vec3 euler, bool inWorldSpace = false);

    // Bumped on every change of this transform or an ancestor's local pose, so systems (physics)
    // can tell that game code moved an object.
    std::uint64_t changeStamp() const;
    std::uint64_t ownStamp() const { return stamp_; }

private:
    friend class GameObject;
    friend class World;
    void Touch();
    // Leaving the parent's list is one store (a hole); the holes close when the list is next read,
    // so destroying or moving many children of one parent takes linear time.
    void LeaveParentList();
    void CloseHoles() const;
    // The world pose as last worked out, valid while the stamp along the parent chain is the same.
    bool PoseCurrent(unsigned bit) const;
    // The hierarchy first: destroying or moving an object reads these together.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;  // holes (null) left by removals until children()
    mutable bool childHoles_ = false;
    std::size_t siblingIndex_ = 0;  // place in the parent's list (holes included)
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t stamp_ = 0;
    mutable std::uint64_t poseStamp_ = 0;
    mutable unsigned poseValid_ = 0;  // which of position, rotation, scale and angles are held
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
    mutable Vec3 worldEuler_;
};

// Memory for game objects and components (see ObjectArena in object.cpp): handed out in creation
// order, so an object and the components added to it right after sit side by side.
struct ObjectMemory {
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

class GameObject : public Object {
public:
    // Creates an empty object in the active scene, optionally under a parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    int scene() const { return scene_; }  // build index of the owning scene; -1 for surviving objects
    bool dontDestroyOnLoad() const { return scene_ == kDontDestroyScene; }
    static constexpr int kDontDestroyScene = -1000;

    // Components
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::string_view typeName);  // through the registry; null when unknown
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Look-ups skip components waiting for destruction. T may be any class a component derives
    // from (a base component type or an interface); the first in attach order is found.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls fn(T*) for each component of type T, in attach order, without allocating. Components
    // attached during the walk are not visited; one destroyed or removed before the walk reaches it
    // is skipped.
    template <class T, class F>
    void ForEachComponent(F&& fn) const;
    // Depth first, this object first. Inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        Visit(includeInactive, [&](GameObject* g) {
            if (!found) found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        Visit(includeInactive, [&](GameObject* g) {
            g->ForEachComponent<T>([&](T* t) { out.push_back(t); });
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    // The first active object with this name among loaded scenes; null when none.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Survive scene loads (applies to the root of the hierarchy).
    static void DontDestroyOnLoad(GameObject* obj);

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend class Sequencer;
    GameObject();
    void Attach(std::unique_ptr<Component> c);
    bool Visit(bool includeInactive, const std::function<bool(GameObject*)>& fn);
    void RefreshActive(bool parentActive);

    // Ordered so that destroying an object touches few cache lines: what its destruction reads
    // (the flags, hooks, sequences, components, tag and hierarchy) comes first.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awakened_ = false;
    int busy_ = 0;  // hooks and sequence steps of this object on the stack
    std::vector<std::unique_ptr<Component>> components_;
    SequenceState* firstSequence_ = nullptr;  // the unfinished sequences it hosts (Sequencer)
    std::string tag_ = "Untagged";
    SequenceState* lastSequence_ = nullptr;
    Transform transform_;
    ClassIdList componentTypes_;  // each component's class id, beside components_
    static constexpr std::size_t kNotRoot = static_cast<std::size_t>(-1);
    std::size_t rootIndex_ = kNotRoot;  // place in the world's root list
    int layer_ = 0;
    int scene_ = 0;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }
    // Over-aligned component types take the heap's aligned blocks.
    static void* operator new(std::size_t size, std::align_val_t al) { return ::operator new(size, al); }
    static void operator delete(void* p, std::size_t size, std::align_val_t al) noexcept { ::operator delete(p, size, al); }

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    const std::string& name() const { return gameObject_->name(); }
    void SetName(std::string n) override { gameObject_->SetName(std::move(n)); }
    const std::string& tag() const { return gameObject_->tag(); }
    bool CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // The id of this component's own class (see ComponentTypes); 0 before it is attached.
    std::uint32_t classId() const { return typeId_; }
    bool isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && awakened_; }
    // Whether this component's class takes the physics step's touching notices (see OnCollisionStay2D).
    bool TakesCollisionStay() const { return !noCollisionStay_; }
    bool TakesTriggerStay() const { return !noTriggerStay_; }

    template <class T> T* GetComponent() const { return gameObject_->GetComponent<T>(); }
    template <class T> std::vector<T*> GetComponents() const { return gameObject_->GetComponents<T>(); }
    template <class T> T* GetComponentInChildren(bool inactive = false) const { return gameObject_->GetComponentInChildren<T>(inactive); }
    template <class T> std::vector<T*> GetComponentsInChildren(bool inactive = false) const { return gameObject_->GetComponentsInChildren<T>(inactive); }
    template <class T> T* GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

    // Step sequences started on this component. They stop when this component's object is destroyed
    // or deactivated, or when stopped here; disabling the component alone does not stop them.
    SequenceHandle StartCoroutine(Sequence seq);
    void StopCoroutine(const SequenceHandle& handle);
    void StopAllCoroutines();
    // Calls fn after `delay` seconds of game time, unless this object is gone or inactive by then.
    void Invoke(std::function<void()> fn, float delay);

    // The registered type name (for data files and logs).
    virtual std::string_view TypeName() const;
    // Declares the serialised fields, read from and written to data files.
    virtual void Serialize(Archive& ar) {}

    // Hooks
    virtual void Awake() {}
    // Called once a scene has been built, on every component then in the world, active or not:
    // loads what the component will draw (images, font sizes), so that an object shown later, a
    // panel opened mid-level, does not read and rasterise files on the frame it appears.
    virtual void Preload() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    // The touching notices come every physics step for every touching pair; a component whose class
    // does not take them is marked the first time, and passed over after that.
    virtual void OnCollisionStay2D(const Collision2D&) { noCollisionStay_ = true; }
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) { noTriggerStay_ = true; }
    virtual void OnTriggerExit2D(Collider2D*) {}
    // Pointer notices of colliders (on every layer but "IgnoreRaycasts", when no widget takes the
    // pointer), sent to the components of the collider's object: pressed on it; released after a
    // press on it (wherever the pointer is then); released over it after a press on it.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    // Renderer visibility notices, sent to the components of a renderer's object when the renderer
    // comes into the main camera's view and when it leaves it (or stops drawing).
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend T* ComponentAs(Component* c);
    // The flags first, beside Object's: the frame's update passes read them together.
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false, noFixedUpdate_ = false;
    bool noCollisionStay_ = false, noTriggerStay_ = false;
    std::uint32_t typeId_ = 0;  // the class id (see ComponentTypes), set when attached
    GameObject* gameObject_ = nullptr;
    std::size_t index_ = 0;     // place in the world's update list: creation order
    std::uint64_t attachSeq_ = 0;  // rises with every attach: orders an object's components
};

// Type tests on components without dynamic_cast. Every component class gets a small id when its
// first instance is attached, and every type components are looked up by gets a query id on its
// first look-up. A table per query type holds, for each component class, whether that class is
// one (and where the base sits in it); a missing entry is filled once from one dynamic_cast on the
// component at hand, valid for every instance of its class. Look-ups run on the main thread.
class ComponentTypes {
public:
    static constexpr std::int32_t kUnknown = INT32_MIN;
    static constexpr std::int32_t kNo = INT32_MIN + 1;

    // The class id of a component's own class (0 is never handed out).
    static std::uint32_t ClassId(const std::type_info& type);
    template <class T>
    static std::uint32_t QueryId() {
        static const std::uint32_t id = NewQueryId();
        return id;
    }
    // The entry for (query, class): kNo, or the offset of the T base from the Component base.
    static std::int32_t Match(std::uint32_t query, std::uint32_t classId) {
        if (query < rows_.size()) {
            const auto& row = rows_[query];
            if (classId < row.size()) return row[classId];
        }
        return kUnknown;
    }
    static std::int32_t Store(std::uint32_t query, std::uint32_t classId, std::int32_t entry);
    // The component as a T for a known entry other than kUnknown.
    template <class T>
    static T* Cast(Component* c, std::int32_t entry) {
        if (entry == kNo) return nullptr;
        if constexpr (requires { static_cast<T*>(c); }) {
            return static_cast<T*>(c);
        } else {
            // A base beside Component (an interface): at one place in every instance of the class.
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + entry);
        }
    }

private:
    static std::uint32_t NewQueryId();
    static inline std::vector<std::vector<std::int32_t>> rows_;
};

// The component as a T, or null when it is none (waiting for destruction or not).
template <class T>
T* ComponentAs(Component* c) {
    const std::uint32_t query = ComponentTypes::QueryId<T>();
    std::int32_t m = ComponentTypes::Match(query, c->typeId_);
    if (m == ComponentTypes::kUnknown) {
        T* t = dynamic_cast<T*>(c);
        m = ComponentTypes::Store(
            query, c->typeId_,
            t ? static_cast<std::int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
              : ComponentTypes::kNo);
        return t;
    }
    return ComponentTypes::Cast<T>(c, m);
}

template <class T>
T* GameObject::GetComponent() const {
    const std::uint32_t query = ComponentTypes::QueryId<T>();
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t m = ComponentTypes::Match(query, componentTypes_[i]);
        if (m == ComponentTypes::kNo) continue;
        Component* c = components_[i].get();
        if (c->IsDestroyPending()) continue;
        if (T* t = m == ComponentTypes::kUnknown ? ComponentAs<T>(c) : ComponentTypes::Cast<T>(c, m)) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&](T* t) { out.push_back(t); });
    return out;
}
template <class T, class F>
void GameObject::ForEachComponent(F&& fn) const {
    const std::uint32_t query = ComponentTypes::QueryId<T>();
    const std::size_t count = components_.size();
    if (count == 0) return;
    // Attached after the walk began: the last component's place in the attach order bounds it.
    const std::uint64_t lastSeq = components_[count - 1]->attachSeq_;
    for (std::size_t i = 0; i < components_.size();) {
        if (ComponentTypes::Match(query, componentTypes_[i]) == ComponentTypes::kNo) { ++i; continue; }
        Component* c = components_[i].get();
        if (c->attachSeq_ > lastSeq) return;
        T* t = c->IsDestroyPending() ? nullptr : ComponentAs<T>(c);
        if (!t) { ++i; continue; }
        const std::uint64_t seq = c->attachSeq_;
        fn(t);
        // A removal during fn moves the later components down: go on after the visited one.
        if (i < components_.size() && components_[i]->attachSeq_ == seq) {
            ++i;
        } else {
            i = 0;
            while (i < components_.size() && components_[i]->attachSeq_ <= seq) ++i;
        }
    }
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<std::uint64_t>{}(r.id()); }
};
