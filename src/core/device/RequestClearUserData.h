#pragma once
// The panel that asks for the deletion of the player's data by e-mail: a request step, a fade to a
// confirmation step, and the e-mail to the support addresses. Also the link button OpenURL and the
// ClearUserData marker.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

class RequestClearUserData : public engine::Component {
public:
    static constexpr const char* kSubject = "BRASKWOLDE (GooglePlay) Feedback";

    // --- fields, in declaration order ---
    engine::Ref<engine::RectTransform> layoutTr;
    engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
    engine::Ref<engine::ContentSizeFitter> contentSizeFitter;
    std::vector<engine::Ref<engine::GameObject>> requestObjects;
    std::vector<engine::Ref<engine::Image>> requestImages;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::CanvasGroup> confirmCG;
    std::vector<engine::Ref<engine::GameObject>> confirmObjects;
    float speed = 4;  // alpha units per second
    engine::SequenceHandle transitionRoutine;
    // The game's support addresses (configuration of the game, set on the panel's template).
    std::string supportAddress = "support@pellowen.com";
    std::string secondSupportAddress = "privacy@pellowen.com";

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    void ClearUserData();
    void Confirm();
    void Cancel() {}
    // The text escaped for a URL, every blank written as "%20".
    static std::string MyEscapeURL(const std::string& url);
    // The address Confirm opens.
    std::string MailLink() const;

private:
    engine::Sequence Transition();
    void SetRequestAlpha(float a);
};

// A link button: opens `openURL` in the system browser.
class OpenURL : public engine::Component {
public:
    std::string openURL;
    void Serialize(engine::Archive& ar) override;
    void OpenURLBrowser();
};

// A marker without behaviour.
class ClearUserData : public engine::Component {};
