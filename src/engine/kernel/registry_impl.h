#pragma once
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace engine::detail {
// Reads a bound operation's fixed argument (none: the type's default). False when the value does not
// read as that type. Defined in registry.cpp, so that a file registering operations compiles no JSON.
bool ArgFrom(const nlohmann::json* arg, bool& out);
bool ArgFrom(const nlohmann::json* arg, signed char& out);
bool ArgFrom(const nlohmann::json* arg, unsigned char& out);
bool ArgFrom(const nlohmann::json* arg, char& out);
bool ArgFrom(const nlohmann::json* arg, short& out);
bool ArgFrom(const nlohmann::json* arg, unsigned short& out);
bool ArgFrom(const nlohmann::json* arg, int& out);
bool ArgFrom(const nlohmann::json* arg, unsigned& out);
bool ArgFrom(const nlohmann::json* arg, long& out);
bool ArgFrom(const nlohmann::json* arg, unsigned long& out);
bool ArgFrom(const nlohmann::json* arg, long long& out);
bool ArgFrom(const nlohmann::json* arg, unsigned long long& out);
bool ArgFrom(const nlohmann::json* arg, float& out);
bool ArgFrom(const nlohmann::json* arg, double& out);
bool ArgFrom(const nlohmann::json* arg, long double& out);
bool ArgFrom(const nlohmann::json* arg, std::string& out);
// Any other type takes no fixed argument: only a call without one reaches it.
template <class A>
bool ArgFrom(const nlohmann::json* arg, A& out) {
    if (arg) return false;
    out = A{};
    return true;
}

template <class... A>
struct FirstArg { using type = void; };
template <class A>
struct FirstArg<A> { using type = std::decay_t<A>; };

template <class T, class... A>
TypeRegistry::Method MakeMethod(void (T::*m)(A...)) {
    static_assert(sizeof...(A) <= 1, "level-wired operations take at most one argument");
    return [m](Component* c, const nlohmann::json* arg) -> bool {
        T* t = dynamic_cast<T*>(c);
        if (!t) return false;
        if constexpr (sizeof...(A) == 0) {
            (t->*m)();
        } else {
            typename FirstArg<A...>::type value{};
            if (!ArgFrom(arg, value)) return false;
            (t->*m)(value);
        }
        return true;
    };
}
}  // namespace engine::detail
