/*
 * Implements the object tree: ids, layers, transforms, game objects with their components, and the
 * memory they live in. Every transform change draws a new stamp from one counter, and a world pose
 * is computed again only when the highest stamp from the transform up to its root has moved.
 * Parent links, sibling indexes and child lists change together, with removed children leaving
 * holes that are closed later. Activation runs down the tree through RefreshActive, which reports
 * each change to World. World is also told of new objects, attached components and root changes,
 * after the fields it may read are set.
 */
#include "engine/kernel/object.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <typeindex>
#include <unordered_map>

#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/sequence.h"
#include "engine/kernel/world.h"

namespace engine {

// ---------------------------------------------------------------- Object
Object::Object() : id_(World::AllocateId(this)) {}
Object::~Object() { World::ReleaseId(id_); }

void Object::Destroy(Object* obj, float delay) { World::ScheduleDestroy(obj, delay); }
void Object::DestroyImmediate(Object* obj) { World::DestroyImmediate(obj); }

// ---------------------------------------------------------------- Layers
namespace {
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        // The game's layers. Numbers 18, 27, 28 and 29 are free choices; the rest are fixed by the game
        // (20 holds the backdrop during its capture, 22 ropes and their links, 23 the pickable things
        // the wheel carries, 24 fire sources, 25 the editor's backdrops, castles and path points, all
        // looked up by number).
        n[0] = "Default"; n[1] = "TransparentFX"; n[2] = "IgnoreRaycasts"; n[4] = "Water"; n[5] = "UI";
        n[8] = "Buttons"; n[9] = "Lava"; n[10] = "Water_01"; n[11] = "Gold"; n[12] = "Player"; n[13] = "Acid";
        n[14] = "Oil"; n[15] = "Floor"; n[16] = "Princess"; n[18] = "Rock"; n[19] = "Gas";
        n[20] = "IntoTexture"; n[21] = "Enemy"; n[22] = "Rope"; n[23] = "Pickable"; n[26] = "MinigameRat";
        n[25] = "Backdrop"; n[29] = "DynamicObject";
        n[27] = "NotCollideWithAlive"; n[28] = "Button";
        return n;
    }();
    return names;
}
}  // namespace

// Unnamed layers hold an empty string, so the empty check makes a search for "" return -1 instead
// of the first unnamed number. If two layers share a name, the lower number wins.
int Layers::NameToLayer(std::string_view name) {
    auto& n = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return LayerNames()[static_cast<size_t>(layer)];
}
void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}
// Unknown names add no bit. "Buttons" (8) and "Lava" (9) with the built-in names give 256 + 512 =
// 768.
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

// ---------------------------------------------------------------- Transform
namespace {
// One counter serves all transforms, so a new stamp is higher than any other in the chain. With a
// child at 5 and its parent at 9 the chain's stamp is 9; touching the child makes it 10. A counter
// per transform would give the child 6, and the highest would still read 9.
std::uint64_t& StampCounter() {
    static std::uint64_t c = 0;
    return c;
}
}  // namespace

void Transform::Touch() { stamp_ = ++StampCounter(); }

std::uint64_t Transform::changeStamp() const {
    std::uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}

// The chain's stamp only rises: a change of this transform, of an ancestor's pose or of the chain
// itself touches a transform in it with a new, higher stamp. So one equal stamp means the pose held
// is the one a fresh computation would give, bit for bit.
bool Transform::PoseCurrent(unsigned bit) const {
    const std::uint64_t s = changeStamp();
    if (s != poseStamp_) {
        // All held poses share one stamp, so a change anywhere in the chain drops them together.
        // The bits are 1 position, 2 rotation, 4 scale and 8 Euler angles. After position() the
        // mask is 1; rotation() at the same stamp finds bit 2 clear, computes, and leaves 3. A
        // caller that gets false must store its value, as the bit is already set.
        poseStamp_ = s;
        poseValid_ = 0;
    }
    const bool held = (poseValid_ & bit) != 0;
    poseValid_ |= bit;  // the caller stores it now
    return held;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!PoseCurrent(1u)) worldPosition_ = parent_->TransformPoint(localPosition_);
    return worldPosition_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!PoseCurrent(2u)) worldRotation_ = parent_->rotation() * localRotation_;
    return worldRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left; the other order
// would give a different rotation.
void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q);
}

// Held for roots too, unlike the other poses, because the conversion is work even without a
// parent.
Vec3 Transform::eulerAngles() const {
    if (!PoseCurrent(8u)) worldEuler_ = rotation().EulerAngles();
    return worldEuler_;
}

// Multiplies the scales axis by axis up the chain and ignores the rotations between them: 3 under
// a parent of 2 gives 6.
Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (!PoseCurrent(4u)) worldScale_ = Vec3::Scale(parent_->lossyScale(), localScale_);
    return worldScale_;
}

// Scale, then rotation, then offset, then the same in each ancestor. With scale 2, no rotation and
// position (5, 0, 0), the local point (1, 0, 0) becomes (7, 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: ancestors first, then offset, rotation and scale, so (7, 0, 0)
// in that example returns to (1, 0, 0). An axis with a scale of zero cannot be undone and yields 0
// instead of a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
    return {safe(p.x, localScale_.x), safe(p.y, localScale_.y), safe(p.z, localScale_.z)};
}

void Transform::Translate(Vec3 d, bool world) {
    if (world) SetPosition(position() + d);
    else SetPosition(position() + TransformDirection(d));
}

// Multiplying on the left turns about the world axes, on the right about the object's own axes.
void Transform::Rotate(Vec3 euler, bool world) {
    Quat r = Quat::Euler(euler);
    if (world) SetRotation((r * rotation()).Normalized());
    else SetLocalRotation((localRotation_ * r).Normalized());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        World::Roots();  // closes the holes, so the root index is the place in the list
        return owner_->rootIndex_ == GameObject::kNotRoot ? 0 : static_cast<int>(owner_->rootIndex_);
    }
    parent_->children();  // closes the holes, so the index is the place in the list
    return static_cast<int>(siblingIndex_);
}

// Does nothing for a root.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    // Holes must be closed first, because the erase below trusts siblingIndex_ to be the place in
    // the list.
    parent_->children();
    auto& list = parent_->children_;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(siblingIndex_));
    // Clamped after the removal, so the size counts only the other siblings: with three children
    // the largest index is 2, the end of the list.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->siblingIndex_ = i;
    Touch();
}

// Leaves a null in the slot instead of erasing it, so leaving costs the same for any number of
// siblings and their indexes stay valid. The caller changes parent_ afterwards.
void Transform::LeaveParentList() {
    parent_->children_[siblingIndex_] = nullptr;
    parent_->childHoles_ = true;
}

// Packs the list in place and keeps its order: A, null, C becomes A, C, and C's index drops from 2
// to 1. The write position never passes the read position, so no unread entry is overwritten.
void Transform::CloseHoles() const {
    childHoles_ = false;
    std::size_t w = 0;
    for (Transform* c : children_) {
        if (!c) continue;
        c->siblingIndex_ = w;
        children_[w++] = c;
    }
    children_.resize(w);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows the path one name at a time, taking the first child that matches and never going back to
// try a later one of the same name. An empty path returns this transform, and "Arm/" finds the
// same child as "Arm".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children())
            if (c->owner_->name() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // A copy, because each SetParent call punches a hole in the list being walked.
    auto kids = children();
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also counts the transform itself, so this refuses both a cycle and an object as
    // its own parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent " + owner_->name() + " under its own child");
        return;
    }
    if (owner_->IsBeingDestroyed()) {
        // It goes with the hierarchy whose destruction runs; moved out, nothing would free it.
        Log::Error("Cannot move " + owner_->name() + " while it is being destroyed");
        return;
    }
    // The world pose has to be read before parent_ changes, since it is computed through the old
    // chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        LeaveParentList();
    } else {
        World::SetRoot(owner_, false);
    }
    parent_ = parent;
    if (parent_) {
        // The size before the push is the new slot's place, holes included, which is what
        // LeaveParentList needs.
        siblingIndex_ = parent_->children_.size();
        parent_->children_.push_back(this);
        owner_->scene_ = parent_->owner_->scene_;
    } else {
        World::SetRoot(owner_, true);
    }
    // Without this the local values stay as they are, and the object moves to wherever they place
    // it under the new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent of 2 gives a local 3. On an axis where the
            // parent's scale is zero, the world value is taken as it is.
            auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : v; };
            localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
    }
    // The scale was written directly and the chain is a different one, so a fresh stamp is needed
    // to drop poses held from before.
    Touch();
    // An object moved under an inactive parent turns inactive, and one moved out of it can turn
    // active, with its children following.
    bool parentActive = parent_ ? parent_->owner_->activeInHierarchy() : true;
    owner_->RefreshActive(parentActive);
}

// ---------------------------------------------------------------- ClassIdList
void ClassIdList::push_back(std::uint32_t id) {
    // The ids are copied out before the old block is deleted, as they may still live in it. Growth
    // doubles the capacity.
    if (size_ == capacity_) {
        auto* grown = new std::uint32_t[capacity_ * 2];
        std::copy(data(), data() + size_, grown);
        delete[] heap_;
        heap_ = grown;
        capacity_ *= 2;
    }
    data()[size_++] = id;
}

// Closes the gap and keeps the order: erasing index 1 of 4, 7, 9 leaves 4, 9. The index must be
// below size_.
void ClassIdList::erase(std::size_t i) {
    std::uint32_t* d = data();
    std::copy(d + i + 1, d + size_, d + i);
    --size_;
}

// ---------------------------------------------------------------- ObjectMemory
#if defined(__SANITIZE_ADDRESS__)
#define LORNFIELD_HEAP_OBJECTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Under the address sanitizer each object gets its own heap block, so use after a free is caught;
// inside a slab it would go unnoticed.
#define LORNFIELD_HEAP_OBJECTS 1
#endif
#endif

namespace {
// Game objects and components come from 64 KiB slabs, filled front to back in creation order: an
// object and what is added to it right after share cache lines and pages, and freeing one is a
// count in its slab, not a merge with the neighbouring heap blocks. A slab is used again from its
// start once all its blocks are freed. Objects live on the main thread only.
class ObjectArena {
public:
    // Must stay a power of two, because Free finds a block's slab by masking its address.
    static constexpr std::size_t kSlabSize = std::size_t{64} * 1024;
    static constexpr std::size_t kLargest = 4096;   // larger blocks are the heap's
    static constexpr std::size_t kKeptSlabs = 512;  // empty slabs kept for reuse (32 MiB); more go back

    void* Allocate(std::size_t size) {
        // Rounds up so that the next block is aligned as well: with an alignment of 16, 40 bytes
        // take 48.
        size = (size + kAlign - 1) & ~(kAlign - 1);
        // The slab being replaced still has live blocks, because Free rewinds the current slab
        // once it empties and a request of at most kLargest then fits. The free of its last block
        // will therefore find it by address, although nothing here points to it any more.
        if (!current_ || current_->used + size > kSlabSize) current_ = TakeSlab();
        void* p = reinterpret_cast<char*>(current_) + current_->used;
        current_->used += static_cast<std::uint32_t>(size);
        ++current_->live;
        return p;
    }

    void Free(void* p) noexcept {
        // Slabs start at multiples of their size, so clearing the low 16 bits of a block's address
        // gives the slab: 0x52340 lies in the one at 0x50000.
        auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(p) & ~(kSlabSize - 1));
        if (--slab->live > 0) return;
        // The current slab stays in use and starts again after its header; on the list of empty
        // ones it could be handed out twice.
        if (slab == current_) {
            slab->used = kHeader;
        } else if (kept_ < kKeptSlabs) {
            slab->next = free_;
            free_ = slab;
            ++kept_;
        } else {
            std::free(slab);
        }
    }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::uint32_t kHeader = kAlign;
    struct Slab {
        std::uint32_t used;  // bytes handed out, the header included
        std::uint32_t live;  // blocks not yet freed
        Slab* next;          // in the list of empty slabs
    };
    // Blocks start kHeader bytes into the slab, so a larger Slab would be overwritten by the first
    // one.
    static_assert(sizeof(Slab) <= kHeader);

    Slab* TakeSlab() {
        Slab* s = free_;
        if (s) {
            free_ = s->next;
            --kept_;
        } else {
            s = static_cast<Slab*>(std::aligned_alloc(kSlabSize, kSlabSize));
            if (!s) throw std::bad_alloc();
        }
        s->used = kHeader;
        s->live = 0;
        s->next = nullptr;
        return s;
    }

    Slab* current_ = nullptr;
    Slab* free_ = nullptr;
    std::size_t kept_ = 0;
};
// Never destroyed: objects freed at exit still return their blocks to it.
constinit ObjectArena arena;
}  // namespace

// Size alone decides between slab and heap, here and in Free, so Free must be given the size that
// was allocated.
void* ObjectMemory::Allocate(std::size_t size) {
#ifdef LORNFIELD_HEAP_OBJECTS
    return ::operator new(size);
#else
    return size <= ObjectArena::kLargest ? arena.Allocate(size) : ::operator new(size);
#endif
}

void ObjectMemory::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
#ifdef LORNFIELD_HEAP_OBJECTS
    ::operator delete(p, size);
#else
    if (size <= ObjectArena::kLargest) arena.Free(p);
    else ::operator delete(p, size);
#endif
}

// ---------------------------------------------------------------- GameObject
GameObject::GameObject() : transform_(this) {}
GameObject::~GameObject() {
    // Components go first; they may still look at the object.
    components_.clear();
    componentTypes_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* g = new GameObject();
    g->name_ = std::move(name);
    World::OnObjectCreated(g, parent);
    return g;
}

// Under an inactive parent only the object's own flag changes; World hears of it once the parents
// are active too.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

// Stores the new state before reporting it, so World sees it already in force, and reports an
// object before its children.
void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed && !now) World::ActivationChanged(this, false);
    if (changed && now) World::ActivationChanged(this, true);
    // A copy, since what runs on activation may change the child list. The flag is read again for
    // each child in case it changed meanwhile.
    auto kids = transform_.children();
    for (Transform* c : kids) c->owner_->RefreshActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    static std::uint64_t attachCounter = 0;
    c->gameObject_ = this;
    // typeid of the dereferenced pointer gives the actual class, not Component. The type, owner
    // and sequence number are all set before World is told of the component.
    c->typeId_ = ComponentTypes::ClassId(typeid(*c));
    c->attachSeq_ = ++attachCounter;
    Component* raw = c.get();
    componentTypes_.push_back(raw->typeId_);
    components_.push_back(std::move(c));
    World::OnComponentAttached(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = TypeRegistry::CreateComponent(typeName);
    if (!c) {
        Log::Error("Unknown component type " + std::string(typeName));
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

// Visits an object before its children. False means that fn asked to stop, and it ends the whole
// walk; an inactive object returns true, so only its own subtree is skipped.
bool GameObject::Visit(bool includeInactive, const std::function<bool(GameObject*)>& fn) {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(this)) return false;
    auto kids = transform_.children();
    for (Transform* c : kids)
        if (!c->owner_->Visit(includeInactive, fn)) return false;
    return true;
}

// Returns the first match in root order, parents before children. Inactive objects and those
// waiting to be destroyed are passed over.
GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    auto roots = World::Roots();
    for (GameObject* r : roots) {
        r->Visit(false, [&](GameObject* g) {
            if (g->name() == name && !g->IsDestroyPending()) found = g;
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    auto roots = World::Roots();
    for (GameObject* r : roots)
        r->Visit(false, [&](GameObject* g) {
            if (g->tag_ == tag && !g->IsDestroyPending()) out.push_back(g);
            return true;
        });
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the whole tree from its root, so passing a child also marks its parents and
    // siblings.
    GameObject* root = obj->transform().root()->gameObject();
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->scene_ = kDontDestroyScene;
        for (Transform* c : g->transform().children()) mark(c->gameObject());
    };
    mark(root);
}

// ---------------------------------------------------------------- Component
Component::~Component() = default;

// Numbers classes from 1 in the order they are first asked for, and a known class keeps its
// number. The order can differ between runs, so these ids are not fit for saving.
std::uint32_t ComponentTypes::ClassId(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids.size() + 1));
    return it->second;
}

std::uint32_t ComponentTypes::NewQueryId() {
    rows_.emplace_back();
    return static_cast<std::uint32_t>(rows_.size() - 1);
}

// Rows grow on demand, with the gap marked unknown: storing class 5 in a row of three makes it six
// long, with 3 and 4 set to kUnknown.
std::int32_t ComponentTypes::Store(std::uint32_t query, std::uint32_t classId, std::int32_t entry) {
    auto& row = rows_[query];
    if (row.size() <= classId) row.resize(classId + 1, kUnknown);
    row[classId] = entry;
    return entry;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    World::ComponentEnabledChanged(this, on);
}

SequenceHandle Component::StartCoroutine(Sequence seq) { return Sequencer::Start(this, std::move(seq)); }
void Component::StopCoroutine(const SequenceHandle& handle) {
    if (handle.state()) Sequencer::Stop(handle.state());
}
void Component::StopAllCoroutines() { Sequencer::StopAllOn(GetInstanceID()); }

// Both parameters are taken by value so that the coroutine keeps its own copies; references would
// dangle once Invoke has returned.
static Sequence DelayedCall(std::function<void()> fn, float delay) {
    co_await WaitForSeconds(delay);
    fn();
}

void Component::Invoke(std::function<void()> fn, float delay) { StartCoroutine(DelayedCall(std::move(fn), delay)); }

}  // namespace engine
