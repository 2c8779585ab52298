#pragma once
// A multicast event with the semantics of the engine's delegates:
//  - the same handler may be registered more than once;
//  - removing a handler takes away one registration (the most recent one);
//  - a raise goes over a snapshot of the list, so a handler that removes itself (or another) during
//    the raise does not disturb the rest of that raise, and handlers added during it run from the next.
// Member handlers on engine objects are skipped once their object is destroyed.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/kernel/object_id.h"

namespace engine {

class Object;

namespace detail {
// Identity of a handler, so that the same object+method (or free function) can be removed later.
struct DelegateKey {
    const void* target = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    size_t size = 0;
    bool operator==(const DelegateKey& o) const {
        return target == o.target && size == o.size && std::memcmp(method, o.method, size) == 0;
    }
};
template <class P>
DelegateKey MakeKey(const void* target, P pointer) {
    static_assert(sizeof(P) <= sizeof(DelegateKey::method));
    DelegateKey k;
    k.target = target;
    k.size = sizeof(P);
    std::memcpy(k.method, &pointer, sizeof(P));
    return k;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A lambda or other callable; remove it with the returned token.
    Token Add(Handler fn) { return Push(detail::DelegateKey{}, 0, std::move(fn)); }

    // A member function of an object; remove it with the same object and member.
    template <class T>
    Token Add(T* obj, void (T::*method)(Args...)) {
        std::uint64_t live = 0;
        if constexpr (std::is_base_of_v<Object, T>) live = ObjectIdOf(obj);
        return Push(detail::MakeKey(obj, method), live, [obj, method](Args... a) { (obj->*method)(a...); });
    }
    Token Add(void (*fn)(Args...)) { return Push(detail::MakeKey(nullptr, fn), 0, fn); }

    void Remove(Token token) {
        if (token == 0) return;
        Mutate();
        auto& v = *list_;
        for (auto it = v.end(); it != v.begin();) {
            --it;
            if (it->token == token) { v.erase(it); return; }
        }
    }
    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) { RemoveKey(detail::MakeKey(obj, method)); }
    void Remove(void (*fn)(Args...)) { RemoveKey(detail::MakeKey(nullptr, fn)); }

    // Sugar matching the delegate operators.
    Token operator+=(Handler fn) { return Add(std::move(fn)); }
    Token operator+=(void (*fn)(Args...)) { return Add(fn); }
    void operator-=(void (*fn)(Args...)) { Remove(fn); }
    void operator-=(Token token) { Remove(token); }

    void Invoke(Args... args) const {
        if (!list_ || list_->empty()) return;
        auto snapshot = list_;  // keeps this version alive even if handlers change the list
        for (const auto& e : *snapshot) {
            if (e.liveId != 0 && !ObjectIsAlive(e.liveId)) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() { list_.reset(); }
    size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        Token token;
        detail::DelegateKey key;
        std::uint64_t liveId;
        Handler fn;
    };
    // Copy on write: a raise in progress holds the old list.
    void Mutate() {
        if (!list_) list_ = std::make_shared<std::vector<Entry>>();
        else if (list_.use_count() > 1) list_ = std::make_shared<std::vector<Entry>>(*list_);
    }
    Token Push(detail::DelegateKey key, std::uint64_t live, Handler fn) {
        Mutate();
        Token t = ++NextToken();
        list_->push_back(Entry{t, key, live, std::move(fn)});
        return t;
    }
    void RemoveKey(const detail::DelegateKey& key) {
        if (!list_) return;
        Mutate();
        auto& v = *list_;
        for (auto it = v.end(); it != v.begin();) {
            --it;
            if (it->key.size != 0 && it->key == key) { v.erase(it); return; }
        }
    }
    static Token& NextToken() {
        static Token t = 0;
        return t;
    }
    std::shared_ptr<std::vector<Entry>> list_;
};

}  // namespace engine
