#!/usr/bin/env python3
"""Writes Level_006 to Level_010: puzzles of ropes, lifts, fire pits, levers with arrow traps and
breakables, on the rules of the first levels (tools/gen_levels.py, whose helpers this uses).

Ropes are stored laid out, as the level editor stores them: the rope object with its link children,
their bodies and hinges, as Chain::rebuildRope lays them out. The layout comes from the built
lornfield_rope_layout program:

    python3 tools/gen_levels_ropes.py [path/to/lornfield_rope_layout]   (default build/app/...)
"""
import copy
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_levels as gl  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
LAYOUT_TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "app", "lornfield_rope_layout")
FLOOR = gl.FLOOR


def ref(i):
    return {"ref": i}


def template_root(path):
    with open(os.path.join(CONTENT, "resources", path + ".json"), encoding="utf-8") as f:
        return json.load(f)["root"]


def lay_out(requests):
    """The links of each requested rope, from the engine's own layout."""
    out = subprocess.run([LAYOUT_TOOL, CONTENT], input=json.dumps(requests), capture_output=True, text=True,
                         check=True)
    return json.loads(out.stdout)


def r4(v):
    return round(float(v), 4)


def rope(name, rope_id, anchor, target_id, target_at, target_mass, offset_b, mechanism_id,
         templates=("Templates/Rope Link",), cuttable=True):
    """A stored rope from a bracket at `anchor` to the object `target_id` standing at `target_at`.
    Ids from rope_id to rope_id + 10 * (links + 2) are the rope's."""
    anchor_id = rope_id + 1
    chain_id = rope_id + 2
    chain_fields = {"templatesList": list(templates), "offsetB": list(offset_b), "cuttable": cuttable}
    [laid] = lay_out([{"name": name, "position": list(anchor), "A": {"position": list(anchor)},
                       "B": {"position": list(target_at), "mass": target_mass}, "chain": chain_fields}])
    children, records = [], []
    for i, l in enumerate(laid["links"]):
        base = rope_id + 10 * (i + 1)
        node = copy.deepcopy(template_root(l["template"]))
        node["name"] = "%s Link %d" % (name, i + 1)
        node["id"] = base
        node["layer"] = 22
        node["position"] = [r4(l["position"][0] - anchor[0]), r4(l["position"][1] - anchor[1]), 0]
        node["rotation"] = r4(l["rotation"])
        node["scale"] = [r4(s) for s in l["scale"]]
        for c in node["components"]:
            if c["type"] == "Rigidbody2D":
                c.update({"id": base + 1, **{k: r4(v) for k, v in l["body"].items()}})
            if c["type"] == "Link":
                c.update({"id": base + 4, "hingeJoint2D": ref(base + 2), "body": ref(base + 1),
                          "parentChain": ref(chain_id)})

        def hinge(hid, h, to):
            return {"type": "HingeJoint2D", "id": hid, "enabled": h["enabled"], "connectedBody": ref(to),
                    "autoConfigureConnectedAnchor": False, "anchor": [r4(x) for x in h["anchor"]],
                    "connectedAnchor": [r4(x) for x in h["connectedAnchor"]]}
        previous = anchor_id if i == 0 else rope_id + 10 * i + 1
        node["components"].append(hinge(base + 2, l["hinge1"], previous))
        record = {"obj": ref(base), "rb2D": ref(base + 1), "hingleJoint_1": ref(base + 2), **l["record"]}
        if "hinge2" in l:
            node["components"].append(hinge(base + 3, l["hinge2"], target_id))
            record["hingleJoint_2"] = ref(base + 3)
        children.append(node)
        records.append(record)
    chain = {"type": "Chain", "id": chain_id, "iD": mechanism_id, "A": ref(anchor_id), "B": ref(target_id),
             **chain_fields, "links": records, "rbSettings": laid["rbSettings"],
             "_templatesListWidths": laid["_templatesListWidths"], "templateListClone": laid["templateListClone"],
             "lastRightBorder": laid["lastRightBorder"]}
    bracket = {"name": name + " Bracket", "id": anchor_id, "position": [anchor[0], anchor[1], 0], "components": [
        {"type": "Rigidbody2D", "bodyType": 1},
        {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/rope_bracket.svg", "size": [0.4, 0.3],
         "sortingOrder": 5}]}
    return [bracket, {"name": name, "id": rope_id, "position": [anchor[0], anchor[1], 0], "components": [chain],
                      "children": children}]


def placed_id(name, template, x, y, object_id, fields=None):
    node = gl.placed(name, template, x, y)
    node["id"] = object_id
    if fields:
        node["fields"] = fields
    return node


GLOWS = {"name": "Glows", "components": [{"type": "GlowRopesManager"}]}


def rope_level():
    """A stone on a rope over a strong enemy between the gate and the chest, and one over the knight."""
    enemy_x = 0.9
    pieces = [gl.box("Floor", -2.75, -5, 2.75, FLOOR), gl.box("Ceiling", -2.75, 2.4, 2.75, 2.8, 2)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Middle", 0.9, FLOOR + 0.5, 0), ("Finish", 2.0, FLOOR + 0.5, 2)]
    stone_enemy = placed_id("StoneOverEnemy", "Hanging Stone", enemy_x, -0.6, 6001)
    stone_knight = placed_id("StoneOverKnight", "Hanging Stone", -2.2, -0.6, 6002)
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", -1.3, -1.2, -90, 2.2, 1),
               stone_enemy, *rope("EnemyRope", 6100, (enemy_x, 2.4), 6001, (enemy_x, -0.6), 2, (0, 0.45), 0),
               stone_knight, *rope("KnightRope", 6400, (-2.2, 2.4), 6002, (-2.2, -0.6), 2, (0, 0.45), 2),
               gl.placed("Enemy", "EnemyStrong", enemy_x, FLOOR + 0.05), gl.placed("Chest", "Chest", 2.1, FLOOR),
               GLOWS]
    return gl.puzzle("Level_006", pieces, points, objects), [[0, 1]]


PUZZLES = [rope_level]


def main():
    global LAYOUT_TOOL
    if len(sys.argv) > 1:
        LAYOUT_TOOL = sys.argv[1]
    for make in PUZZLES:
        scene, solutions = make()
        gl.write("scenes/%s.json" % scene["name"], scene)
        gl.write("resources/LevelData/%s.json" % scene["name"], gl.level_data(solutions))


if __name__ == "__main__":
    main()
