#include "tools/debug/DebugGate.h"

#include <string>

#include "engine/application.h"
#include "engine/kernel/log.h"
#include "engine/kernel/object.h"

namespace debug_tools {

bool Allowed(engine::Component& tool) {
    if (engine::Application::DevMode()) return true;
    engine::Log::Error("Debug tool refused outside a developer run: " + std::string(tool.TypeName()));
    engine::Object::Destroy(tool.gameObject());
    return false;
}

}  // namespace debug_tools
