#!/usr/bin/env python3
"""Writes the level princess: her skeleton data, its animation references and her template.

Run from the repository root:  python3 tools/gen_princess.py
It writes content/resources/Skeletons/Princess.json (the knight's rig, drawn with the SVG parts of
content/art/princess), one AnimationReference per animation under content/resources/Animations/Princess
and content/resources/Templates/Princess.json. The output is deterministic.
"""
import json
import os

from gen_skeletons import RES, anim, img, rot, run_in_place, slots, tr, write_json, write_references

FAR = "#C9A3AE"  # her far side, a shade darker

# Back to front: her hair and far arm behind, the gown, then her head and near arm.
PRINCESS_SLOTS = [
    ("hair", "head_", "hair"), ("arm_R_upper", "upperArm_R", "sleeve"), ("arm_R_fore", "foreArm_R", "arm"),
    ("shoe_R", "shin_R", "shoe"), ("shoe_L", "shin_L", "shoe"), ("skirt", "hip", "skirt"),
    ("bodice", "torso", "bodice"), ("head", "head_", "head"), ("crown", "head_", "crown"),
    ("arm_L_upper", "upperArm_L", "sleeve"), ("arm_L_fore", "foreArm_L", "arm"),
]


def princess_skin():
    p = "art/princess/"
    return {
        "hair": {"hair": img(p + "hair.svg", 0.3, 0.55, (-0.02, -0.09), -90)},
        "arm_R_upper": {"sleeve": img(p + "sleeve.svg", 0.18, 0.32, (0.14, 0), 90, FAR)},
        "arm_R_fore": {"arm": img(p + "arm.svg", 0.12, 0.32, (0.15, 0), 90, FAR)},
        "shoe_R": {"shoe": img(p + "shoe.svg", 0.16, 0.14, (0.43, 0), 90, FAR)},
        "shoe_L": {"shoe": img(p + "shoe.svg", 0.16, 0.14, (0.43, 0), 90)},
        "skirt": {"skirt": img(p + "skirt.svg", 0.72, 0.98, (-0.42, 0), -90)},
        "bodice": {"bodice": img(p + "bodice.svg", 0.38, 0.52, (0.25, 0), -90)},
        "head": {"head": img(p + "head.svg", 0.36, 0.38, (0.16, 0), -90)},
        "crown": {"crown": img(p + "crown.svg", 0.2, 0.14, (0.38, -0.02), -90)},
        "arm_L_upper": {"sleeve": img(p + "sleeve.svg", 0.18, 0.32, (0.14, 0), 90)},
        "arm_L_fore": {"arm": img(p + "arm.svg", 0.12, 0.32, (0.15, 0), 90)},
    }


def princess_animations():
    a = {}
    a["idle"] = anim(1.6, {
        "hip": tr((0, 0, 0), (0.8, 0, -0.015), (1.6, 0, 0)),
        "torso": rot((0, 0), (0.8, 2), (1.6, 0)),
        "head_": rot((0, 0), (0.8, -4), (1.6, 0)),
        "upperArm_R": rot((0, 8), (0.8, 12), (1.6, 8)), "upperArm_L": rot((0, -8), (0.8, -12), (1.6, -8)),
    })
    run = run_in_place(0.45, 22, 35, 0.04)
    run["torso"] = rot((0, -6), (0.45, -6))  # she leans forward as she hurries away
    a["run"] = anim(0.45, run, [(0.11, "step"), (0.34, "step")])
    a["fall"] = anim(0.4, {
        "upperArm_R": rot((0, 120), (0.2, 135), (0.4, 120)), "upperArm_L": rot((0, -120), (0.2, -135), (0.4, -120)),
        "head_": rot((0, -10)), "thigh_R": rot((0, 12)), "thigh_L": rot((0, -12)),
    })
    a["onSaveByHero"] = anim(1.2, {
        "hip": tr((0, 0, 0), (0.25, 0, 0.18), (0.5, 0, 0), (0.75, 0, 0.12), (1.0, 0, 0), (1.2, 0, 0)),
        "upperArm_L": rot((0, 0), (0.25, -150), (1.0, -150), (1.2, -20)),
        "foreArm_L": rot((0, 0), (0.25, -30), (1.2, 0)),
        "upperArm_R": rot((0, 0), (0.25, 150), (1.0, 150), (1.2, 20)),
        "foreArm_R": rot((0, 0), (0.25, 30), (1.2, 0)),
        "head_": rot((0, 0), (0.25, -14), (1.0, -14), (1.2, 0)),
    })
    return a


def princess_template():
    anims = "Animations/Princess/"
    return {"root": {
        "name": "Princess", "layer": "Princess",
        "components": [
            {"type": "Rigidbody2D", "id": 1, "fixedRotation": True, "gravityScale": 0, "sleepingAllowed": False},
            {"type": "CapsuleCollider2D", "id": 2, "size": [0.5, 1.1], "offset": [0, 0.55], "friction": 1.0},
            {"type": "Princess", "id": 3, "m_rigidbody": {"ref": 1}, "m_capsuleCollider": {"ref": 2},
             "m_creatureAnimator": {"ref": 5}, "creatureType": 4, "motionSpeed": 3.5,
             "onSaveByHero": anims + "onSaveByHero"},
        ],
        "children": [{
            "name": "Visual", "layer": "Princess", "scale": 0.55,
            "components": [
                {"type": "SkeletonAnimation", "id": 4, "skeletonData": "Skeletons/Princess", "sortingOrder": 5},
                {"type": "CreatureSkeletonAnimator", "id": 5, "skeletonAnimation": {"ref": 4},
                 "idle": anims + "idle", "run": anims + "run", "fall": anims + "fall"},
            ],
        }],
    }}


def main():
    with open(os.path.join(RES, "Skeletons", "Knight.json")) as f:
        bones = json.load(f)["bones"]
    data = {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": slots(PRINCESS_SLOTS),
            "skins": {"default": princess_skin()}, "ik": [], "animations": princess_animations()}
    write_json(os.path.join(RES, "Skeletons", "Princess.json"), data)
    write_references("Princess", "Skeletons/Princess", data["animations"])
    write_json(os.path.join(RES, "Templates", "Princess.json"), princess_template())


if __name__ == "__main__":
    main()
