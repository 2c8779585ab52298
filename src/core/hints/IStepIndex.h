#pragma once
// A component that keeps one record per step of play: a step opens when a mechanism starts its
// opening motion (InteractableObject::ImSavePosEmitters), and AddStepIndex then opens a new record.
class IStepIndex {
public:
    virtual ~IStepIndex() = default;
    virtual void AddStepIndex() = 0;
};
