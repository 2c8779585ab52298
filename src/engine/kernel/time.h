#pragma once
// The engine clocks. Game time is scaled and stands still at time scale 0; unscaled and real time
// always run. The frame driver (engine::Engine) advances them.
namespace engine {
struct Time {
    static inline float deltaTime = 0;            // scaled step of this frame (inside a physics step: the step time)
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;                // scaled time since start
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;   // the physics step
    static inline double fixedTime = 0;
    static inline float fixedUnscaledDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline int frameCount = 0;
    static inline int targetFrameRate = -1;
    static inline bool inFixedStep = false;
    static inline float frameDeltaTime = 0;       // scaled step of the frame, also during physics steps

    static void Reset() {
        deltaTime = unscaledDeltaTime = frameDeltaTime = 0;
        time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
        timeScale = 1;
        fixedDeltaTime = fixedUnscaledDeltaTime = 0.02f;
        frameCount = 0;
        targetFrameRate = -1;
        inFixedStep = false;
    }
};
}  // namespace engine
