#pragma once
// The drop area of a castle: it marks the settings of every placed object that lies inside it, so a
// drag or a move that ends outside the castle can be undone.
#include "engine/kernel/object.h"

namespace tools::editor {

class CastleTrigger : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace tools::editor
