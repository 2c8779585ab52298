#!/usr/bin/env python3
"""Writes the liquid puzzle levels with the level generator's helpers: Level_020, the torch level
(oil on a pin above a strong enemy at the chest, a torch beside the enemy, gold on a pin over a
lava basin by the knight's way; right: the oil, then the gate; wrong: the gold). Run from the
repository root after tools/gen_levels.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_levels import (FLOOR, SCRIPTS, along, box, entrance, level_data, pin, placed, puzzle,  # noqa: E402
                        swipe, write)


def solid(piece):
    """The ground piece made solid for the liquids as well."""
    for c in piece["components"]:
        if c["type"] == "BoxCollider2D":
            c["fluidCollider"] = True
    return piece


def placeholder(name, kind, x, y, capacity):
    return {"name": name, "template": "Templates/Placeholder " + kind, "position": [x, y, 0],
            "fields": [{"type": "EmitFromTemplate" + kind, "capacity": capacity}]}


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
        "Level_020_win": ["# drop the oil past the torch onto the enemy; once it has burnt, pull the gate"]
                         + swipe(330, 1.6, FLOOR + 2.6, *along(180, 0.6)) + swipe(1100, 0.15, FLOOR + 1.1, *along(-90, 0.6)),
        "Level_020_lose": ["# the gold first: it falls into the lava and melts"]
                          + swipe(330, -2.1, FLOOR + 3.9, *along(0, 0.6)),
    }
    for name, lines in scripts.items():
        with open(os.path.join(SCRIPTS, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


def main():
    scene, solutions = torch_level()
    write("scenes/%s.json" % scene["name"], scene)
    data = level_data(solutions)
    write("resources/LevelData/%s.json" % scene["name"], data)
    write_scripts()


if __name__ == "__main__":
    main()
