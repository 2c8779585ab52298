#!/usr/bin/env python3
"""Writes the skeletons of the screens: content/resources/Skeletons/Heart.json, the lives heart of the
HUD's top bar (a canvas skeleton: one unit is 100 canvas pixels).

Run from the repository root:  python3 tools/gen_ui_skeletons.py
Its animations: "hit" (a life spent: the heart jumps, shakes and settles), "idle" (a steady beat) and
"idle_slow" (the calm beat the counter shows between hits). The output is deterministic.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_skeletons import RES, anim, img, rot, write_json  # noqa: E402


def scale(*keys):
    return {"scale": [list(k) for k in keys]}


def heart():
    bones = [{"name": "root", "x": 0, "y": 0, "rotation": 0, "length": 0},
             {"name": "heart", "parent": "root", "x": 0, "y": 0, "rotation": 0, "length": 0}]
    slots = [{"name": "heart", "bone": "heart", "attachment": "heart"}]
    skins = {"default": {"heart": {"heart": img("art/ui/heart.svg", 0.92, 0.92)}}}
    beat = lambda d, s: scale((0, 1, 1), (d * 0.15, s, s), (d * 0.3, 1, 1), (d * 0.45, s * 0.98, s * 0.98), (d * 0.6, 1, 1), (d, 1, 1))
    animations = {
        "hit": anim(0.45, {"heart": {**scale((0, 1, 1), (0.08, 1.35, 1.35), (0.2, 0.85, 0.85), (0.32, 1.08, 1.08), (0.45, 1, 1)),
                                     **rot((0, 0), (0.08, -12), (0.16, 10), (0.26, -6), (0.36, 3), (0.45, 0))}}),
        "idle": anim(1.0, {"heart": beat(1.0, 1.1)}),
        "idle_slow": anim(2.0, {"heart": beat(2.0, 1.06)}),
    }
    return {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": slots, "skins": skins, "ik": [],
            "animations": animations}


def main():
    write_json(os.path.join(RES, "Skeletons", "Heart.json"), heart())


if __name__ == "__main__":
    main()
