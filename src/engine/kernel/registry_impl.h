#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/kernel/json_number.h"

namespace engine::detail {
template <class A>
bool ArgFrom(const nlohmann::json* arg, A& out) {
    using D = std::decay_t<A>;
    if (!arg) { out = D{}; return true; }
    if constexpr (std::is_same_v<D, bool>) { if (!arg->is_boolean()) return false; out = arg->get<bool>(); }
    else if constexpr (std::is_arithmetic_v<D>) { if (!NumberFrom(*arg, out)) return false; }
    else if constexpr (std::is_same_v<D, std::string>) { if (!arg->is_string()) return false; out = arg->get<std::string>(); }
    else return false;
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
