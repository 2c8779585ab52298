#pragma once
// The level camera. On each physics step it eases the orthographic size towards a size derived from
// the screen's shape, eases its position towards its target (the knight, his ghost, the knight and
// the princess together, or a temporary point of interest), keeps itself inside a rectangular limit
// area and applies a random shake. When the level is over it zooms in on its target, once any panel
// that announces itself as "GetPanel" has closed.
//
// Every clamp here tests the lower bound first: when the lower bound exceeds the upper one, the lower
// bound wins.
#include <string>

#include "core/flow/EventsController.h"
#include "core/flow/WinLooseCondition.h"
#include "core/rig/Singleton.h"
#include "engine/kernel/event.h"
#include "engine/kernel/sequence.h"
#include "engine/math.h"

namespace engine {
class Camera;
struct PointerEventData;
}  // namespace engine
class CameraLevelSettings;

class CameraController : public Singleton<CameraController> {
public:
    static inline engine::Event<> LookAtTemporaryTarget;
    static inline engine::Event<> LookAtMainTarget;

    // --- fields, in declaration order ---
    bool lockLengthToCamera = true;
    bool allowDragMotion = false;
    float worldLength = 2;
    float worldHeigh = 0;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> offsetTransform;
    float farClipPlane = 15;
    float fieldOfView = 60;
    engine::Vec2 screenSize{1125, 2436};
    float orthSize = 9;
    float orthographicSizeZoom = 1.75f;
    float zoomSpeed = 1;
    float touchInputSensitivity = 5;
    float followCartSpeed = 5;
    bool orthographicCamera = false;
    bool limitCemera = false;
    float ShakingTimer = 0;
    float ShakingPower = 1;
    engine::Vec2 camBoundsSize;
    engine::Vec3 startPosotion;
    bool camZoom = false;
    bool isActiveGetPanel = false;
    engine::Ref<CameraLevelSettings> overrideSettings;
    bool blockZoom = false;
    bool isTemporaryTargetShown = false;
    engine::SequenceHandle temporaryTargetRoutine;
    engine::Ref<engine::GameObject> temporaryTarget;
    engine::SequenceHandle returnRoutine;
    engine::Ref<engine::GameObject> camTarget;
    engine::Ref<engine::GameObject> secondTarget;
    engine::Vec3 desiredPosition;
    float cameraWidthSize = 0, cameraHeighSize = 0;

    // The live camera (a weak handle).
    static CameraController* instance() { return instance_.get(); }

    void SetTarget(engine::Transform* t1);
    void SetTarget(engine::Transform* target, engine::Transform* sTarget);
    void ClearTarget();
    void SetTemporaryTarget(engine::Vec3 position, float lookAtHimTime);
    engine::Transform* TemporaryTarget() const;
    void ShakeCamera(float timer, float power) {
        ShakingTimer = timer;
        ShakingPower = power;
    }
    void DisableZoom() { blockZoom = true; }
    bool CanOverrideCamera() const { return !camZoom; }
    engine::Vec3 GetTopRightPoint() const;
    engine::Vec3 GetBotLeftPoint() const;
    void ReturnToStartposition();

    void CameraOrthograpicControl();
    void FollowTarget();
    void LimitCameraMovement();
    void CalculateCameraLimitArea(float distance, bool getLimits);
    float SizeByScreen(float rawSize);
    void MoveCamera(const engine::PointerEventData& pointer);
    void ShakeLogic();
    void OnDrag(const engine::PointerEventData& pointer);

    // A clamp that tests the lower bound first (the lower bound wins over a smaller upper one).
    static float ClampLowFirst(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? std::max(hi, lo) : v); }

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnGameOver(WinLooseCondition::Condition, Core::EGameEvent);
    void OnPanelActivate(std::string message);
    void OnPanelDeactivate(std::string message);
    engine::Sequence ZoomAfterPanel();
    engine::Sequence TemporaryLook(float lookAtHimTime);
    engine::Sequence ReturnSequence();
    float BaseSize() const { return camZoom ? orthographicSizeZoom : orthSize; }
    engine::Camera* Cam();

    static inline engine::Ref<CameraController> instance_;
    bool camMissingLogged_ = false;
};

// The limit area and camera tuning of one level: a rectangle (its size is the area's full width and
// height) whose values the camera takes each frame until it zooms.
class CameraLevelSettings : public engine::Component {
public:
    bool lockCamera = true;
    engine::Ref<CameraController> m_cameraController;
    float worldLength = 2;
    float worldHeigh = 0;
    float fieldOfView = 60;
    float orthographicSize = 9.5f;
    float orthographicSizeZoom = 1.75f;
    float zoomSpeed = 1;
    float touchInputSensitivity = 5;
    float followCartSpeed = 5;
    bool autoSetTarget = true;
    bool allowDragMotion = false;
    engine::Ref<engine::GameObject> cameraTarget;
    engine::Vec2 size{4, 8};  // the rectangle's full width and height

    void OverrideCameraSettings();
    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void Update() override { OverrideCameraSettings(); }
};

// Pins an object to a fixed screen point (pixels, and a depth) of the main camera.
class ObjectToCameraBinder : public engine::Component {
public:
    engine::Ref<engine::GameObject> objectToBind;
    engine::Vec3 objectOffset;
    bool bindState = false;
    engine::SequenceHandle routine;

    void Bind();
    void Unbind();
    void Serialize(engine::Archive& ar) override;
    void Start() override;

private:
    engine::Sequence Pin();
};
