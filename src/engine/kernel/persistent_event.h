#pragma once
// An event whose listener list is partly stored in a data file (a target component and the name of
// one of its registered operations, optionally with a fixed argument) and partly added at run time.
// Invoke calls the stored listeners first, then the run-time ones. RemoveAllListeners drops only the
// run-time ones, as the engine's editor-wired events do.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/kernel/event.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object.h"
#include "engine/kernel/registry.h"

namespace engine {

struct LoadContext;

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    nlohmann::json arg;  // null when the operation takes no fixed argument
};

template <class... Args>
class PersistentEvent {
public:
    using Token = typename Event<Args...>::Token;
    Token AddListener(std::function<void(Args...)> fn) { return runtime_.Add(std::move(fn)); }
    template <class T>
    Token AddListener(T* obj, void (T::*m)(Args...)) { return runtime_.Add(obj, m); }
    void RemoveListener(Token t) { runtime_.Remove(t); }
    template <class T>
    void RemoveListener(T* obj, void (T::*m)(Args...)) { runtime_.Remove(obj, m); }
    void RemoveAllListeners() { runtime_.Clear(); }

    void AddPersistent(Component* target, std::string method, nlohmann::json arg = nullptr) {
        calls_.push_back({Ref<Component>(target), std::move(method), std::move(arg)});
    }
    const std::vector<PersistentCall>& persistentCalls() const { return calls_; }
    // Switches the stored listeners off and on together (a play button without lives holds them
    // back); the run-time ones always run.
    void SetPersistentCallsEnabled(bool on) { persistentOn_ = on; }
    bool PersistentCallsEnabled() const { return persistentOn_; }
    size_t runtimeCount() const { return runtime_.Count(); }

    void Invoke(Args... args) const {
        auto calls = persistentOn_ ? calls_ : std::vector<PersistentCall>{};
        for (auto& c : calls) {
            Component* t = c.target.get();
            if (!t) continue;
            if (!TypeRegistry::Call(t, c.method, c.arg.is_null() ? nullptr : &c.arg))
                Log::Error("Persistent listener " + c.method + " not found on " + std::string(t->TypeName()));
        }
        runtime_.Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool ReadFrom(const nlohmann::json& j, LoadContext* ctx);
    void WriteTo(nlohmann::json& j, LoadContext* ctx) const;

private:
    std::vector<PersistentCall> calls_;
    Event<Args...> runtime_;
    bool persistentOn_ = true;
};

namespace detail {
bool ReadPersistentCalls(const nlohmann::json& j, LoadContext* ctx, std::vector<PersistentCall>& out);
void WritePersistentCalls(nlohmann::json& j, LoadContext* ctx, const std::vector<PersistentCall>& calls);
}  // namespace detail

template <class... Args>
bool PersistentEvent<Args...>::ReadFrom(const nlohmann::json& j, LoadContext* ctx) {
    return detail::ReadPersistentCalls(j, ctx, calls_);
}
template <class... Args>
void PersistentEvent<Args...>::WriteTo(nlohmann::json& j, LoadContext* ctx) const {
    detail::WritePersistentCalls(j, ctx, calls_);
}

}  // namespace engine
