/*
 * Steps and draws effect components from three shared lists of Refs; particle systems and mesh
 * renderers add themselves in Awake. Each frame first drops dead Refs, then steps the particle
 * systems and after them the trails. A disabled ParticleSystem is still stepped while its object
 * is active, but it is not drawn.
 */
#include "engine/fx/fx_system.h"

#include "engine/fx/mesh_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/trail_renderer.h"
#include "engine/kernel/time.h"

namespace engine {

FxSystem& FxSystem::Get() {
    static FxSystem s;
    static bool reg = false;
    if (!reg) {
        reg = true;
        World::AddSystem(&s);
    }
    return s;
}

void FxSystem::Frame() {
    std::erase_if(particles, [](const Ref<ParticleSystem>& r) { return !r; });
    std::erase_if(trails, [](const Ref<TrailRenderer>& r) { return !r; });
    std::erase_if(meshes, [](const Ref<MeshRenderer>& r) { return !r; });
    // Collision listeners called from Simulate may create particle systems, whose Awake appends to
    // particles and could invalidate the iteration, so the loop walks a copy.
    auto ps = particles;
    for (const auto& r : ps)
        if (ParticleSystem* p = r.get(); p && p->gameObject()->activeInHierarchy()) p->Simulate(Time::deltaTime);
    for (const auto& r : trails)
        if (TrailRenderer* t = r.get(); t && t->isActiveAndEnabled()) t->Track(Time::time);
}

void FxSystem::Render() {
    for (const auto& r : particles)
        if (ParticleSystem* p = r.get(); p && p->gameObject()->activeInHierarchy() && p->enabled()) p->Draw();
    for (const auto& r : trails)
        if (TrailRenderer* t = r.get(); t && t->isActiveAndEnabled()) t->Draw();
    for (const auto& r : meshes)
        if (MeshRenderer* m = r.get(); m && m->isActiveAndEnabled()) m->Draw();
}

void FxSystem::Reset() {
    particles.clear();
    trails.clear();
    meshes.clear();
}

}  // namespace engine
