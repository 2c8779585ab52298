#pragma once
// Animation state: tracks of playing animations over a skeleton, with mixing, completion and event
// notices.
//
// Update(dt) advances every track. Inside it, for the current entry of each track and in time order:
//  - keyed events raise EventNotice once for every pass through their time (a pass covers the
//    track times [previous, now) of the update, so an event at 0 fires in the first update);
//  - at the end of each loop (looping) or on reaching the end (once, not looping) Complete is raised.
// Both notices are multicast events with the kernel's semantics (duplicates, remove takes one,
// raise over a snapshot) and are raised for any entry of the state. A handler may set a new
// animation; the replaced entry then raises nothing more.
//
// Mixing: setting an animation while one plays cross-fades from the old pose to the new over the
// new entry's mixDuration (the state's defaultMix unless changed). The pose is a linear blend.
//
// Entries are owned by the state. An entry that stops being current stays readable until 64 later
// entries of the same state have been retired, so a caller's cached pointer does not dangle at once.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/kernel/event.h"

namespace engine {

class Skeleton;
class AnimationState;

class TrackEntry {
public:
    Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float trackTime = 0;     // seconds since the entry started (scaled by the entry's timeScale)
    float timeScale = 1;
    float mixDuration = 0;   // seconds to cross-fade from the previous entry
    float mixTime = 0;       // seconds of the cross-fade done
    TrackEntry* mixingFrom = nullptr;  // the entry being faded out, or null

    // The time within the animation: wraps for loops, clamps at the end otherwise.
    float AnimationTime() const;
    float AnimationEnd() const { return animation ? animation->duration : 0; }
    bool IsComplete() const;  // a loop or the end was reached at least once
    const std::string& AnimationName() const;
    // How far the cross-fade into this entry is, 0..1 (1 without mixing).
    float MixAlpha() const;

private:
    friend class AnimationState;
    bool applied_ = false;     // updated at least once
    bool completed_ = false;
};

class AnimationState {
public:
    AnimationState() = default;
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Sets the animation of a track now, returning its entry; null (logged) for no animation.
    TrackEntry* SetAnimation(int track, Animation* animation, bool loop);
    // By name through `data`; an unknown name is logged and nothing changes (null).
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop, const SkeletonData* data);
    // Fades the track out to the empty animation over `mixDuration`; null when the track is empty.
    TrackEntry* SetEmptyAnimation(int track, float mixDuration);
    // Every track that plays something fades out to the empty animation.
    void SetEmptyAnimations(float mixDuration);
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances all tracks by dt (already scaled) and raises the notices.
    void Update(float dt);
    // Poses the skeleton: setup pose, then the tracks in order (track 0 blended with its mix).
    void Apply(Skeleton& skeleton) const;

    float defaultMix = 0.1f;  // the mix of a new entry that replaces another
    float timeScale = 1;

    engine::Event<TrackEntry*> Start;     // an entry became current
    engine::Event<TrackEntry*> End;       // an entry stopped being current (replaced or cleared)
    engine::Event<TrackEntry*> Complete;  // a loop or the end of an entry's animation was reached
    engine::Event<TrackEntry*, const EventKey&> EventNotice;  // a keyed event was passed

private:
    TrackEntry* NewEntry(int track, Animation* animation, bool loop);
    void Retire(TrackEntry* e);
    void UpdateEntry(int track, TrackEntry* e, float dt);

    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> live_;
    std::deque<std::unique_ptr<TrackEntry>> retired_;
};

}  // namespace engine
