#pragma once
// The castle's rats tutorial: the first time the castle opens while the Sofia rats event runs, the
// frog tells the player about the dungeon door ("RatsTutorState" 0 becomes 1); a pointer panel
// shows the door until the door is pressed.
#include "engine/kernel/object.h"

class UI_Panel;

class UI_RatsCastleTutor : public engine::Component {
public:
    engine::Ref<UI_Panel> FrogSayPanel1;
    engine::Ref<UI_Panel> DoorFocusPanel;

    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DoorPressed();
    bool subscribed_ = false;
};
