#!/usr/bin/env python3
"""Writes the templates of the rope, lever, lift, plate, trap, fire-pit and breakable mechanisms under
content/resources/Templates (and their effects under content/resources/VFX).

Run from the repository root: python3 tools/gen_templates_ropes.py
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources")


def write(rel, data):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def ref(i):
    return {"ref": i}


def sprite(sid, art, w, h, order, color=None, draw_mode=None):
    c = {"type": "SpriteRenderer", "id": sid, "shape": 2, "sprite": "art/mechanics/" + art, "size": [w, h],
         "sortingOrder": order}
    if color:
        c["color"] = color
    if draw_mode is not None:
        c["drawMode"] = draw_mode
    return c


def link(name, art, w, h):
    return {"root": {"name": name, "layer": 22, "components": [
        {"type": "Rigidbody2D", "mass": 0.5, "angularDrag": 0.5, "linearDrag": 0.1},
        {"type": "BoxCollider2D", "size": [w, h], "friction": 0.3},
        {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/" + art, "size": [w, h * 1.25],
         "sortingOrder": 4},
        {"type": "Link"}]}}


def lever():
    return {"root": {"name": "Lever", "id": 1, "components": [
        {"type": "EnvironmentLever", "handleParnet": ref(2), "tip": ref(5)},
        sprite(10, "lever_base.svg", 0.7, 0.44, 5)],
        "children": [
            {"name": "Handle", "id": 2, "position": [0, 0.1, 0], "rotation": 60, "children": [
                {"name": "Stick", "position": [0, 0.38, 0], "components": [sprite(11, "lever_handle.svg", 0.24, 0.8, 6)]}]},
            {"name": "Touch", "layer": "Buttons", "position": [0, 0.35, 0], "components": [
                {"type": "BoxCollider2D", "size": [1.0, 1.1], "isTrigger": True},
                {"type": "InputListner", "onClick": [{"target": ref(1), "method": "OnClick"}]}]},
            {"name": "Tip", "id": 5, "active": False, "position": [0, 1.3, 0], "template": "ChainGlow/Tip"}]}}


def lift():
    return {"root": {"name": "Lift", "id": 1, "components": [
        {"type": "Rigidbody2D", "bodyType": 1},
        {"type": "BoxCollider2D", "id": 3, "size": [1.6, 0.24], "friction": 1.0},
        {"type": "Elevator", "ElevatorSprite": ref(2), "m_collider": ref(3), "rail": ref(4), "tip": ref(5),
         "elevatorSpeed": 3, "pathPosition": [0, 3]}],
        "children": [
            {"name": "Sprite", "id": 2, "components": [sprite(20, "lift_platform.svg", 1.7, 0.32, 6)]},
            {"name": "Obstacles", "components": [
                {"type": "BoxCollider2D", "size": [1.5, 0.2], "offset": [0, -0.2], "isTrigger": True}]},
            {"name": "Rail", "components": [
                {"type": "SpriteRenderer", "id": 4, "shape": 2, "sprite": "art/mechanics/lift_rail.svg",
                 "drawMode": 2, "tileSize": [0.2, 0.8], "size": [0.2, 3], "sortingOrder": -5}]},
            {"name": "Tip", "id": 5, "active": False, "position": [0, 0.9, 0], "template": "ChainGlow/Tip"}]}}


def plate():
    return {"root": {"name": "Plate", "id": 1, "components": [
        {"type": "BoxCollider2D", "size": [1.1, 0.2], "offset": [0, 0.1]},
        {"type": "PressablePlate", "colorRenderers": [ref(2)], "pressColor": [0.55, 0.45, 0.3, 1]}],
        "children": [{"name": "Sprite", "position": [0, 0.12, 0], "components": [sprite(2, "plate.svg", 1.2, 0.3, 5)]}]}}


def arrow_node(ids, ignore=None):
    """The arrow object; `ids` = (object, sprite, projectile) file ids."""
    projectile = {"type": "EnvironmentProjectile", "id": ids[2], "m_renderer": ref(ids[1]),
                  "onDestroyOffsetMultiplayer": 0.15}
    if ignore:
        projectile["ignore"] = [ref(ignore)]
    return {"name": "Arrow", "id": ids[0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "fixedRotation": True},
        {"type": "BoxCollider2D", "size": [0.6, 0.08], "isTrigger": True},
        sprite(ids[1], "arrow.svg", 0.75, 0.19, 7),
        projectile]}


def arrow():
    return {"root": arrow_node((1, 2, 3))}


def arrow_trap():
    node = arrow_node((10, 12, 13), ignore=1)
    node["position"] = [0.35, 0, 0]
    return {"root": {"name": "Arrow Trap", "id": 1, "components": [
        sprite(2, "arrow_trap.svg", 0.7, 0.7, 6),
        {"type": "EnvironmentArrowTrap", "arrowInstance": ref(13), "projectileSpeed": 12, "projectileDamage": 1000}],
        "children": [node]}}


def hanging_stone():
    return {"root": {"name": "Hanging Stone", "id": 1, "layer": "Rock", "components": [
        {"type": "Rigidbody2D", "id": 2, "mass": 2, "angularDrag": 0.5},
        {"type": "BoxCollider2D", "size": [0.9, 0.9], "friction": 0.6},
        {"type": "HandingObject", "isSuspension": True, "eFallingType": 1, "dmgCollider": ref(3), "body": ref(2)}],
        "children": [
            {"name": "Sprite", "components": [sprite(4, "hanging_stone.svg", 1.0, 1.0, 5)]},
            {"name": "Damage", "position": [0, -0.25, 0], "components": [
                {"type": "BoxCollider2D", "id": 3, "size": [0.8, 0.6], "isTrigger": True}]}]}}


def fire_effects():
    write("VFX/Fire Pit Explosion", {"root": {"name": "Fire Pit Explosion", "components": [
        {"type": "ParticleSystem", "duration": 0.4, "looping": False, "playOnAwake": False, "startLifetime": 0.6,
         "startSpeed": 3.5, "startSize": 0.18, "startColor": "#FFB33F", "endColor": "#D9534F00", "endSizeScale": 0.2,
         "emissionRate": 0, "burstCount": 40, "shapeRadius": 0.2, "maxParticles": 80,
         "sprite": "art/props/ember.svg", "sortingOrder": 14, "seed": 11}]}})
    write("VFX/Fire Pit Flames", {"root": {"name": "Fire Pit Flames", "components": [
        {"type": "ParticleSystem", "looping": True, "playOnAwake": False, "startLifetime": 0.7, "startSpeed": 0.6,
         "startSize": 0.16, "startColor": "#FFCF3F", "endColor": "#D9534F00", "endSizeScale": 0.4,
         "gravityModifier": -0.05, "emissionRate": 14, "shapeRadius": 0.15, "maxParticles": 30,
         "sprite": "art/props/fire.svg", "sortingOrder": 9, "seed": 13}]}})


def fire_pit():
    return {"root": {"name": "Fire Pit", "id": 1, "components": [
        {"type": "BoxCollider2D", "size": [1.1, 0.5], "offset": [0, 0.2]},
        {"type": "FirePit", "ExplodeRadius": 2.2, "ExplodePower": 5, "VFXExplodeTemplate": "VFX/Fire Pit Explosion",
         "VFXFIreTemplate": "VFX/Fire Pit Flames"}],
        "children": [{"name": "Sprite", "position": [0, 0.24, 0], "components": [sprite(2, "fire_pit.svg", 1.3, 0.65, 5)]}]}}


def breakable_wall():
    parts = []
    for i, y in enumerate([-0.75, -0.25, 0.25, 0.75]):
        parts.append({"name": "Block %d" % (i + 1), "id": 10 + i, "position": [0, y, 0], "components": [
            {"type": "Rigidbody2D", "id": 20 + i, "bodyType": 1, "mass": 0.6},
            {"type": "BoxCollider2D", "size": [0.58, 0.46]},
            sprite(30 + i, "wall_block.svg", 0.64, 0.48, 5)]})
    return {"root": {"name": "Breakable Wall", "id": 1, "components": [
        {"type": "BoxCollider2D", "size": [0.6, 2.0]},
        {"type": "Destructable", "removableParts": [ref(20 + i) for i in range(4)], "life": 0.2}],
        "children": parts}}


def enemy_strong():
    with open(os.path.join(ROOT, "Templates", "Enemy.json"), encoding="utf-8") as f:
        e = json.load(f)
    e = copy.deepcopy(e)
    e["root"]["name"] = "EnemyStrong"

    def walk(n):
        for c in n.get("components", []):
            if c["type"] == "Health":
                c["health"] = 300
            if c["type"] == "Enemy":
                c["damage"] = 40
        for ch in n.get("children", []):
            walk(ch)
    walk(e["root"])
    return e


def main():
    write("Templates/Rope Link", link("Rope Link", "rope_link.svg", 0.3, 0.08))
    write("Templates/Chain Link", link("Chain Link", "chain_link.svg", 0.32, 0.1))
    write("Templates/Chain Link Gold", link("Chain Link Gold", "chain_link_gold.svg", 0.32, 0.1))
    write("Templates/Lever", lever())
    write("Templates/Lift", lift())
    write("Templates/Plate", plate())
    write("Templates/Arrow", arrow())
    write("Templates/Arrow Trap", arrow_trap())
    write("Templates/Hanging Stone", hanging_stone())
    fire_effects()
    write("Templates/Fire Pit", fire_pit())
    write("Templates/Breakable Wall", breakable_wall())
    write("Templates/EnemyStrong", enemy_strong())


if __name__ == "__main__":
    main()
