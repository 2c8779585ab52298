#!/usr/bin/env python3
"""Writes the liquid puzzle levels with the level generators' helpers. Run from the repository root
after tools/gen_levels.py.
  Level_016, the rock level: water on a pin over a lava basin on a ledge; the rocks the two make
    fall on a plate in the basin that slides a bridge over the pit on the knight's way. Right: the
    water, then the gate; wrong: the gate (the knight falls into the pit).
  Level_018, the oil level: the rock level with oil on a pin beside the water. Right: the water,
    then the gate; wrong: the oil (it burns, the lava fades with it), the water, the gate.
  Level_020, the torch level: oil on a pin above a strong enemy at the chest, a torch beside the
    enemy, gold on a pin over a lava basin by the knight's way. Right: the oil, then the gate;
    wrong: the gold."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_levels import (FLOOR, SCRIPTS, along, box, entrance, level_data, pin, placed, puzzle,  # noqa: E402
                        slider, swipe, write)
from gen_levels_lasers import chapter_of, plate_pressed_by  # noqa: E402

ROCK_LAYER = 1 << 18
GATE_DRAG = along(-90, 0.6)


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


def placeholder(name, kind, x, y, capacity):
    return {"name": name, "template": "Templates/Placeholder " + kind, "position": [x, y, 0],
            "fields": [{"type": "EmitFromTemplate" + kind, "capacity": capacity}]}


def rock_level(oil=False):
    """The rock level; with `oil`, the oil level: the cup over the basin split, oil on a pin of its
    own on the left of the water."""
    pit0, pit1 = -0.6, 0.6
    ledge = FLOOR + 2.3
    cup = ledge + 1.6
    pieces = [box("FloorLeft", -2.75, -5, pit0, FLOOR), box("PitBottom", pit0, -5, pit1, FLOOR - 0.9, 2),
              box("FloorRight", pit1, FLOOR - 0.15, 2.75, FLOOR, 9), box("UnderSlot", pit1, -5, 2.75, FLOOR - 0.36),
              solid(box("Ledge", 0.8, ledge - 0.2, 2.75, ledge, 6)),
              solid(box("CupWall", 1.0, cup + 0.1, 1.2, cup + 1.4)),
              # Under the water pin's handle, where its bar leaves a gap to the wall.
              solid(box("CupCorner", 2.4, cup - 0.1, 2.75, cup + 0.1, 6))]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Bridge", 0.0, FLOOR + 0.5, 0), ("Finish", 1.3, FLOOR + 0.5, 2)]
    bridge = slider("Bridge", 1.8, FLOOR - 0.18, 0, -1)
    bridge["id"] = 8001
    objects = [entrance(-2.2), pin("Gate", "Pin", -1.3, FLOOR + 2.5, -90, 2.2, 1), bridge,
               placed("StuckZone", "StuckZone", 0.0, FLOOR - 0.55),
               placed("LavaBasin", "Stone Basin", 1.8, ledge),
               *plate_pressed_by("Plate", 7161, 1.8, ledge, ROCK_LAYER, 8001, "Move"),
               placeholder("Lava", "Lava", 1.8, ledge + 0.35, 2)]
    if oil:
        # The divider reaches below both bars, which end inside it.
        pieces.append(solid(box("CupDivider", 1.82, cup - 0.15, 1.95, cup + 1.4)))
        objects += [pin("WaterFloor", "Pin", 2.75, cup, 180, 0.55, 0),
                    placeholder("Water", "Water", 2.35, cup + 0.4, 2),
                    pin("OilFloor", "Pin", 0.75, cup, 0, 0.8, 2),
                    placeholder("Oil", "Oil", 1.5, cup + 0.4, 1)]
    else:
        objects += [pin("WaterFloor", "Pin", 2.75, cup, 180, 1.7, 0),
                    placeholder("Water", "Water", 1.95, cup + 0.4, 2)]
    objects += [placed("Chest", "Chest", 2.1, FLOOR), {"name": "Liquid Rig", "template": "Templates/Liquid Rig"}]
    return walled(puzzle("Level_018" if oil else "Level_016", pieces, points, objects)), [[0, 1]]


def oil_level():
    return rock_level(oil=True)


def torch_level():
    ledge = FLOOR + 1.9
    pieces = [solid(box("Floor", -2.75, -5, 2.75, FLOOR)),
              solid(box("OilCupWall", 0.5, FLOOR + 2.7, 0.7, FLOOR + 4.0)),
              solid(box("Ledge", -2.75, ledge - 0.2, -0.7, ledge))]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Finish", 2.25, FLOOR + 0.5, 2)]
    objects = [entrance(-2.2),
               pin("Gate", "Pin", 0.15, FLOOR + 2.5, -90, 2.2, 1),
               pin("OilFloor", "Pin", 2.75, FLOOR + 2.6, 180, 2.1, 0),
               placeholder("Oil", "Oil", 1.45, FLOOR + 3.2, 3),
               {"name": "EnemyStrong", "template": "Templates/Enemy", "position": [1.15, FLOOR + 0.05, 0],
                "fields": [{"type": "Health", "fluidOverrideDamageDelay": 1.0}, {"type": "Enemy", "burnCoinsOnContact": False}]},
               placed("Torch", "Torch", 0.8, FLOOR + 1.45),
               placed("Chest", "Chest", 2.3, FLOOR),
               placed("LavaBasin", "Stone Basin", -1.75, ledge),
               placeholder("Lava", "Lava", -1.75, ledge + 0.35, 2),
               pin("GoldFloor", "Pin", -2.75, FLOOR + 3.9, 0, 1.9, 2),
               placed("Gold", "Coins", -1.75, FLOOR + 4.0),
               {"name": "Liquid Rig", "template": "Templates/Liquid Rig"}]
    return puzzle("Level_020", pieces, points, objects), [[0, 1]]


def write_scripts():
    scripts = {
        "Level_016_win": ["# the water onto the lava: its rocks press the plate under the bridge; then the gate"]
                         + swipe(330, 2.0, FLOOR + 3.9, *along(180, 0.6)) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_016_lose": ["# the gate first: the knight falls into the pit"] + swipe(330, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_018_win": ["# the water onto the lava, then the gate; the oil stays in its cup"]
                         + swipe(330, 2.65, FLOOR + 3.9, *along(180, 0.6)) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_018_lose": ["# the oil first: it burns and the lava fades with it; the water makes no rocks"]
                          + swipe(330, 1.2, FLOOR + 3.9, *along(0, 0.6)) + swipe(700, 2.65, FLOOR + 3.9, *along(180, 0.6))
                          + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_020_win": ["# drop the oil past the torch onto the enemy; once it has burnt, pull the gate"]
                         + swipe(330, 1.6, FLOOR + 2.6, *along(180, 0.6)) + swipe(1100, 0.15, FLOOR + 1.1, *along(-90, 0.6)),
        "Level_020_lose": ["# the gold first: it falls into the lava and melts"]
                          + swipe(330, -2.1, FLOOR + 3.9, *along(0, 0.6)),
    }
    for name, lines in scripts.items():
        with open(os.path.join(SCRIPTS, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


LEVELS = [rock_level, oil_level, torch_level]


def main():
    for make in LEVELS:
        scene, solutions = make()
        write("scenes/%s.json" % scene["name"], scene)
        data = level_data(solutions)
        data["_chapterName"] = chapter_of(scene["name"])
        write("resources/LevelData/%s.json" % scene["name"], data)
    write_scripts()


if __name__ == "__main__":
    main()
