#pragma once
// A video player: plays a film with a clock, and raises the loop-point notice when the film reaches
// its end (then stops, or starts over when looping).
//
// There is no film decoder in this engine: where a film would be, the player shows a placeholder
// film made of title cards (a coloured card with a title and a caption, each for its duration),
// drawn over the whole screen in screen space at the player's sorting layer and order. A named
// film file (`url`, under content/) that is missing or cannot be decoded plays the placeholder and
// says so once in the log. Widgets drawn on a canvas with a higher sorting order (subtitles) show
// on top of it.
//
// Timing: the clock runs on unscaled time times `playbackSpeed`, advanced once per frame in the
// video system's frame step (after the Update hooks and the sequences, see world.h), so a sequence
// that reads `time()` sees the clock of the previous frame's step. The film is drawn while it plays
// or is paused; a stopped or finished film draws nothing, and its `overlays` (objects that belong
// to the showing film, such as its skip control) are active only while it plays or is paused.
// Serialised fields: "url", "cards" ([{"title", "caption", "duration", "background", "textColor"}]),
// "isLooping", "playOnAwake", "playbackSpeed", "sortingLayer", "sortingOrder", "overlays".
#include <string>
#include <vector>

#include "engine/kernel/event.h"
#include "engine/math.h"
#include "engine/kernel/object.h"

namespace engine {

struct FilmCard {
    std::string title;
    std::string caption;
    float duration = 2;
    Color background{0.05f, 0.05f, 0.08f, 1};
    Color textColor{1, 1, 1, 1};
    void Serialize(Archive& ar);
};

class VideoPlayer : public Component {
public:
    std::string url;
    std::vector<FilmCard> cards;
    bool isLooping = false;
    bool playOnAwake = false;
    float playbackSpeed = 1;
    int sortingLayer = 0;
    int sortingOrder = 100;
    std::vector<Ref<GameObject>> overlays;

    void Serialize(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts (or resumes) the film. A disabled player (or one on an inactive object) does not play.
    void Play();
    void Pause();
    // Stops and rewinds.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void SetTime(double t);
    // The film's length in seconds (the cards' durations together).
    double length() const;
    // The card shown at the current time (-1 when the film has no cards).
    int CurrentCard() const;

    // Raised when the film reaches its end, before it stops or starts over.
    Event<VideoPlayer*> loopPointReached;
    Event<VideoPlayer*> started;

    // The video system's steps.
    void Advance(float dt);
    void Draw() const;

private:
    void ShowOverlays(bool show);
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    bool reported_ = false;
};

}  // namespace engine
