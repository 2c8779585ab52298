#pragma once
// Screenshot keys: K renders the listed cameras offscreen at Koef times the screen size and writes
// the last as a PNG; L writes the screen, enlarged by Koef as a whole factor. Files go into the
// working folder, named by the local minute and second ("7_5_.png").
#include <string>
#include <vector>

#include "engine/kernel/object.h"

namespace engine {
class Camera;
}

class HiResScreenShots : public engine::Component {
public:
    struct Cameras {
        engine::Ref<engine::Camera> Cam;
        void Serialize(engine::Archive& ar);
    };
    int resWidth = 0, resHeight = 0;
    float Koef = 1;
    std::vector<Cameras> Cams;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // "<minute>_<second>_.png" of the local time now.
    static std::string ScreenShotName();
    // False (logged) when nothing was written.
    bool TakeHiResShot();
    bool TakeScreenShot();

private:
    static constexpr int kMaxSide = 8192;
};
