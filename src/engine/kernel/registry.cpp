#include "engine/kernel/registry.h"

#include <map>
#include <unordered_map>

#include "engine/kernel/asset.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object.h"

namespace engine {
namespace {
struct Reg {
    std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> components;
    std::map<std::string, TypeRegistry::AssetFactory, std::less<>> assets;
    std::unordered_map<std::type_index, std::string> names;
    std::map<std::string, std::vector<TypeRegistry::Method>, std::less<>> methods;
};
Reg& R() {
    static Reg r;
    return r;
}
}  // namespace

void TypeRegistry::AddComponentType(std::string name, std::type_index type, ComponentFactory f) {
    R().names[type] = name;
    R().components[std::move(name)] = std::move(f);
}
void TypeRegistry::AddAssetType(std::string name, std::type_index type, AssetFactory f) {
    R().names[type] = name;
    R().assets[std::move(name)] = std::move(f);
}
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
    return it == R().names.end() ? std::string_view{} : std::string_view(it->second);
}
void TypeRegistry::AddMethod(std::string name, Method m) { R().methods[std::move(name)].push_back(std::move(m)); }
bool TypeRegistry::Call(Component* c, std::string_view name, const nlohmann::json* arg) {
    auto it = R().methods.find(name);
    if (it == R().methods.end() || !c) return false;
    for (auto& m : it->second)
        if (m(c, arg)) return true;
    return false;
}
std::string_view Component::TypeName() const {
    auto n = TypeRegistry::NameOf(typeid(*this));
    return n.empty() ? std::string_view("Component") : n;
}

}  // namespace engine
