/*
 * Moves a saw between the ends of its current path, straight towards one end at a fixed step per
 * frame, and fires that end's event on arrival. Level calls either replace the path at once or
 * leave it in nextPath, which Update takes over when the saw is near an end of the new path.
 * currentPath and nextPath point into sawPoints, which owns the entries. With no current path the
 * saw neither moves nor spins.
 */
#include "mechanics/hazards/EnvironmentSawSimple.h"

#include <cmath>
#include <string>

#include "actors/Health.h"
#include "actors/LayerController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"
#include "engine/physics/collider2d.h"

LF_REGISTER_COMPONENT(EnvironmentSawSimple)
LF_REGISTER_METHOD(EnvironmentSawSimple, SetSawStopped)
LF_REGISTER_METHOD(EnvironmentSawSimple, SetPathAtIndex)
LF_REGISTER_METHOD(EnvironmentSawSimple, SetPathAtIndexAndGoA)
LF_REGISTER_METHOD(EnvironmentSawSimple, SetPathAtIndexAndGoB)
LF_REGISTER_METHOD(EnvironmentSawSimple, SetFinishPastIndex)

engine::Vec3 SawPath::GetB(engine::Vec3 t) const {
    // With home (1, 0), pathPoint (2, 0), rotation 0 and distance 4, A is (3, 0) and B is (3, 4).
    // A rotation of 90 puts B at (-1, 0).
    return t + pathPoint + engine::Quat::EulerZ(pathRotation) * engine::Vec3::Up() * pathDistance;
}

void SawPath::Serialize(engine::Archive& ar) {
    ar("pathPoint", pathPoint);
    ar("pathRotation", pathRotation);
    ar("pathDistance", pathDistance);
    ar("onA", onA);
    ar("onB", onB);
}

void EnvironmentSawSimple::Serialize(engine::Archive& ar) {
    ar("damage", damage);
    ar("rotationSpeed", rotationSpeed);
    ar("motionSpeed", motionSpeed);
    ar("goToB", goToB);
    ar("startPosition", startPosition);
    auto& j = ar.data();
    if (ar.reading()) {
        // A missing or null list leaves the present paths alone.
        if (!j.is_object() || !j.contains("sawPoints") || j["sawPoints"].is_null()) {
        } else if (!j["sawPoints"].is_array()) {
            ar.WrongType("sawPoints", j["sawPoints"]);
        } else {
            sawPoints.clear();
            for (auto& item : j["sawPoints"]) {
                // The default entry keeps later paths at their own index, which the setters rely
                // on.
                if (!item.is_object()) ar.WrongType("sawPoints", item);  // an entry of defaults in its place
                auto p = std::make_unique<SawPath>();
                engine::Archive sub(true, item, ar.context(), "sawPoints.");
                p->Serialize(sub);
                sawPoints.push_back(std::move(p));
            }
        }
    } else {
        nlohmann::json arr = nlohmann::json::array();
        for (auto& p : sawPoints) {
            nlohmann::json item = nlohmann::json::object();
            engine::Archive sub(false, item, ar.context());
            p->Serialize(sub);
            arr.push_back(std::move(item));
        }
        j["sawPoints"] = std::move(arr);
    }
    ar("isStopped", isStopped);
}

SawPath& EnvironmentSawSimple::AddPath() {
    sawPoints.push_back(std::make_unique<SawPath>());
    // Each path is its own allocation, so this pointer holds when the list grows.
    if (!currentPath) currentPath = sawPoints.front().get();
    return *sawPoints.back();
}

void EnvironmentSawSimple::Awake() {
    if (sawPoints.empty()) {
        engine::Log::Error("EnvironmentSawSimple " + name() + ": no saw paths; the saw stays still");
        return;
    }
    currentPath = sawPoints.front().get();
}

void EnvironmentSawSimple::Update() {
    if (!currentPath) return;
    // The angle comes from total time, so it gathers no frame error: at 10000 degrees a second,
    // one second gives 280. The double product keeps precision as time grows.
    const double turn = std::fmod(engine::Time::time * static_cast<double>(rotationSpeed), 360.0);
    transform().SetRotation(engine::Quat::EulerZ(static_cast<float>(turn)));
    if (isStopped) return;

    const float dt = engine::Time::deltaTime;
    const engine::Vec3 pos = transform().position();
    if (nextPath) {
        // Slightly over one frame's travel, so the saw cannot step past an end unnoticed: speed 5
        // and a 0.02 s frame move 0.1 and give a reach of 0.13.
        const float step = motionSpeed * dt * 1.3f;
        const float dA = engine::Vec2::Distance(pos.xy(), nextPath->GetA(startPosition).xy());
        const float dB = engine::Vec2::Distance(pos.xy(), nextPath->GetB(startPosition).xy());
        if (dA < step || dB < step) {
            currentPath = nextPath;
            nextPath = nullptr;
            // Joining at A means heading for B; joining at B leaves the heading as it was.
            if (dA < dB) goToB = true;
        }
    }
    const engine::Vec3 target = goToB ? currentPath->GetB(startPosition) : currentPath->GetA(startPosition);
    const engine::Vec2 to = target.xy() - pos.xy();
    const float distance = to.Length();
    transform().SetPosition(pos + engine::Vec3(to.Normalized() * (motionSpeed * dt), 0));
    // The distance is from before the move. From 0.12 away the saw moves 0.1, stops 0.02 short and
    // turns; from 0.04 it overshoots by 0.06 and comes back next frame.
    if (distance < motionSpeed * dt * 1.3f) {
        const bool wasGoingToB = goToB;
        // The turn precedes the event, so a listener that calls SetPathAtIndexAndGoA or
        // SetPathAtIndexAndGoB has the last word on the heading. The reached path is kept aside
        // because such a listener also changes currentPath.
        goToB = !goToB;
        SawPath* reached = currentPath;
        if (wasGoingToB) reached->onB.Invoke();
        else reached->onA.Invoke();
    }
}

void EnvironmentSawSimple::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!LayerController::IsKillable(go->layer())) return;
    if (Health* health = go->GetComponent<Health>()) health->GetDamage(damage, Health::MECHANIC);
}

SawPath* EnvironmentSawSimple::PathAt(int i, const char* operation) {
    if (i >= 0 && i < static_cast<int>(sawPoints.size())) return sawPoints[static_cast<size_t>(i)].get();
    engine::Log::Error("EnvironmentSawSimple " + name() + ": " + operation + " with path " + std::to_string(i) +
                       " of " + std::to_string(sawPoints.size()) + "; ignored");
    return nullptr;
}

void EnvironmentSawSimple::SetPathAtIndex(int pathIndex) {
    if (SawPath* p = PathAt(pathIndex, "SetPathAtIndex")) nextPath = p;
}

void EnvironmentSawSimple::TakePath(int pathIndex, bool headForB, const char* operation) {
    SawPath* p = PathAt(pathIndex, operation);
    if (!p) return;
    // Drops a pending handover, which would otherwise pull the saw off the path chosen here. The
    // saw does not jump; it travels straight from where it is to the chosen end.
    nextPath = nullptr;
    currentPath = p;
    goToB = headForB;
}

void EnvironmentSawSimple::SetPathAtIndexAndGoA(int pathIndex) { TakePath(pathIndex, false, "SetPathAtIndexAndGoA"); }
void EnvironmentSawSimple::SetPathAtIndexAndGoB(int pathIndex) { TakePath(pathIndex, true, "SetPathAtIndexAndGoB"); }

void EnvironmentSawSimple::SetFinishPastIndex(int index) {
    if (index < 1 || index > static_cast<int>(sawPoints.size())) {
        engine::Log::Error("EnvironmentSawSimple " + name() + ": SetFinishPastIndex with index " + std::to_string(index) +
                           " of " + std::to_string(sawPoints.size()) + "; ignored");
        return;
    }
    SawPath& past = *sawPoints[static_cast<size_t>(index - 1)];
    // Cleared first, so repeated calls do not pile up handovers to different paths.
    past.onB.RemoveAllListeners();
    engine::Ref<EnvironmentSawSimple> self(this);
    past.onB.AddListener([self, index] {
        if (EnvironmentSawSimple* s = self.get()) s->SetPathAtIndex(index);
    });
}
