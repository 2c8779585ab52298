#pragma once
// What the slicing finger and falling objects can hurt in rats levels: the rats and their boss.
class ISlisable {
public:
    virtual ~ISlisable() = default;
    virtual void OnSlice(float damage) = 0;
    virtual void OnRockDamage(float damage) = 0;
};
