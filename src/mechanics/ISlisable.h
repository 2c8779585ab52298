#pragma once
// What the slicing finger and falling objects can hurt in rats levels. Only the falling-rock hit is
// used so far.
class ISlisable {
public:
    virtual ~ISlisable() = default;
    virtual void OnSlice() {}
    virtual void OnRockDamage(float damage) = 0;
};
