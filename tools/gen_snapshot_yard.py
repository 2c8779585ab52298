#!/usr/bin/env python3
"""Writes the fixture "SnapshotYard": a liquid yard for the hint snapshots. The knight stands at his
door, three coins lie on a shelf, water sits in a cup whose floor is a pin over a lava basin, and an
acid basin stands apart under a stone on a rope. Pulling the pin drops the water onto the lava. The
liquid rig carries the per-step snapshot components; its rope snapshot keeps the yard's rope. The yard
has no level data. Run from the repository root after tools/gen_levels.py, with the rope layouts of
the built lornfield_rope_layout (see tools/gen_levels_ropes.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_levels import FLOOR, box, entrance, pin, placed, puzzle, write  # noqa: E402
from gen_levels_liquids import placeholder, solid  # noqa: E402
from gen_levels_ropes import placed_id, rope  # noqa: E402

ROPE_ID, STONE_ID = 7100, 7001


def snapshot_yard():
    shelf = FLOOR + 1.9
    pieces = [solid(box("Floor", -2.75, -5, 2.75, FLOOR)),
              solid(box("CupWall", 0.5, FLOOR + 2.7, 0.7, FLOOR + 4.0)),
              solid(box("Shelf", -2.75, shelf - 0.2, -1.3, shelf))]
    points = [("Start", -2.2, FLOOR + 0.5, 1)]
    objects = [entrance(-2.2),
               pin("WaterFloor", "Pin", 2.75, FLOOR + 2.6, 180, 2.1, 0),
               placeholder("Water", "Water", 1.45, FLOOR + 3.2, 3),
               placed("LavaBasin", "Stone Basin", 1.75, FLOOR),
               placeholder("Lava", "Lava", 1.75, FLOOR + 0.35, 2),
               placed("AcidBasin", "Stone Basin", -0.3, FLOOR),
               placeholder("Acid", "Acid", -0.3, FLOOR + 0.35, 2),
               *[placed("Coin%d" % (i + 1), "Coin", x, shelf + 0.2) for i, x in enumerate((-2.4, -2.0, -1.6))],
               placed_id("Stone", "Hanging Stone", -0.3, FLOOR + 3.0, STONE_ID),
               *rope("Rope", ROPE_ID, (-0.3, FLOOR + 4.6), STONE_ID, (-0.3, FLOOR + 3.0), 2, (0, 0.45), 1),
               {"name": "Liquid Rig", "template": "Templates/Liquid Rig",
                "fields": [{"type": "HintRope", "chain": {"ref": ROPE_ID + 2}}]}]
    return puzzle("SnapshotYard", pieces, points, objects)


def main():
    write("scenes/SnapshotYard.json", snapshot_yard())


if __name__ == "__main__":
    main()
