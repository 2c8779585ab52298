// Lays ropes out as the level editor does and prints the result, for the level generators: for each
// requested rope (its anchor A, its hanging object B and the rope's fields) the links that
// Chain::rebuildRope makes, with their poses, records and hinges.
//
//   lornfield_rope_layout <content dir> < request.json > layout.json
//
// Request: [{"name", "position": [x, y], "A": {"position": [x, y]}, "B": {"position": [x, y], "mass",
//            "gravityScale"}, "chain": {<Chain fields as a level stores them>}}]
// Answer:  [{"name", "rbSettings": {...}, "links": [{"template", "position": [x, y, z], "rotation",
//            "scale": [x, y, z], "record": {<LinkInfo fields but references>}, "body": {...},
//            "hinge1": {"to": "A" | "previous", "enabled", "anchor", "connectedAnchor"},
//            "hinge2": {"to": "B", ...} (last link only)}]}]
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/world.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "mechanics/Chain.h"

using nlohmann::json;

namespace {
engine::GameObject* End(const std::string& name, const json& spec, bool kinematic) {
    engine::GameObject* g = engine::GameObject::Create(name);
    const json p = spec.value("position", json::array({0, 0}));
    g->transform().SetPosition({p[0].get<float>(), p[1].get<float>(), 0});
    auto* rb = g->AddComponent<engine::Rigidbody2D>();
    if (kinematic) rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    rb->SetMass(spec.value("mass", 1.0f));
    rb->SetGravityScale(spec.value("gravityScale", 1.0f));
    return g;
}

json Hinge(engine::HingeJoint2D* h, const char* to) {
    return {{"to", to},
            {"enabled", h->enabled()},
            {"anchor", {h->anchor.x, h->anchor.y}},
            {"connectedAnchor", {h->connectedAnchor.x, h->connectedAnchor.y}}};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: lornfield_rope_layout <content dir> < request.json\n";
        return 2;
    }
    engine::Log::SetEcho(false);
    engine::Resources::SetContentRoot(argv[1]);
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const json request = json::parse(text, nullptr, false);
    if (!request.is_array()) {
        std::cerr << "the request is not a JSON array\n";
        return 1;
    }
    json answer = json::array();
    for (const json& r : request) {
        engine::World::Reset();
        engine::GameObject* a = End("A", r.value("A", json::object()), true);
        engine::GameObject* b = End("B", r.value("B", json::object()), false);
        engine::World::BeginBatch();
        engine::GameObject* rope = engine::GameObject::Create(r.value("name", std::string("Rope")));
        const json p = r.value("position", json::array({0, 0}));
        rope->transform().SetPosition({p[0].get<float>(), p[1].get<float>(), 0});
        Chain* c = rope->AddComponent<Chain>();
        json fields = r.value("chain", json::object());
        engine::LoadContext ctx;
        engine::Archive in(true, fields, &ctx);
        c->Serialize(in);
        c->A = a;
        c->B = b;
        engine::World::EndBatch();
        c->rebuildRope();
        c->updateChainSettingsRB2D();
        json out;
        out["name"] = rope->name();
        json settings;
        engine::Archive sa(false, settings, nullptr);
        c->rbSettings.Serialize(sa);
        out["rbSettings"] = settings;
        json links = json::array();
        for (size_t i = 0; i < c->links.size(); ++i) {
            LinkInfo& li = c->links[i];
            engine::Transform& t = li.obj->transform();
            json l;
            l["template"] = c->templatesList[static_cast<size_t>(li.templateId)].path;
            const engine::Vec3 wp = t.position();
            const engine::Vec3 sc = t.localScale();
            l["position"] = {wp.x, wp.y, wp.z};
            l["rotation"] = t.eulerAngles().z;
            l["scale"] = {sc.x, sc.y, sc.z};
            json rec = {{"width", li.width},
                        {"widthHalf", li.widthHalf},
                        {"widthScaled", li.widthScaled},
                        {"widthScaledHalf", li.widthScaledHalf},
                        {"leftBorder", li.leftBorder},
                        {"rightBorder", li.rightBorder},
                        {"templateId", li.templateId},
                        {"templateIdNext", li.templateIdNext},
                        {"templateIdPrev", li.templateIdPrev}};
            l["record"] = rec;
            engine::Rigidbody2D* rb = li.rb2D.get();
            l["body"] = {{"mass", rb->mass()},
                         {"linearDrag", rb->linearDrag()},
                         {"angularDrag", rb->angularDrag()},
                         {"gravityScale", rb->gravityScale()}};
            l["hinge1"] = Hinge(li.hingleJoint_1.get(), i == 0 ? "A" : "previous");
            if (li.hingleJoint_2) l["hinge2"] = Hinge(li.hingleJoint_2.get(), "B");
            links.push_back(std::move(l));
        }
        out["links"] = std::move(links);
        json fieldsOut;
        engine::Archive fo(false, fieldsOut, nullptr);
        c->Serialize(fo);
        for (const char* k : {"lastRightBorder", "_templatesListWidths", "templateListClone", "templatesList"})
            out[k] = fieldsOut[k];
        answer.push_back(std::move(out));
    }
    engine::World::Reset();
    std::cout << answer.dump(1) << "\n";
    return 0;
}
