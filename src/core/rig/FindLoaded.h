#pragma once
// Look-up of the first component of a type among the loaded objects.
//
// Unlike World::FindObjectOfType this also finds components whose creation step has not run yet, as
// long as they sit enabled on an active object: the rig's services look each other up while the rig
// is being built, before every component on it has been through its creation step.
#include <vector>

#include "engine/kernel/world.h"

template <class T>
T* FindLoaded() {
    for (T* t : engine::World::FindObjectsOfType<T>(true)) {
        if (t->enabled() && t->gameObject() && t->gameObject()->activeInHierarchy()) return t;
    }
    return nullptr;
}

// Every such component, in creation order.
template <class T>
std::vector<T*> FindAllLoaded() {
    std::vector<T*> out;
    for (T* t : engine::World::FindObjectsOfType<T>(true))
        if (t->enabled() && t->gameObject() && t->gameObject()->activeInHierarchy()) out.push_back(t);
    return out;
}
