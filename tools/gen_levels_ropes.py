#!/usr/bin/env python3
"""Writes Level_006 to Level_010: puzzles of ropes, a lift, fire pits, levers with arrow traps and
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


def kerbs(x, ground):
    """Kerbs the knight steps over and an enemy's patrol stops at, so it stays where it is put: lower
    than a creature's step (a quarter of its capsule's width), higher than the foot of the circle an
    enemy casts for the walls of its patrol."""
    return [gl.box("KerbLeft", x - 0.85, ground, x - 0.7, ground + 0.22, 9),
            gl.box("KerbRight", x + 0.7, ground, x + 0.85, ground + 0.22, 9)]


GLOWS = {"name": "Glows", "components": [{"type": "GlowRopesManager"}]}
# The knight's gate, as in the first levels: a pin across his way just out of his door.
GATE = gl.pin("Gate", "Pin", -1.3, FLOOR + 2.5, -90, 2.2, 1)


def rope_level():
    """A stone on a rope over a strong enemy in a trench between the gate and the chest, and a stone
    on a rope over the knight. The enemy's stone fills the trench for the knight to walk over."""
    enemy_x = 0.9
    top, stone_y = FLOOR + 5.0, FLOOR + 2.6
    pieces = [gl.box("FloorLeft", -2.75, -5, enemy_x - 0.5, FLOOR),
              gl.box("Trench", enemy_x - 0.5, -5, enemy_x + 0.5, FLOOR - 0.9, 2),
              gl.box("FloorRight", enemy_x + 0.5, -5, 2.75, FLOOR),
              gl.box("Ceiling", -2.75, top, 2.75, top + 0.4, 2)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Middle", enemy_x, FLOOR + 0.5, 0), ("Finish", 2.0, FLOOR + 0.5, 2)]
    stone_enemy = placed_id("StoneOverEnemy", "Hanging Stone", enemy_x, stone_y, 6001)
    stone_knight = placed_id("StoneOverKnight", "Hanging Stone", -2.2, stone_y, 6002)
    objects = [gl.entrance(-2.2), GATE,
               stone_enemy, *rope("EnemyRope", 6100, (enemy_x, top), 6001, (enemy_x, stone_y), 2, (0, 0.45), 0),
               stone_knight, *rope("KnightRope", 6400, (-2.2, top), 6002, (-2.2, stone_y), 2, (0, 0.45), 2),
               gl.placed("Enemy", "EnemyStrong", enemy_x, FLOOR - 0.85),
               # No coins poured out beside it: a stone landing on one would stop hurting.
               placed_id("Chest", "Chest", 2.1, FLOOR, 6003, [{"type": "Chest", "spawnCoinsCount": 0}]),
               GLOWS]
    return gl.puzzle("Level_006", pieces, points, objects), [[0, 1]]


# The lift level's upper floor (the chest's) and the stone's pin over it.
LIFT_UPPER = FLOOR + 4.0
LIFT_PIN_Y = LIFT_UPPER + 1.3
# The knight's gate on the upper floor, between the lift's top and the trench.
LIFT_GATE = (0.95, LIFT_UPPER + 2.2)


def lift_level():
    """A lift at the far end of the knight's floor that starts when he steps on it and carries him up
    to the chest's floor, where his gate holds him beside a trench with a strong enemy in it under a
    stone on a pin. The stone kills the enemy and fills the trench for the knight to walk over. Let
    through first, the knight is down in the trench with the enemy before the stone can come, and
    the stone, as wide as the trench, crushes him with the enemy."""
    upper, pin_y = LIFT_UPPER, LIFT_PIN_Y
    enemy_x, lift_x = 0.2, 1.95
    trench0, trench1 = enemy_x - 0.5, enemy_x + 0.5
    pieces = [gl.box("Floor", -2.75, -5, 1.15, FLOOR), gl.box("LiftPit", 1.15, -5, 2.75, FLOOR - 0.6, 2),
              gl.box("UpperLeft", -2.75, upper - 0.5, trench0, upper, 6),
              gl.box("Trench", trench0, upper - 1.4, trench1, upper - 0.9, 2),
              gl.box("UpperRight", trench1, upper - 0.5, 1.15, upper, 6)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Lift", lift_x, FLOOR + 0.5, 0),
              ("Up", lift_x, upper + 0.5, 3, 0.75), ("Finish", -1.7, upper + 0.5, 2)]
    lift = gl.placed("Lift", "Lift", lift_x, FLOOR - 0.12)
    lift["fields"] = [{"type": "Elevator", "moveByCollision": True, "pathPosition": [0, upper - FLOOR], "iD": 2}]
    stone = gl.placed("Stone", "Hanging Stone", enemy_x, pin_y + 0.6)
    # Without friction the pin slides out from under the stone instead of dragging it along, so the
    # stone drops straight; its damage trigger, switched off while it rested on the pin, would stay
    # off on the way down (only a side contact turns it back on), hence one that always hurts.
    stone["fields"] = [{"type": "BoxCollider2D", "friction": 0}, {"type": "HandingObject", "eFallingType": 0}]
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", LIFT_GATE[0], LIFT_GATE[1], -90, 2.0, 1), lift,
               gl.pin("StonePin", "Pin", -2.45, pin_y, 0, round(trench1 + 0.05 - (-2.15), 3), 0), stone,
               gl.placed("Enemy", "EnemyStrong", enemy_x, upper - 0.85),
               # Well clear of the trench: the chest removes a stone that touches it, and a stone
               # wedged askew in the trench reaches over its edge.
               gl.placed("Chest", "Chest", -1.7, upper)]
    # The lift reports its own use when the knight steps on it, before any move.
    return gl.puzzle("Level_007", pieces, points, objects), [[2, 0, 1]]


def lever(name, x, y, mechanism_id, trap_id):
    """A lever on a shelf whose swing down arms the trap `trap_id`; it leaves the level's phase alone."""
    node = gl.placed(name, "Lever", x, y)
    node["fields"] = [{"type": "EnvironmentLever", "iD": mechanism_id, "onInputDoneEvent": False,
                       "OnLeverDown": [{"target": ref(trap_id), "method": "OnTrap"}]}]
    return node


def trap(name, x, y, rotation, object_id, delay=0):
    """An arrow trap; armed, it shoots once after `delay` seconds."""
    node = placed_id(name, "Arrow Trap", x, y, object_id)
    node["rotation"] = rotation
    if delay:
        node["fields"] = [{"type": "EnvironmentArrowTrap", "projectileDelay": delay}]
    return node


def lever_level():
    """Two levers on shelves, each arming an arrow trap: one across the strong enemy's corridor, one
    over the knight's door. The enemy's trap winds up for 2 s and the enemy's first blow kills: a
    knight let out first meets the enemy and falls before the arrow comes."""
    shelf = FLOOR + 3.4
    pieces = [gl.box("Floor", -2.75, -5, 2.75, FLOOR), gl.box("ShelfLeft", -1.1, shelf - 0.2, -0.1, shelf, 6),
              gl.box("ShelfRight", 0.3, shelf - 0.2, 1.3, shelf, 6), *kerbs(0.8, FLOOR)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Middle", 0.6, FLOOR + 0.5, 0), ("Finish", 1.9, FLOOR + 0.5, 2)]
    objects = [gl.entrance(-2.2), GATE,
               # The knight's trap over his door, shooting down at him; the enemy's on the far wall.
               trap("EnemyTrap", 2.45, FLOOR + 1.08, 180, 7901, 2.0), trap("KnightTrap", -2.2, FLOOR + 2.4, -90, 7902),
               lever("LeverLeft", -0.6, shelf, 0, 7901), lever("LeverRight", 0.8, shelf, 2, 7902),
               {**gl.placed("Enemy", "EnemyStrong", 0.8, FLOOR + 0.05), "fields": [{"type": "Enemy", "damage": 100}]},
               # No coins poured out beside it: they would stop the arrows.
               placed_id("Chest", "Chest", 2.15, FLOOR, 7903, [{"type": "Chest", "spawnCoinsCount": 0}])]
    return gl.puzzle("Level_009", pieces, points, objects), [[0, 1]]


def hanging_chest(x, y, object_id, damage_id):
    """The chest as a falling object: a damage trigger under it crushes what it falls on, through the
    loose blocks it brings down; resting on the floor, the trigger lies inside the floor, out of the
    knight's reach."""
    # Its coins are not poured in while it hangs: the chest would come to rest on them.
    node = placed_id("Chest", "Chest", x, y, object_id, [{"type": "Chest", "spawnCoinsCount": 0}])
    node["components"] = [{"type": "HandingObject", "isSuspension": True, "eFallingType": 0,
                           "dmgCollider": ref(damage_id)}]
    node["children"] = [{"name": "Damage", "position": [0, -0.32, 0], "components": [
        {"type": "BoxCollider2D", "id": damage_id, "size": [0.7, 0.6], "isTrigger": True}]}]
    return node


def breakable_floor(name, x, y, object_id):
    node = placed_id(name, "Breakable Wall", x, y, object_id)
    node["rotation"] = 90
    return node


def chest_level():
    """The chest hangs from a rope over a breakable floor above the knight's way."""
    shelf_y = FLOOR + 2.9
    pieces = [gl.box("Floor", -2.75, -5, 2.75, FLOOR), gl.box("LedgeLeft", -0.6, shelf_y - 0.3, 0.45, shelf_y, 6),
              gl.box("LedgeRight", 1.55, shelf_y - 0.3, 2.75, shelf_y, 6)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Under", 1.0, FLOOR + 0.5, 2)]
    objects = [gl.entrance(-2.2), GATE,
               breakable_floor("BreakFloor", 1.0, shelf_y - 0.3, 9501),
               hanging_chest(1.0, shelf_y + 1.2, 9601, 9602),
               *rope("ChestRope", 9700, (1.0, shelf_y + 2.4), 9601, (1.0, shelf_y + 1.2), 2, (0, 0.55), 0), GLOWS]
    return gl.puzzle("Level_010", pieces, points, objects), [[0, 1]]


def fire_level():
    """A stone on a pin over a fire pit on a shelf beside a breakable wall that closes the way to the
    chest; a plate on the shelf, in the blast, slides the bridge over the pit on the knight's way."""
    shelf = FLOOR + 1.7
    pieces, bridge, stuck = gl.bridge_pit(2)  # the bridge is moved by the plate: a step of its own
    pieces.append(gl.box("Shelf", 0.2, shelf - 0.2, 1.45, shelf, 6))
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Bridge", 0.0, FLOOR + 0.5, 0), ("Finish", 2.2, FLOOR + 0.5, 2)]
    bridge["id"] = 8001
    plate = gl.placed("Plate", "Plate", 0.45, shelf)
    plate["fields"] = [{"type": "PressablePlate", "activateEvent": [{"target": ref(8001), "method": "Move"}]}]
    chest = gl.placed("Chest", "Chest", 2.3, FLOOR)
    chest["fields"] = [{"type": "Rigidbody2D", "bodyType": 2}]  # the blast pushes every body that moves
    wall = gl.placed("Wall", "Breakable Wall", 1.75, FLOOR + 1.0)
    wall["fields"] = [{"type": "Destructable", "life": 1000}]  # only the blast breaks it
    objects = [gl.entrance(-2.2), GATE, bridge, stuck, plate,
               gl.placed("FirePit", "Fire Pit", 1.05, shelf), wall,
               gl.pin("StonePin", "Pin", 2.45, FLOOR + 3.4, 180, 2.2, 0),
               gl.placed("Stone", "Hanging Stone", 1.05, FLOOR + 4.0),
               chest]
    return gl.puzzle("Level_008", pieces, points, objects), [[0, 2, 1]]


PUZZLES = [rope_level, lift_level, fire_level, lever_level, chest_level]


def write_lift_scripts():
    """The lift level's winning and losing move scripts (see gen_levels.write_scripts)."""
    gate, pull = gl.along(-90, 0.6), gl.along(0, 0.6)
    scripts = {
        "Level_007_win": ["# pull the stone's pin: the stone kills the enemy; then, the knight up, pull the gate"]
                         + gl.swipe(600, -1.2, LIFT_PIN_Y, *pull) + gl.swipe(760, LIFT_GATE[0], LIFT_GATE[1] - 1.0, *gate),
        "Level_007_lose": ["# the gate first: the knight goes down into the trench to the enemy"]
                          + gl.swipe(600, LIFT_GATE[0], LIFT_GATE[1] - 1.0, *gate),
    }
    for name, lines in scripts.items():
        with open(os.path.join(gl.SCRIPTS, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


def main():
    global LAYOUT_TOOL
    if len(sys.argv) > 1:
        LAYOUT_TOOL = sys.argv[1]
    for make in PUZZLES:
        scene, solutions = make()
        gl.write("scenes/%s.json" % scene["name"], scene)
        gl.write("resources/LevelData/%s.json" % scene["name"], gl.level_data(solutions))
    write_lift_scripts()


if __name__ == "__main__":
    main()
