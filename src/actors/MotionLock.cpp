/*
 * Guards a creature's owner handle, so that control changes hands only through a free state. Both
 * functions change nothing but the handle passed in; stopping the creature is left to the caller,
 * which acts on the result of RemoveOwner.
 */
#include "actors/MotionLock.h"

#include "engine/kernel/log.h"

namespace actors {
namespace {
std::string NameOf(const engine::GameObject* g) { return g ? g->name() : std::string(); }
}  // namespace

void SetControllOwner(engine::Ref<engine::GameObject>& owner, const engine::GameObject& self,
                      engine::GameObject* newOwner) {
    using engine::Log;
    const std::string& name = self.name();
    engine::GameObject* current = owner.get();
    if (current == &self)
        Log::Error("[" + name + "] НЕ МОЖЕТ КОНТРОЛИРОВАТЬ САМ СЕБЯ !!! Установите null в таком случае");
    // Passing null while an owner is alive is refused too, so release goes through RemoveOwner.
    // Naming the same owner again is accepted.
    if (current && current != newOwner) {
        Log::Error("[" + name + "] не может перейти под контроль [" + NameOf(newOwner) +
                   "], так как уже под контролем [" + current->name() + "]");
        return;
    }
    if (newOwner)
        Log::Info("<color=red>[" + name + "] перешёл под управление объекта [" + newOwner->name() +
                  "] и двигается по его логике</color>");
    else
        Log::Info("<color=green>[" + name + "] Установлен базовый контроль</color>");
    owner = newOwner;
}

bool RemoveOwner(engine::Ref<engine::GameObject>& owner, const engine::GameObject& self,
                 engine::GameObject* from) {
    engine::GameObject* current = owner.get();
    if (current && current != from) {
        engine::Log::Error("[" + NameOf(from) + "] не может снять контроль с [" + self.name() +
                           "] так как он под контролем у [" + current->name() + "]");
        return false;
    }
    // Reached with null only when nobody owns the motion; false tells the caller to leave the
    // creature's movement alone.
    if (!from) return false;
    owner.reset();
    return true;
}

}  // namespace actors
