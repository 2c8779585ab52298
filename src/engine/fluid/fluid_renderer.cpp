/*
 * Turns a solver's active particles into draw commands, as a smooth body, as circles, or as a mix
 * of both. Draw picks the solver, maps solver indices to the particle renderers that cover them,
 * then queues the surface and the circles; both passes read that map, so it has to be rebuilt
 * first. The surface pass only copies its inputs into a Surface, and the grid work waits until the
 * deferred commands are asked for or lastCommandCount needs a total. The queued callback shares
 * ownership of that copy and needs nothing else from this component.
 */
#include "engine/fluid/fluid_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/fluid/fluid_emitter.h"
#include "engine/fluid/fluid_particle_renderer.h"
#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/registry.h"
#include "engine/render/renderer.h"

namespace engine {

void FluidRenderer::Serialize(Archive& ar) {
    ar("solver", solver);
    ar("foam", foam);
    ar("thickness1", thickness1);
    ar("thickness2", thickness2);
    ar("thicknessCutoff", thicknessCutoff);
    ar("renderScale", renderScale);
    ar("radiusScale", radiusScale);
    ar("drawAsSpheres", drawAsSpheres);
    ar("sphereColor", sphereColor);
    ar("useSphereColor", useSphereColor);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
    ar("drawZ", drawZ);
}

void FluidRenderer::Awake() {
    loadedSphereColor_ = sphereColor;
    loadedUseSphereColor_ = useSphereColor;
    FluidSystem::Get().AddRenderer(this);
}

void FluidRenderer::OnDestroy() { FluidSystem::Get().RemoveRenderer(this); }

void FluidRenderer::SetDrawAsSpheres(bool on, Color color) {
    drawAsSpheres = on;
    sphereColor = color;
    useSphereColor = true;
}

// Only the colour pair goes back; drawAsSpheres keeps whatever SetDrawAsSpheres last gave it.
void FluidRenderer::RestoreColor() {
    sphereColor = loadedSphereColor_;
    useSphereColor = loadedUseSphereColor_;
}

// Looked up again on each Draw rather than cached, so a change of the default solver shows at the
// next frame.
FluidSolver* FluidRenderer::Target() {
    if (FluidSolver* s = solver.get()) return s;
    if (FluidSolver* s = GetComponent<FluidSolver>()) return s;
    return FluidSystem::Get().DefaultSolver();
}

// Null entries are dropped. An empty list means that every particle follows this renderer's own
// settings again.
void FluidRenderer::SetParticleRenderers(const std::vector<FluidParticleRenderer*>& renderers) {
    particleRenderers_.clear();
    for (FluidParticleRenderer* r : renderers)
        if (r) particleRenderers_.emplace_back(r);
}

// Builds the per-index lookup for one Draw. live_ holds raw pointers taken from the Refs, so it
// must be refilled before each use. If two renderers cover the same emitter, the later one in the
// list wins, because it overwrites the earlier entries.
void FluidRenderer::MapParticleRenderers(FluidSolver& s) {
    live_.clear();
    rendererOf_.clear();
    if (particleRenderers_.empty()) return;
    rendererOf_.assign(static_cast<size_t>(s.particleCount()), -1);
    for (const Ref<FluidParticleRenderer>& ref : particleRenderers_) {
        const FluidParticleRenderer* r = ref.get();
        // Positions in live_ are stored as 16-bit signed values with -1 for none, so the list
        // stops at 32767 entries (indices 0 to 32766).
        if (!r || live_.size() >= 32767) continue;
        FluidEmitter* e = r->emitter();
        if (!e || e->boundSolver() != &s) continue;
        const std::int16_t k = static_cast<std::int16_t>(live_.size());
        live_.push_back(r);
        for (int idx : e->solverIndices())
            if (idx >= 0 && idx < static_cast<int>(rendererOf_.size())) rendererOf_[static_cast<size_t>(idx)] = k;
    }
}

const FluidParticleRenderer* FluidRenderer::RendererOf(int solverIndex) const {
    if (rendererOf_.empty()) return nullptr;
    std::int16_t k = rendererOf_[static_cast<size_t>(solverIndex)];
    return k >= 0 ? live_[static_cast<size_t>(k)] : nullptr;
}

// Letting go of surface_ first matters: DrawSurface reuses a buffer only when nothing else holds
// it. The sphere pass runs in surface mode too, since single particle renderers may ask for
// spheres.
void FluidRenderer::Draw() {
    lastCommands_ = 0;
    surface_.reset();
    FluidSolver* s = Target();
    if (!s || s->particleCount() == 0) return;
    MapParticleRenderers(*s);
    if (!drawAsSpheres) DrawSurface(*s);
    DrawSpheres(*s);
}

void FluidRenderer::DrawSpheres(FluidSolver& s) {
    const ParticleFluid& core = s.core();
    Renderer& r = Renderer::Get();
    Rect view = r.MainCamera().WorldView();
    for (int i = 0; i < core.Count(); ++i) {
        if (!core.IsActive(i)) continue;
        const FluidParticleRenderer* pr = RendererOf(i);
        if (pr && !pr->isActiveAndEnabled()) continue;
        // Without the renderer's own sphere mode only the particle renderers in sphere mode draw here.
        if (!drawAsSpheres && !(pr && pr->drawAsSpheres)) continue;
        // The two scales multiply: a particle radius of 0.1 with scales 1 and 1.5 gives a circle
        // of radius 0.15.
        const float rad = core.settings.radius * radiusScale * (pr ? pr->radiusScale : 1.0f);
        Vec2 p = core.Position(i);
        if (p.x < view.x - rad || p.x > view.x + view.width + rad || p.y < view.y - rad ||
            p.y > view.y + view.height + rad)
            continue;
        DrawCommand c;
        c.kind = DrawKind::Circle;
        c.center = p;
        c.size = {rad, rad};
        // Colour priority: this renderer's override, which counts only in its own sphere mode,
        // then the particle renderer's colour, then the particle's own.
        if (drawAsSpheres && useSphereColor) c.color = sphereColor;
        else if (pr && pr->useColor) c.color = pr->color;
        else c.color = core.ParticleColor(i);
        Emit(r, std::move(c));
    }
}

namespace {
// Every command of the fluid renderer: its ordering and its owner.
void Order(DrawCommand& c, int sortingLayer, int sortingOrder, float z) {
    c.sortingLayer = sortingLayer;
    c.sortingOrder = sortingOrder;
    c.z = z;
    c.owner = "FluidRenderer";
}
}  // namespace

void FluidRenderer::Emit(Renderer& r, DrawCommand c) {
    Order(c, sortingLayer, sortingOrder, drawZ);
    r.Submit(std::move(c));
    ++lastCommands_;
}

// What the surface of one frame is made from, and the grid it is built on once the frame is read.
struct FluidRenderer::Surface {
    struct Splat {
        Vec2 p;
        Color col;
        float reach;
    };
    std::vector<Splat> splats;  // the particles in the surface, in solver order
    Rect view{};
    float reach = 0, cell = 0, cut = 0;
    int foam = 0, thickness2 = 0;
    int sortingLayer = 0, sortingOrder = 0;
    float z = 0;
    bool built = false;
    std::vector<DrawCommand> commands;
    // Kept apart from commands.size(), because the deferred callback moves the commands out and
    // clears the list while the count must survive.
    int count = 0;
    std::vector<float> density;
    std::vector<float> colorSum;  // r, g, b, a per cell

    void Build();
};

// Asking for the count forces the grid to be built now. The commands then stay in the Surface
// until the deferred callback collects them, and the built flag keeps that callback from doing the
// work twice.
int FluidRenderer::lastCommandCount() const {
    if (!surface_) return lastCommands_;
    surface_->Build();
    return lastCommands_ + surface_->count;
}

// Snapshots everything Build needs, so particles that move or settings that change after this call
// do not alter the queued frame. A buffer with a use count of 1 is held by buffers_ alone and can
// be refilled; if both are still held elsewhere, a one-off Surface is allocated.
void FluidRenderer::DrawSurface(FluidSolver& s) {
    const ParticleFluid& core = s.core();
    Renderer& rend = Renderer::Get();
    const float pr = core.settings.radius;
    // The last frame, read or not, may still hold the other buffer.
    for (auto& b : buffers_) {
        if (!b) b = std::make_shared<Surface>();
        if (b.use_count() == 1) {
            surface_ = b;
            break;
        }
    }
    if (!surface_) surface_ = std::make_shared<Surface>();
    Surface& sf = *surface_;
    sf.built = false;
    sf.commands.clear();
    sf.count = 0;
    // With a particle radius of 0.1 and the default settings, the reach is 0.1 * 0.8 * 2 = 0.16
    // and a cell is 0.05 wide.
    sf.reach = pr * 0.8f * static_cast<float>(std::max(1, thickness1));
    sf.cell = pr * 0.5f / std::max(0.1f, renderScale);
    sf.view = rend.MainCamera().WorldView();
    // The floor also protects the colour average in Build, which divides by densities of at least
    // cut.
    sf.cut = std::max(0.01f, thicknessCutoff);
    sf.foam = foam;
    sf.thickness2 = thickness2;
    sf.sortingLayer = sortingLayer;
    sf.sortingOrder = sortingOrder;
    sf.z = drawZ;
    sf.splats.clear();
    // Particles in the surface: live, and not hidden or drawn as spheres by their particle renderer.
    for (int i = 0; i < core.Count(); ++i) {
        if (!core.IsActive(i)) continue;
        const FluidParticleRenderer* own = RendererOf(i);
        // The counterpart of the test in DrawSpheres: in surface mode an active particle lands in
        // one of the two passes, or in neither when its particle renderer is off.
        if (own && !(own->isActiveAndEnabled() && !own->drawAsSpheres)) continue;
        // The lower limit of 0.1 keeps a radius scale of 0 from giving a reach of 0, which Build
        // would divide by.
        const float reachI = own ? sf.reach * std::max(0.1f, own->radiusScale) : sf.reach;
        sf.splats.push_back({core.Position(i), own && own->useColor ? own->color : core.ParticleColor(i), reachI});
    }
    if (sf.splats.empty()) return;
    // The lambda captures the shared pointer and not this, so the Surface outlives a renderer
    // destroyed before the commands are read.
    rend.SubmitDeferred([surface = surface_](std::vector<DrawCommand>& out) {
        surface->Build();
        for (DrawCommand& c : surface->commands) out.push_back(std::move(c));
        surface->commands.clear();
    });
}

// Runs at most once per filled Surface: splat the particles into the grid, then turn each row into
// rectangles. An early return leaves count at 0 and commands empty.
void FluidRenderer::Surface::Build() {
    if (built) return;
    built = true;
    float cell = this->cell;
    // Grid over the particles that the camera can see.
    float mnx = 1e30f, mny = 1e30f, mxx = -1e30f, mxy = -1e30f;
    for (const Splat& sp : splats) {
        mnx = std::min(mnx, sp.p.x);
        mxx = std::max(mxx, sp.p.x);
        mny = std::min(mny, sp.p.y);
        mxy = std::max(mxy, sp.p.y);
    }
    // Without splats the bounds keep their starting values, with the minimum above the maximum.
    if (mnx > mxx) return;
    mnx = std::max(mnx - reach, view.x);
    mny = std::max(mny - reach, view.y);
    mxx = std::min(mxx + reach, view.x + view.width);
    mxy = std::min(mxy + reach, view.y + view.height);
    if (mnx >= mxx || mny >= mxy) return;
    const int maxSide = 640;
    // Limits the grid by coarsening it: a visible span of 20 units at a cell of 0.02 would need
    // 1000 cells, so the cell grows to 20 / 640 = 0.03125.
    cell = std::max(cell, std::max(mxx - mnx, mxy - mny) / static_cast<float>(maxSide));
    const int gw = static_cast<int>((mxx - mnx) / cell) + 1, gh = static_cast<int>((mxy - mny) / cell) + 1;
    const size_t cells = static_cast<size_t>(gw) * static_cast<size_t>(gh);
    density.assign(cells, 0.0f);
    colorSum.assign(cells * 4, 0.0f);

    const float inv = 1.0f / cell;
    for (const Splat& sp : splats) {
        const float reachI = sp.reach;
        const float reach2 = reachI * reachI;
        const int rc = static_cast<int>(std::ceil(reachI * inv));
        Vec2 p = sp.p;
        int cx = static_cast<int>((p.x - mnx) * inv), cy = static_cast<int>((p.y - mny) * inv);
        if (cx < -rc || cy < -rc || cx >= gw + rc || cy >= gh + rc) continue;
        const Color& col = sp.col;
        for (int y = std::max(0, cy - rc); y <= std::min(gh - 1, cy + rc); ++y) {
            float dy = mny + (static_cast<float>(y) + 0.5f) * cell - p.y;
            for (int x = std::max(0, cx - rc); x <= std::min(gw - 1, cx + rc); ++x) {
                float dx = mnx + (static_cast<float>(x) + 0.5f) * cell - p.x;
                // The weight falls from 1 at the particle to 0 at its reach. At half the reach q
                // is 0.75 and the weight 0.5625. With a cut of 0.35 a lone particle therefore
                // fills a disc of about 0.64 of its reach, and overlapping particles add up and
                // close the gaps between them.
                float q = 1.0f - (dx * dx + dy * dy) / reach2;
                if (q <= 0) continue;
                float w = q * q;
                size_t c = static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x);
                density[c] += w;
                colorSum[c * 4 + 0] += col.r * w;
                colorSum[c * 4 + 1] += col.g * w;
                colorSum[c * 4 + 2] += col.b * w;
                colorSum[c * 4 + 3] += col.a * w;
            }
        }
    }

    // Cells over the threshold, as runs of one (quantised) colour per row. Near the edge of the
    // body (density under twice the threshold) the foam rim lightens the colour.
    auto cellColor = [&](size_t c) {
        float d = density[c];
        Color col{colorSum[c * 4] / d, colorSum[c * 4 + 1] / d, colorSum[c * 4 + 2] / d, colorSum[c * 4 + 3] / d};
        // The halving is an integer division. For thickness2 = 2 the factor is (1 + 1 + 1) * 0.75
        // = 2.25, so with a cut of 0.35 the rim takes in densities from 0.35 up to 0.7875.
        if (foam > 0 && d < cut * static_cast<float>(1 + std::max(1, thickness2) / 2 + 1) * 0.75f)
            col = Color::Lerp(col, Color{1, 1, 1, col.a}, 0.3f);
        // Rounding to steps of 1/24 lets neighbouring cells with almost the same colour compare
        // equal and join one run: 0.51 and 0.49 both become 0.5. Finer steps would mean more
        // commands.
        auto qz = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 24.0f) / 24.0f; };
        return Color{qz(col.r), qz(col.g), qz(col.b), qz(col.a)};
    };
    for (int y = 0; y < gh; ++y) {
        int x = 0;
        while (x < gw) {
            size_t c = static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x);
            if (density[c] < cut) { ++x; continue; }
            Color col = cellColor(c);
            int x1 = x + 1;
            while (x1 < gw) {
                size_t c1 = static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x1);
                if (density[c1] < cut || !(cellColor(c1) == col)) break;
                ++x1;
            }
            DrawCommand cmd;
            cmd.kind = DrawKind::Rect;
            // x1 is one past the end of the run. Cells 2 to 4 give x = 2 and x1 = 5, so the centre
            // lies 3.5 cells in and the width is 3 cells.
            cmd.center = {mnx + (static_cast<float>(x + x1) * 0.5f) * cell, mny + (static_cast<float>(y) + 0.5f) * cell};
            cmd.size = {static_cast<float>(x1 - x) * cell, cell * 1.6f};  // rows overlap: no seams between them
            cmd.color = col;
            Order(cmd, sortingLayer, sortingOrder, z);
            commands.push_back(std::move(cmd));
            ++count;
            x = x1;
        }
    }
}

LF_REGISTER_COMPONENT(FluidRenderer)

}  // namespace engine
