#pragma once
// Registry of component and asset types by name, and of the named operations that data files bind
// to events. Registration happens at static initialisation:
//
//   LF_REGISTER_COMPONENT(EnvironmentDoor)
//   LF_REGISTER_METHOD(EnvironmentDoor, OnClick)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class Asset;

class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::unique_ptr<Asset>()>;
    // A bound operation: applies to a component when the callable accepts its type.
    using Method = std::function<bool(Component*, const nlohmann::json* arg)>;

    template <class T>
    static int RegisterComponent(std::string name) {
        AddComponentType(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
        return 0;
    }
    template <class T>
    static int RegisterAsset(std::string name) {
        AddAssetType(std::move(name), typeid(T), [] { return std::unique_ptr<Asset>(new T()); });
        return 0;
    }
    static void AddComponentType(std::string name, std::type_index type, ComponentFactory f);
    static void AddAssetType(std::string name, std::type_index type, AssetFactory f);

    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::unique_ptr<Asset> CreateAsset(std::string_view name);
    static bool HasComponentType(std::string_view name);
    static std::string_view NameOf(std::type_index type);  // "" when unregistered
    // Component and asset names registered more than once (the last registration wins, so two
    // classes of one name would make scenes build the wrong one).
    static const std::vector<std::string>& DuplicateNames();

    static void AddMethod(std::string name, Method m);
    // Calls the operation `name` on the component; false when it has no such operation.
    static bool Call(Component* c, std::string_view name, const nlohmann::json* arg = nullptr);
};

namespace detail {
template <class T, class... A>
TypeRegistry::Method MakeMethod(void (T::*m)(A...));
}

}  // namespace engine

#define LF_CONCAT2(a, b) a##b
#define LF_CONCAT(a, b) LF_CONCAT2(a, b)
#define LF_REGISTER_COMPONENT_AS(T, NAME) \
    static const int LF_CONCAT(lf_component_reg_, __COUNTER__) = ::engine::TypeRegistry::RegisterComponent<T>(NAME);
#define LF_REGISTER_COMPONENT(T) LF_REGISTER_COMPONENT_AS(T, #T)
#define LF_REGISTER_ASSET_AS(T, NAME) \
    static const int LF_CONCAT(lf_asset_reg_, __COUNTER__) = ::engine::TypeRegistry::RegisterAsset<T>(NAME);
#define LF_REGISTER_ASSET(T) LF_REGISTER_ASSET_AS(T, #T)
// A named operation (no argument, or one int/float/bool/string argument) for level wiring.
#define LF_REGISTER_METHOD(T, M)                                                                      \
    static const int LF_CONCAT(lf_method_reg_, __COUNTER__) =                                         \
        (::engine::TypeRegistry::AddMethod(#M, ::engine::detail::MakeMethod<T>(&T::M)), 0);

#include "engine/kernel/registry_impl.h"
