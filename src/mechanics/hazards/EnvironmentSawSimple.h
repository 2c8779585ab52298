#pragma once
// A saw that runs back and forth along one straight path at a time, spinning all the while, and
// hurts every killable creature that touches it once per touch. The level switches its path through
// the setters below (bound to level events; the paths' own end events can call them too).
#include <memory>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/persistent_event.h"

// One straight path: from end A (`pathPoint` off the saw's home point) `pathDistance` units along
// the up axis turned by `pathRotation` degrees to end B.
struct SawPath {
    engine::Vec3 pathPoint;
    float pathRotation = 0;
    float pathDistance = 0;
    engine::PersistentEvent<> onA;
    engine::PersistentEvent<> onB;

    engine::Vec3 GetA(engine::Vec3 t) const { return t + pathPoint; }
    engine::Vec3 GetB(engine::Vec3 t) const;
    void Serialize(engine::Archive& ar);
};

class EnvironmentSawSimple : public engine::Component {
public:
    // --- fields, in declaration order ---
    float damage = 15;
    float rotationSpeed = 10000;
    float motionSpeed = 0;
    bool goToB = false;
    engine::Vec3 startPosition;
    std::vector<std::unique_ptr<SawPath>> sawPoints;
    // Entries of sawPoints; none when unset.
    SawPath* currentPath = nullptr;
    SawPath* nextPath = nullptr;
    bool isStopped = false;

    // --- operations for level wiring ---
    void SetSawStopped(bool stop) { isStopped = stop; }
    // Path i becomes the next one, taken over when the saw passes one of its ends.
    void SetPathAtIndex(int pathIndex);
    void SetPathAtIndexAndGoA(int pathIndex);
    void SetPathAtIndexAndGoB(int pathIndex);
    // The saw takes path `index` when it next reaches the B end of path index - 1.
    void SetFinishPastIndex(int index);

    SawPath& AddPath();  // code-built saws (tests)

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    // The entry at i, or none with an error naming the saw and the operation.
    SawPath* PathAt(int i, const char* operation);
    // Path i becomes the current one at once, heading for its B end or its A end.
    void TakePath(int pathIndex, bool headForB, const char* operation);
};
