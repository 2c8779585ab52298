#pragma once
// Base of the controllers that belong to one scene. Get finds the instance in the loaded scene;
// GetForce also creates a carrier object named after the type plus " (Singleton)" that survives
// scene loads.
#include <string>

#include "core/rig/FindLoaded.h"
#include "engine/kernel/object.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/run_state.h"
#include "engine/kernel/scene.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Get() { return GetInstance(false); }
    static T* GetForce() { return GetInstance(true); }

private:
    static T* GetInstance(bool force) {
        Statics& s = St();
        if (!s.instance) {
            s.instance = FindLoaded<T>();
            if (!s.instance && force) {
                std::string typeName(engine::TypeRegistry::NameOf(typeid(T)));
                engine::GameObject* carrier = engine::GameObject::Create(typeName + " (Singleton)");
                s.instance = carrier->AddComponent<T>();
                engine::GameObject::DontDestroyOnLoad(carrier);
            }
            s.checkedOnScene = engine::SceneManager::GetActiveScene().name;
        }
        return s.instance.get();
    }

    struct Statics {
        bool m_ShuttingDown = false;  // never set: the look-up never refuses
        engine::Ref<T> instance;
        std::string checkedOnScene;
        Statics() {
            engine::RunState::OnReset([this] {
                instance.reset();
                checkedOnScene.clear();
            });
        }
    };
    static Statics& St() {
        static Statics s;
        return s;
    }
};
