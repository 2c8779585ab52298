/*
 * Holds the process-wide tables that turn a name in a data file into a new component, a new asset
 * or a call on a component. Registrations fill one shared set of tables, which creation and lookup
 * then search by name; type names are also kept by C++ type, so a live object can be asked what it
 * is called. The second half turns the JSON argument of a bound operation into the C++ type its
 * method takes, and a refusal there makes Call report false.
 */
#include "engine/kernel/registry.h"

#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/kernel/asset.h"
#include "engine/kernel/json_number.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object.h"

namespace engine {
namespace {
// std::less<> lets the name tables be searched with a string_view without building a std::string.
// The methods table keeps a list per name because several component types may register the same
// operation.
struct Reg {
    std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> components;
    std::map<std::string, TypeRegistry::AssetFactory, std::less<>> assets;
    std::unordered_map<std::type_index, std::string> names;
    std::map<std::string, std::vector<TypeRegistry::Method>, std::less<>> methods;
    std::vector<std::string> duplicates;  // names registered more than once
};
// Built on first use, so a static initialiser in another source file can register before this
// file's own statics are set up.
Reg& R() {
    static Reg r;
    return r;
}
}  // namespace

void TypeRegistry::AddComponentType(std::string name, std::type_index type, ComponentFactory f) {
    // Must come before the store below, after which the name would always be found. A name
    // registered three times is listed twice.
    if (R().components.count(name)) R().duplicates.push_back(name);
    R().names[type] = name;
    R().components[std::move(name)] = std::move(f);
}
void TypeRegistry::AddAssetType(std::string name, std::type_index type, AssetFactory f) {
    // Looks at assets only: a component and an asset that share a name do not count as duplicates.
    if (R().assets.count(name)) R().duplicates.push_back(name);
    R().names[type] = name;
    R().assets[std::move(name)] = std::move(f);
}
const std::vector<std::string>& TypeRegistry::DuplicateNames() { return R().duplicates; }

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto it = R().components.find(name);
    if (it == R().components.end()) return nullptr;
    return it->second();
}
std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) {
    auto it = R().assets.find(name);
    if (it == R().assets.end()) return nullptr;
    return it->second();
}
bool TypeRegistry::HasComponentType(std::string_view name) { return R().components.find(name) != R().components.end(); }
std::string_view TypeRegistry::NameOf(std::type_index type) {
    auto it = R().names.find(type);
    // The view points into the table's own string, so it stays valid until that type is registered
    // again.
    return it == R().names.end() ? std::string_view{} : std::string_view(it->second);
}
void TypeRegistry::AddMethod(std::string name, Method m) { R().methods[std::move(name)].push_back(std::move(m)); }
bool TypeRegistry::Call(Component* c, std::string_view name, const nlohmann::json* arg) {
    auto it = R().methods.find(name);
    if (it == R().methods.end() || !c) return false;
    // Tries the methods in registration order and stops at the first that accepts. One made by
    // MakeMethod declines when the component is of another type or the argument does not convert.
    for (auto& m : it->second)
        if (m(c, arg)) return true;
    return false;
}
std::string_view Component::TypeName() const {
    // typeid on the dereferenced object gives its most derived type, so one function in the base
    // serves every component class.
    auto n = TypeRegistry::NameOf(typeid(*this));
    return n.empty() ? std::string_view("Component") : n;
}

}  // namespace engine

namespace engine::detail {
namespace {
template <class T>
bool NumberArg(const nlohmann::json* arg, T& out) {
    // No argument still counts as success: the operation runs with zero.
    if (!arg) {
        out = T{};
        return true;
    }
    return NumberFrom(*arg, out);
}
}  // namespace

bool ArgFrom(const nlohmann::json* arg, bool& out) {
    if (!arg) {
        out = false;
        return true;
    }
    // Strict on purpose of type: the number 1 is refused, not read as true.
    if (!arg->is_boolean()) return false;
    out = arg->get<bool>();
    return true;
}
// These exact overloads win over the template in the header, which refuses every argument that is
// present. A type without an overload can only be called with none.
bool ArgFrom(const nlohmann::json* arg, signed char& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, unsigned char& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, char& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, short& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, unsigned short& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, int& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, unsigned& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, long& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, unsigned long& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, long long& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, unsigned long long& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, float& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, double& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, long double& out) { return NumberArg(arg, out); }
bool ArgFrom(const nlohmann::json* arg, std::string& out) {
    if (!arg) {
        out.clear();
        return true;
    }
    if (!arg->is_string()) return false;
    out = arg->get<std::string>();
    return true;
}
}  // namespace engine::detail
