#pragma once
// Base of the persistent services that live on the core rig ("CoreRig"). The first request for any
// of them, while no Core exists and while that service type was never destroyed, builds the rig,
// keeps it across scene loads and runs Core::InitializeGame. Once a service component is destroyed
// (the process is shutting down) its type never brings the rig back.
#include "core/rig/FindLoaded.h"
#include "engine/kernel/object.h"
#include "engine/kernel/run_state.h"

namespace core_rig {
// True when a Core exists among the loaded objects.
bool CoreExists();
// Loads the resource "CoreRig", instantiates it and marks it to survive scene loads. False (logged)
// when the rig cannot be made.
bool CreateRig();
// Core::InitializeGame on Core::Get, when there is one.
void InitializeGame();
}  // namespace core_rig

template <class T>
class CoreSingleton : public engine::Component {
public:
    // The service, creating the rig when needed; null when the rig has no such service or the type
    // was destroyed.
    static T* Get() {
        Statics& s = St();
        if (T* t = s.instance.get()) return t;
        if (!core_rig::CoreExists() && !s.destroyed) {
            if (core_rig::CreateRig()) {
                s.instance = FindLoaded<T>();
                core_rig::InitializeGame();
            }
        }
        if (!s.instance) s.instance = FindLoaded<T>();
        return s.instance.get();
    }
    static bool AlreadyDestroyed() { return St().destroyed; }

    // Start-up flags, in this order; the ICoreSingleton services answer from them.
    bool isInInitialize = false;
    bool isInitialized = false;

    void OnDestroy() override { St().destroyed = true; }

protected:
    static void SetInstance(T* t) { St().instance = t; }

private:
    struct Statics {
        engine::Ref<T> instance;
        bool destroyed = false;
        Statics() {
            engine::RunState::OnReset([this] {
                instance.reset();
                destroyed = false;
            });
        }
    };
    static Statics& St() {
        static Statics s;
        return s;
    }
};
