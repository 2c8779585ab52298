#pragma once
// Developer tools exist only in a developer run (--dev). A tool that a scene or template carries
// into a play build destroys its object at its creation, before it builds a control or reads a key.
namespace engine {
class Component;
}

namespace debug_tools {

// True in a developer run. Otherwise logs "Debug tool refused outside a developer run: <type>",
// destroys the component's object and returns false.
bool Allowed(engine::Component& tool);

}  // namespace debug_tools
