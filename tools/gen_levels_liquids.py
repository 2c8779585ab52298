#!/usr/bin/env python3
"""Writes the liquid puzzle levels with the level generators' helpers. Run from the repository root
after tools/gen_levels.py.
  Level_016, the rock level: water on a pin over a lava basin on a ledge; the rocks the two make
    fall on a plate in the basin that slides a bridge over the spiked pit on the knight's way.
    Right: the water, then the gate; wrong: the gate (the knight falls on the spikes).
  Level_017, the acid level: acid on a pin over a lava basin whose floor is a pin above a strong
    enemy, proof against heat, at the chest. Right: the acid (the two make rocks), the floor (the
    rocks crush the enemy), the gate; wrong: the floor (the lava runs past the enemy), the gate.
  Level_018, the oil level: the rock level with oil on a pin over the water. Right: the water,
    then the gate; wrong: the oil (it falls on the water and with it on the lava, where it burns
    and the lava fades with it), the water, the gate.
  Level_019, the gas level: the acid level with water on a pin over the acid. Right: the acid,
    the floor, the gate; wrong: the water (acid and water dissolve, leaving a gas cloud), the
    acid, the floor, the gate.
  Level_020, the torch level: oil on a pin above a strong enemy at the chest, a torch beside the
    enemy, gold on a pin over a lava basin by the knight's way. Right: the oil, then the gate;
    wrong: the gold."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_levels import (FLOOR, SCRIPTS, along, box, entrance, level_data, pin, placed, puzzle,  # noqa: E402
                        slider, slope, swipe, write)
from gen_levels_lasers import kill_zone, plate_pressed_by, sprite  # noqa: E402

ROCK_LAYER = 1 << 18
GATE_DRAG = along(-90, 0.6)
# The handle ring of a pin pulled out towards a side wall stands this far from the centre, inside the
# screen with its glow; a solid corner piece fills the gap between its bar and the wall where liquid would leak.
RING_X = 2.4
# The liquid levels are the second chapter's.
LIQUID_CHAPTER = 1
OIL_ABOVE = 0.9  # the oil's pin over the water's in Level_018


def solid(piece):
    """The ground piece made solid for the liquids as well."""
    for c in piece["components"]:
        if c["type"] == "BoxCollider2D":
            c["fluidCollider"] = True
    return piece


def walled(scene):
    """The level's side walls made solid for the liquids, so that no splash leaves the screen."""
    for o in scene["objects"]:
        if o.get("name") == "Visual":
            for piece in o.get("children", []):
                if piece.get("name") in ("WallLeft", "WallRight"):
                    solid(piece)
    return scene


def pit_spikes(x0, x1, bottom):
    """Spikes along a pit's bottom: a knight who falls in dies at once."""
    w = round(x1 - x0, 3)
    return {"name": "PitSpikes", "position": [round((x0 + x1) / 2, 3), bottom + 0.3, 0],
            "components": [sprite(None, "spikes.svg", w, 0.6, 2)],
            "children": [kill_zone("Points", w - 0.1, 0.4, (0, 0.05))]}


def placeholder(name, kind, x, y, capacity):
    return {"name": name, "template": "Templates/Placeholder " + kind, "position": [x, y, 0],
            "fields": [{"type": "EmitFromTemplate" + kind, "capacity": capacity}]}


def rock_level(oil=False):
    """The rock level; with `oil`, the oil level: oil on a pin of its own in a cup over the water's."""
    pit0, pit1 = -0.6, 0.6
    ledge = FLOOR + 2.3
    cup = ledge + 1.6
    pieces = [box("FloorLeft", -2.75, -5, pit0, FLOOR), box("PitBottom", pit0, -5, pit1, FLOOR - 0.9, 2),
              box("FloorRight", pit1, FLOOR - 0.15, 2.75, FLOOR, 9), box("UnderSlot", pit1, -5, 2.75, FLOOR - 0.36),
              solid(box("Ledge", 0.8, ledge - 0.2, 2.75, ledge, 6)),
              solid(box("CupWall", 1.0, cup + 0.1, 1.2, cup + 1.4)),
              # Under the water pin's handle, where its bar leaves a gap to the wall.
              solid(box("CupCorner", 2.05, cup - 0.1, 2.75, cup + 0.1, 6))]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Bridge", 0.0, FLOOR + 0.5, 0), ("Finish", 1.3, FLOOR + 0.5, 2)]
    # The bridge has a hint number of its own: it reports its use when the plate slides it.
    bridge = slider("Bridge", 1.8, FLOOR - 0.18, 0, 3)
    bridge["id"] = 8001
    objects = [entrance(-2.2), pin("Gate", "Pin", -1.3, FLOOR + 2.5, -90, 2.2, 1), bridge,
               # A knight let through the gate before the bridge is in place falls on the spikes.
               pit_spikes(pit0, pit1, FLOOR - 0.9),
               placed("LavaBasin", "Stone Basin", 1.8, ledge),
               *plate_pressed_by("Plate", 7161, 1.8, ledge, ROCK_LAYER, 8001, "Move"),
               placeholder("Lava", "Lava", 1.8, ledge + 0.35, 2)]
    if oil:
        # The oil's cup stands over the water's: oil let go first floats on the water and falls
        # with it onto the lava, where it burns and the lava fades with it before any rock forms.
        oil_y = cup + OIL_ABOVE
        pieces[pieces.index(next(p for p in pieces if p["name"] == "CupWall"))] = \
            solid(box("CupWall", 1.0, cup + 0.1, 1.2, oil_y + 0.8))
        pieces.append(solid(box("OilCorner", 2.05, oil_y - 0.1, 2.75, oil_y + 0.1, 6)))
        objects += [pin("WaterFloor", "Pin", RING_X, cup, 180, 1.35, 0),
                    placeholder("Water", "Water", 1.95, cup + 0.4, 2),
                    pin("OilFloor", "Pin", RING_X, oil_y, 180, 1.35, 2),
                    placeholder("Oil", "Oil", 1.95, oil_y + 0.4, 1)]
    else:
        objects += [pin("WaterFloor", "Pin", RING_X, cup, 180, 1.35, 0),
                    placeholder("Water", "Water", 1.95, cup + 0.4, 2)]
    objects += [placed("Chest", "Chest", 2.1, FLOOR), {"name": "Liquid Rig", "template": "Templates/Liquid Rig"}]
    return walled(puzzle("Level_018" if oil else "Level_016", pieces, points, objects)), [[0, 3, 1]]


def oil_level():
    return rock_level(oil=True)


def cup(name, x0, x1, y, height):
    """The two walls of a cup between x0 and x1 standing on the bar of a pin at height y."""
    return [solid(box(name + "Left", x0 - 0.15, y + 0.1, x0, y + 0.1 + height)),
            solid(box(name + "Right", x1, y + 0.1, x1 + 0.15, y + 0.1 + height))]


# The heights of the pins under the lava, the acid and the water, and of the lava basin's walls. The
# higher the basin, the harder its rocks hit the enemy (a rock's damage grows with its speed).
ACID_HEIGHTS = {"lava": FLOOR + 3.95, "acid": FLOOR + 5.05, "basin": 0.8}
GAS_HEIGHTS = {"lava": FLOOR + 3.15, "acid": FLOOR + 4.05, "water": FLOOR + 5.25, "basin": 0.6}

# Three bodies of acid side by side in one cup: each makes its own rocks with the lava, enough that
# the strong enemy falls to them whatever way the heap breaks.
ACID_AT = (0.65, 0.95, 1.25)


def acid_level(water=False):
    """The acid level; with `water`, the gas level: water on a pin of its own over the acid."""
    heights = GAS_HEIGHTS if water else ACID_HEIGHTS
    # The enemy stands clear of where the chest's coins spill (within 0.9 of a point over its lid).
    x0, x1 = 0.45, 1.45
    lava, acid = heights["lava"], heights["acid"]
    pieces = [solid(box("Floor", -2.75, -5, 2.75, FLOOR)), *cup("Basin", x0, x1, lava, heights["basin"]),
              *cup("AcidCup", x0, x1, acid, 1.0),
              # Under the basin a hopper gathers the falling rocks over the enemy's head.
              solid(slope("HopperLeft", x0 - 0.1, lava - 0.3, 0.6, lava - 0.75, 0.12)),
              solid(slope("HopperRight", x1 + 0.1, lava - 0.3, 1.3, lava - 0.75, 0.12))]
    # A point before the guard: a knight let through early stops there and fights him.
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Middle", 0.3, FLOOR + 0.5, 0), ("Finish", 1.95, FLOOR + 0.5, 2)]
    objects = [entrance(-2.2), pin("Gate", "Pin", -1.3, FLOOR + 2.5, -90, 2.2, 2),
               pin("LavaFloor", "Pin", RING_X, lava, 180, 1.8, 1),
               placeholder("Lava", "Lava", 0.95, lava + 0.35, 1),
               pin("AcidFloor", "Pin", RING_X, acid, 180, 1.8, 0),
               *[placeholder("Acid" + (" %d" % (i + 1) if i else ""), "Acid", x, acid + 0.35, 0)
                 for i, x in enumerate(ACID_AT)],
               {"name": "EnemyStrong", "template": "Templates/EnemyStrong", "position": [0.95, FLOOR + 0.05, 0],
                # A guard that stays under the basin instead of patrolling (its walk would take it
                # from under the rocks onto the chest, by a random pace); the chest's coins spill
                # near it, and it would burn them.
                "fields": [{"type": "Health", "resistTypes": [1]},
                           {"type": "Enemy", "patrolLogic": False, "burnCoinsOnContact": False}]},
               placed("Chest", "Chest", 2.35, FLOOR)]
    if not water:
        # A lid over the acid, which would splash over the cup's walls as it settles.
        pieces.append(solid(box("AcidLid", x0 - 0.15, acid + 1.1, x1 + 0.15, acid + 1.2, 6)))
    if water:
        wet = heights["water"]
        pieces += cup("WaterCup", x0, x1, wet, 0.7)
        objects += [pin("WaterFloor", "Pin", RING_X, wet, 180, 1.8, 3),
                    placeholder("Water", "Water", 0.95, wet + 0.35, 1)]
    objects.append({"name": "Liquid Rig", "template": "Templates/Liquid Rig"})
    return walled(puzzle("Level_019" if water else "Level_017", pieces, points, objects)), [[0, 1, 2]]


def gas_level():
    return acid_level(water=True)


def torch_level():
    ledge = FLOOR + 1.9
    pieces = [solid(box("Floor", -2.75, -5, 2.75, FLOOR)),
              solid(box("OilCupWall", 0.5, FLOOR + 2.7, 0.7, FLOOR + 4.0)),
              solid(box("Ledge", -2.75, ledge - 0.2, -0.7, ledge)),
              # Between the walls and the pins' bars, under their handles.
              solid(box("OilCorner", 2.05, FLOOR + 2.5, 2.75, FLOOR + 2.7, 6)),
              solid(box("GoldCorner", -2.75, FLOOR + 3.8, -2.1, FLOOR + 4.0, 6))]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Middle", 0.6, FLOOR + 0.5, 0), ("Finish", 2.25, FLOOR + 0.5, 2)]
    objects = [entrance(-2.2),
               pin("Gate", "Pin", 0.15, FLOOR + 2.5, -90, 2.2, 1),
               pin("OilFloor", "Pin", RING_X, FLOOR + 2.6, 180, 1.75, 0),
               placeholder("Oil", "Oil", 1.45, FLOOR + 3.2, 3),
               {"name": "EnemyStrong", "template": "Templates/EnemyStrong", "position": [1.15, FLOOR + 0.05, 0],
                "fields": [{"type": "Health", "health": 60, "fluidOverrideDamageDelay": 1.0},
                           {"type": "CapsuleCollider2D", "fluidCollider": True},
                           {"type": "Enemy", "burnCoinsOnContact": False}]},
               placed("Torch", "Torch", 0.8, FLOOR + 1.45),
               placed("Chest", "Chest", 2.3, FLOOR),
               placed("LavaBasin", "Stone Basin", -1.75, ledge),
               placeholder("Lava", "Lava", -1.75, ledge + 0.35, 2),
               pin("GoldFloor", "Pin", -RING_X, FLOOR + 3.9, 0, 1.55, 2),
               placed("Gold", "Coins", -1.45, FLOOR + 4.0),
               {"name": "Liquid Rig", "template": "Templates/Liquid Rig"}]
    return walled(puzzle("Level_020", pieces, points, objects)), [[0, 1]]


def write_scripts():
    scripts = {
        "Level_016_win": ["# the water onto the lava: its rocks press the plate under the bridge; then the gate"]
                         + swipe(330, 2.0, FLOOR + 3.9, *along(180, 0.6)) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_016_lose": ["# the gate first: the knight falls into the pit"] + swipe(330, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_018_win": ["# the water onto the lava, then the gate; the oil stays in its cup"]
                         + swipe(330, 2.3, FLOOR + 3.9, *along(180, 0.6)) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_018_lose": ["# the oil first: it falls on the water and with it on the lava; it burns and the lava",
                           "# fades with it; the water makes no rocks"]
                          + swipe(330, 2.3, FLOOR + 3.9 + OIL_ABOVE, *along(180, 0.6))
                          + swipe(700, 2.3, FLOOR + 3.9, *along(180, 0.6)) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_020_win": ["# drop the oil past the torch onto the enemy; once it has burnt, pull the gate"]
                         + swipe(330, 1.6, FLOOR + 2.6, *along(180, 0.6)) + swipe(1100, 0.15, FLOOR + 1.1, *along(-90, 0.6)),
        "Level_020_lose": ["# the gold first: it falls into the lava and melts"]
                          + swipe(330, -2.1, FLOOR + 3.9, *along(0, 0.6)),
    }
    for level, heights in (("Level_017", ACID_HEIGHTS), ("Level_019", GAS_HEIGHTS)):
        acid = swipe(330, 2.3, heights["acid"], *along(180, 0.6))
        floor = swipe(900, 2.3, heights["lava"], *along(180, 0.6))
        gate = swipe(1150, -1.3, FLOOR + 1.1, *GATE_DRAG)
        scripts[level + "_win"] = ["# the acid onto the lava makes rocks; the floor drops them on the enemy; then the gate"] \
            + acid + floor + gate
    scripts["Level_017_lose"] = ["# the floor first: the lava runs past the enemy, which waits for the knight"] \
        + swipe(330, 2.3, ACID_HEIGHTS["lava"], *along(180, 0.6)) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG)
    scripts["Level_019_lose"] = ["# the water first: it dissolves with the acid into a gas cloud; no rocks come"] \
        + swipe(330, 2.3, GAS_HEIGHTS["water"], *along(180, 0.6)) \
        + swipe(700, 2.3, GAS_HEIGHTS["acid"], *along(180, 0.6)) \
        + swipe(900, 2.3, GAS_HEIGHTS["lava"], *along(180, 0.6)) + swipe(1150, -1.3, FLOOR + 1.1, *GATE_DRAG)
    for name, lines in scripts.items():
        with open(os.path.join(SCRIPTS, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


LEVELS = [rock_level, acid_level, oil_level, gas_level, torch_level]


def main():
    for make in LEVELS:
        scene, solutions = make()
        write("scenes/%s.json" % scene["name"], scene)
        data = level_data(solutions)
        data["_chapterName"] = LIQUID_CHAPTER
        write("resources/LevelData/%s.json" % scene["name"], data)
    write_scripts()


if __name__ == "__main__":
    main()
