#!/usr/bin/env python3
"""Writes the level creatures' skeleton data and their animation references.

Run from the repository root:  python3 tools/gen_skeletons.py
It rewrites content/resources/Skeletons/Knight.json (its bones and the animations it already has are
kept; the skins become the SVG parts of content/art/knight, tinted per skin, and the level animations
are added), content/resources/Skeletons/Enemy.json (the skeleton warrior, on the same rig, drawn with
content/art/enemies), the ambient creatures Skeletons/Cow.json and Skeletons/Crow.json (their own
small rigs, drawn with content/art/animals), and one AnimationReference per animation under
content/resources/Animations/<creature>.
The output is deterministic, so re-running it changes no committed file.

Rig notes. Both skeletons face left (the creature layer flips them to face their motion). Image
attachments are drawn upright in their own SVG: a part on a bone that points up uses rotation -90, one
on a bone that points down rotation 90, so the SVG's top is towards the bone's start. Rotation keys are
degrees added to the setup pose (counter-clockwise positive: for a limb hanging down that swings its
end backwards, to the right); translation keys are added in the parent bone's space.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
RES = os.path.join(ROOT, "content", "resources")
FAR = "#B4BAC4"  # the far side's limbs, a shade darker


def img(path, w, h, offset=(0, 0), rotation=0, color=None):
    a = {"shape": "image", "image": path, "size": [w, h], "offset": list(offset), "rotation": rotation}
    if color:
        a["color"] = color
    return a


def rot(*keys):
    return {"rotate": [list(k) for k in keys]}


def tr(*keys):
    return {"translate": [list(k) for k in keys]}


def merge(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


def anim(duration, bones, events=None, slots=None):
    a = {"duration": duration, "bones": bones}
    if slots:
        a["slots"] = slots
    if events:
        a["events"] = [{"time": t, "name": n} for t, n in events]
    return a


# ---------------------------------------------------------------- knight
def knight_skin(tint=None):
    k = "art/knight/"
    far = tint or FAR
    return {
        "arm_R_upper": {"arm": img(k + "upper_arm.svg", 0.18, 0.36, (0.15, 0), 90, far)},
        "arm_R_fore": {"arm": img(k + "fore_arm.svg", 0.15, 0.33, (0.14, 0), 90, far)},
        "hand_R": {"hand": img(k + "hand.svg", 0.13, 0.13, (0.03, 0), 90, far)},
        "sword": {"sword": img(k + "sword.svg", 0.92, 0.22, (0.335, 0), 0)},
        "leg_R_upper": {"leg": img(k + "thigh.svg", 0.22, 0.5, (0.22, 0), 90, far)},
        "leg_R_lower": {"boot": img(k + "shin.svg", 0.32, 0.54, (0.22, -0.035), 90, far)},
        "torso": {"torso": img(k + "torso.svg", 0.5, 0.66, (0.28, 0), -90, tint)},
        "belt": {"belt": img(k + "belt.svg", 0.46, 0.1, (0.02, 0), -90)},
        "head": {"head": img(k + "coif.svg", 0.3, 0.16, (-0.02, 0), -90, tint)},
        "helmet": {"helmet": img(k + "helmet.svg", 0.4, 0.42, (0.17, 0), -90, tint)},
        "visor": {"visor": img(k + "plume.svg", 0.28, 0.24, (0.41, -0.05), -90, tint)},
        "leg_L_upper": {"leg": img(k + "thigh.svg", 0.22, 0.5, (0.22, 0), 90, tint)},
        "leg_L_lower": {"boot": img(k + "shin.svg", 0.32, 0.54, (0.22, -0.035), 90, tint)},
        "arm_L_upper": {"arm": img(k + "upper_arm.svg", 0.18, 0.36, (0.15, 0), 90, tint)},
        "arm_L_fore": {"arm": img(k + "fore_arm.svg", 0.15, 0.33, (0.14, 0), 90, tint)},
        "shield": {"shield": img(k + "shield.svg", 0.36, 0.5, (0.03, 0), 130, tint)},
    }


# Back to front: the far (right) limbs and the sword behind the body, the near (left) ones and the
# shield in front.
KNIGHT_SLOTS = [
    ("arm_R_upper", "upperArm_R", "arm"), ("arm_R_fore", "foreArm_R", "arm"), ("hand_R", "hand_R", "hand"),
    ("sword", "weapon", "sword"), ("leg_R_upper", "thigh_R", "leg"), ("leg_R_lower", "shin_R", "boot"),
    ("torso", "torso", "torso"), ("belt", "hip", "belt"), ("head", "head_", "head"),
    ("helmet", "head_", "helmet"), ("visor", "head_", "visor"),
    ("leg_L_upper", "thigh_L", "leg"), ("leg_L_lower", "shin_L", "boot"),
    ("arm_L_upper", "upperArm_L", "arm"), ("arm_L_fore", "foreArm_L", "arm"), ("shield", "Hand_left3", "shield"),
]

# The guard: shield raised in front, sword held up behind.
GUARD = {"upperArm_L": -45, "foreArm_L": -35, "upperArm_R": 60, "foreArm_R": 80}


def run_in_place(duration, stride, arm, lift):
    h = duration / 2
    q = duration / 4
    return {
        "thigh_R": rot((0, stride), (h, -stride), (duration, stride)),
        "thigh_L": rot((0, -stride), (h, stride), (duration, -stride)),
        "shin_R": rot((0, 10), (q, 45), (h, 5), (duration, 10)),
        "shin_L": rot((0, 5), (h, 10), (h + q, 45), (duration, 5)),
        "upperArm_R": rot((0, -arm), (h, arm), (duration, -arm)),
        "upperArm_L": rot((0, arm), (h, -arm), (duration, arm)),
        "torso": rot((0, 6), (duration, 6)),
        "hip": tr((0, 0, 0), (q, 0, lift), (h, 0, 0), (h + q, 0, lift), (duration, 0, 0)),
    }


def knight_animations(old):
    a = dict(old)
    # The run that moves its root (the logo's knight runs off screen with it); the level's run runs
    # in place, the body moves the creature.
    a["runAway"] = old["run"]
    a["run"] = anim(0.5, run_in_place(0.5, 30, 25, 0.05), [(0.125, "step"), (0.375, "step")])
    a["runForDoor"] = anim(0.4, run_in_place(0.4, 38, 40, 0.07), [(0.1, "step"), (0.3, "step")])
    a["idleCombat"] = anim(1.0, {
        "hip": tr((0, 0, -0.06), (0.5, 0, -0.08), (1.0, 0, -0.06)),
        "torso": rot((0, 8), (0.5, 10), (1.0, 8)),
        "thigh_L": rot((0, -20)), "shin_L": rot((0, 30)),
        "thigh_R": rot((0, -8)), "shin_R": rot((0, 22)),
        "upperArm_L": rot((0, GUARD["upperArm_L"]), (0.5, GUARD["upperArm_L"] - 4), (1.0, GUARD["upperArm_L"])),
        "foreArm_L": rot((0, GUARD["foreArm_L"])),
        "upperArm_R": rot((0, GUARD["upperArm_R"]), (0.5, GUARD["upperArm_R"] + 5), (1.0, GUARD["upperArm_R"])),
        "foreArm_R": rot((0, GUARD["foreArm_R"])),
    })
    a["grounded"] = anim(0.35, {
        "hip": tr((0, 0, -0.15), (0.35, 0, 0)),
        "torso": rot((0, 12), (0.35, 0)),
        "thigh_L": rot((0, -35), (0.35, 0)), "shin_L": rot((0, 50), (0.35, 0)),
        "thigh_R": rot((0, -25), (0.35, 0)), "shin_R": rot((0, 45), (0.35, 0)),
        "upperArm_L": rot((0, -25), (0.35, 0)), "upperArm_R": rot((0, 25), (0.35, 0)),
    })
    a["weaponOn"] = anim(0.5, {
        "upperArm_R": rot((0, 0), (0.25, 95), (0.5, GUARD["upperArm_R"])),
        "foreArm_R": rot((0, 0), (0.25, 40), (0.5, GUARD["foreArm_R"])),
        "upperArm_L": rot((0, 0), (0.5, GUARD["upperArm_L"])),
        "foreArm_L": rot((0, 0), (0.5, GUARD["foreArm_L"])),
        "torso": rot((0, 0), (0.5, 8)),
    })
    a["weaponOff"] = anim(0.5, {
        "upperArm_R": rot((0, GUARD["upperArm_R"]), (0.25, 95), (0.5, 0)),
        "foreArm_R": rot((0, GUARD["foreArm_R"]), (0.25, 40), (0.5, 0)),
        "upperArm_L": rot((0, GUARD["upperArm_L"]), (0.5, 0)),
        "foreArm_L": rot((0, GUARD["foreArm_L"]), (0.5, 0)),
        "torso": rot((0, 8), (0.5, 0)),
    })
    a["sad"] = anim(1.6, {
        "hip": tr((0, 0, -0.03)),
        "torso": rot((0, 10), (0.8, 14), (1.6, 10)),
        "head_": rot((0, 25), (0.8, 30), (1.6, 25)),
        "upperArm_R": rot((0, 12)), "upperArm_L": rot((0, -12)),
    })
    a["killStoneByPickaxe"] = anim(0.8, {
        "upperArm_R": rot((0, 0), (0.3, 165), (0.45, -20), (0.8, 0)),
        "foreArm_R": rot((0, 0), (0.3, 30), (0.45, -10), (0.8, 0)),
        "torso": rot((0, 0), (0.3, -8), (0.45, 14), (0.8, 0)),
        "hip": tr((0, 0, 0), (0.45, 0, -0.06), (0.8, 0, 0)),
    }, [(0.45, "hit")])
    a["winCheer"] = anim(1.2, {
        "hip": tr((0, 0, 0), (0.3, 0, 0.25), (0.6, 0, 0), (0.9, 0, 0.2), (1.2, 0, 0)),
        "upperArm_R": rot((0, 0), (0.3, 160), (0.9, 160), (1.2, 0)),
        "foreArm_R": rot((0, 0), (0.3, -10), (1.2, 0)),
        "upperArm_L": rot((0, 0), (0.3, -95), (0.9, -95), (1.2, 0)),
        "foreArm_L": rot((0, 0), (0.3, -40), (0.9, -40), (1.2, 0)),
        "thigh_L": rot((0, 0), (0.3, -20), (0.6, 0), (0.9, -20), (1.2, 0)),
        "shin_L": rot((0, 0), (0.3, 35), (0.6, 0), (0.9, 35), (1.2, 0)),
    })
    a["dieSoul"] = anim(1.2, {
        "hip": tr((0, 0, 0), (0.6, 0, -0.42), (1.2, 0, -0.46)),
        "torso": rot((0, 0), (0.6, 15), (1.2, 30)),
        "head_": rot((0, 0), (1.2, 28)),
        "thigh_L": rot((0, 0), (0.6, -75)), "shin_L": rot((0, 0), (0.6, 105)),
        "thigh_R": rot((0, 0), (0.6, -70)), "shin_R": rot((0, 0), (0.6, 100)),
        "upperArm_R": rot((0, 0), (1.2, 20)), "upperArm_L": rot((0, 0), (1.2, -15)),
    }, slots={"sword": {"attachment": [[0, "sword"], [0.6, None]]}})
    a["dieSoulRest"] = anim(1.0, {
        "hip": tr((0, 0, -0.46)),
        "torso": rot((0, 30), (0.5, 32), (1.0, 30)),
        "head_": rot((0, 28)),
        "thigh_L": rot((0, -75)), "shin_L": rot((0, 105)),
        "thigh_R": rot((0, -70)), "shin_R": rot((0, 100)),
        "upperArm_R": rot((0, 20)), "upperArm_L": rot((0, -15)),
    }, slots={"sword": {"attachment": [[0, None]]}})
    a["meetPrincess"] = anim(1.0, {
        "torso": rot((0, 0), (0.5, 28), (1.0, 28)),
        "head_": rot((0, 0), (0.5, 18), (1.0, 18)),
        "upperArm_R": rot((0, 0), (0.5, 30), (1.0, 30)),
        "upperArm_L": rot((0, 0), (0.5, -70), (1.0, -70)),
        "foreArm_L": rot((0, 0), (0.5, -30), (1.0, -30)),
        "thigh_L": rot((0, 0), (0.5, -25)), "shin_L": rot((0, 0), (0.5, 40)),
    })
    a["meetPrincessIdle"] = anim(1.5, {
        "torso": rot((0, 5), (0.75, 8), (1.5, 5)),
        "head_": rot((0, -5), (0.75, -8), (1.5, -5)),
        "upperArm_L": rot((0, -20), (0.75, -25), (1.5, -20)),
        "upperArm_R": rot((0, 10)),
    })
    a["idleLookAround"] = anim(2.0, {
        "head_": rot((0, 0), (0.5, -14), (1.0, -14), (1.4, 10), (2.0, 0)),
        "torso": rot((0, 0), (0.5, -3), (1.4, 3), (2.0, 0)),
    })
    a["idleStretch"] = anim(1.6, {
        "upperArm_R": rot((0, 0), (0.6, 150), (1.0, 150), (1.6, 0)),
        "upperArm_L": rot((0, 0), (0.6, -140), (1.0, -140), (1.6, 0)),
        "torso": rot((0, 0), (0.6, -8), (1.0, -8), (1.6, 0)),
        "hip": tr((0, 0, 0), (0.6, 0, 0.04), (1.0, 0, 0.04), (1.6, 0, 0)),
    })
    return a


# ---------------------------------------------------------------- enemy: the skeleton warrior
def enemy_skin():
    e = "art/enemies/"
    return {
        "arm_R_upper": {"arm": img(e + "arm_bone.svg", 0.14, 0.34, (0.15, 0), 90, FAR)},
        "arm_R_fore": {"arm": img(e + "arm_bone.svg", 0.13, 0.32, (0.14, 0), 90, FAR)},
        "hand_R": {"claw": img(e + "claw.svg", 0.14, 0.14, (0.04, 0), 90, FAR)},
        "blade": {"blade": img(e + "blade.svg", 0.92, 0.26, (0.34, -0.02), 0)},
        "leg_R_upper": {"leg": img(e + "leg_bone.svg", 0.16, 0.5, (0.22, 0), 90, FAR)},
        "leg_R_lower": {"foot": img(e + "shin_foot.svg", 0.3, 0.54, (0.22, -0.05), 90, FAR)},
        "pelvis": {"pelvis": img(e + "pelvis.svg", 0.44, 0.24, (-0.03, 0), -90)},
        "ribs": {"ribs": img(e + "ribs.svg", 0.46, 0.62, (0.28, 0.1), -90)},
        "skull": {"skull": img(e + "skull.svg", 0.4, 0.4, (0.15, 0.02), -90)},
        "leg_L_upper": {"leg": img(e + "leg_bone.svg", 0.16, 0.5, (0.22, 0), 90)},
        "leg_L_lower": {"foot": img(e + "shin_foot.svg", 0.3, 0.54, (0.22, -0.05), 90)},
        "arm_L_upper": {"arm": img(e + "arm_bone.svg", 0.14, 0.34, (0.15, 0), 90)},
        "arm_L_fore": {"arm": img(e + "arm_bone.svg", 0.13, 0.32, (0.14, 0), 90)},
        "hand_L": {"claw": img(e + "claw.svg", 0.14, 0.14, (0.04, 0), 90)},
    }


ENEMY_SLOTS = [
    ("arm_R_upper", "upperArm_R", "arm"), ("arm_R_fore", "foreArm_R", "arm"), ("hand_R", "hand_R", "claw"),
    ("blade", "weapon", "blade"), ("leg_R_upper", "thigh_R", "leg"), ("leg_R_lower", "shin_R", "foot"),
    ("pelvis", "hip", "pelvis"), ("ribs", "torso", "ribs"), ("skull", "head_", "skull"),
    ("leg_L_upper", "thigh_L", "leg"), ("leg_L_lower", "shin_L", "foot"),
    ("arm_L_upper", "upperArm_L", "arm"), ("arm_L_fore", "foreArm_L", "arm"), ("hand_L", "Hand_left3", "claw"),
]

# The warrior holds its cleaver up in front of it while fighting.
READY = {"upperArm_R": 70, "foreArm_R": 70}


def enemy_animations():
    a = {}
    a["idle"] = anim(1.2, {
        "torso": rot((0, 0), (0.6, 4), (1.2, 0)),
        "head_": rot((0, 0), (0.3, -7), (0.6, 0), (0.9, -7), (1.2, 0)),
        "hip": tr((0, 0, 0), (0.6, 0, -0.03), (1.2, 0, 0)),
        "upperArm_L": rot((0, 0), (0.6, -6), (1.2, 0)),
        "upperArm_R": rot((0, 0), (0.6, 6), (1.2, 0)),
    })
    run = run_in_place(0.5, 34, 35, 0.06)
    run["head_"] = rot((0, 0), (0.125, -8), (0.25, 0), (0.375, -8), (0.5, 0))
    a["run"] = anim(0.5, run, [(0.125, "step"), (0.375, "step")])
    a["fall"] = anim(0.4, {
        "upperArm_R": rot((0, 70), (0.2, 85), (0.4, 70)),
        "upperArm_L": rot((0, -70), (0.2, -85), (0.4, -70)),
        "thigh_R": rot((0, 20)), "shin_R": rot((0, 30)),
        "thigh_L": rot((0, -15)), "shin_L": rot((0, 20)),
        "head_": rot((0, -12)),
    })
    a["grounded"] = anim(0.3, {
        "hip": tr((0, 0, -0.14), (0.3, 0, 0)),
        "thigh_L": rot((0, -30), (0.3, 0)), "shin_L": rot((0, 45), (0.3, 0)),
        "thigh_R": rot((0, -22), (0.3, 0)), "shin_R": rot((0, 40), (0.3, 0)),
        "head_": rot((0, 15), (0.3, 0)),
    })
    a["die"] = anim(1.0, {
        "hip": tr((0, 0, 0), (0.5, 0, -0.5), (1.0, 0, -0.72)),
        "torso": rot((0, 0), (0.5, 25), (1.0, 70)),
        "head_": tr((0, 0, 0), (0.6, 0.05, 0), (1.0, -0.1, 0.25)),
        "thigh_L": rot((0, 0), (0.5, -80)), "shin_L": rot((0, 0), (0.5, 110)),
        "thigh_R": rot((0, 0), (0.5, -60)), "shin_R": rot((0, 0), (0.5, 90)),
        "upperArm_R": rot((0, 0), (1.0, 60)), "upperArm_L": rot((0, 0), (1.0, -40)),
    })
    a["attack"] = anim(0.8, {
        "upperArm_R": rot((0, READY["upperArm_R"]), (0.35, 150), (0.45, -35), (0.8, READY["upperArm_R"])),
        "foreArm_R": rot((0, READY["foreArm_R"]), (0.35, 40), (0.45, -15), (0.8, READY["foreArm_R"])),
        "torso": rot((0, 0), (0.35, -10), (0.45, 16), (0.8, 0)),
        "hip": tr((0, 0, 0), (0.45, 0, -0.06), (0.8, 0, 0)),
        "thigh_L": rot((0, 0), (0.45, -20), (0.8, 0)), "shin_L": rot((0, 0), (0.45, 25), (0.8, 0)),
    }, [(0.45, "hit")])
    a["weaponOn"] = anim(0.5, {
        "upperArm_R": rot((0, 0), (0.25, 100), (0.5, READY["upperArm_R"])),
        "foreArm_R": rot((0, 0), (0.5, READY["foreArm_R"])),
        "head_": rot((0, 0), (0.25, -10), (0.5, 0)),
    })
    a["weaponOff"] = anim(0.5, {
        "upperArm_R": rot((0, READY["upperArm_R"]), (0.5, 0)),
        "foreArm_R": rot((0, READY["foreArm_R"]), (0.5, 0)),
    })
    a["happy"] = anim(1.0, {
        "hip": tr((0, 0, 0), (0.25, 0, 0.18), (0.5, 0, 0), (0.75, 0, 0.18), (1.0, 0, 0)),
        "upperArm_R": rot((0, 120), (0.5, 150), (1.0, 120)),
        "upperArm_L": rot((0, -120), (0.5, -150), (1.0, -120)),
        "head_": rot((0, -15), (0.5, -5), (1.0, -15)),
    })
    a["onWin"] = anim(1.2, {
        "upperArm_R": rot((0, 0), (0.4, 165), (0.8, 160), (1.2, 165)),
        "foreArm_R": rot((0, 0), (0.4, 10)),
        "torso": rot((0, 0), (0.4, -8), (1.2, -8)),
        "head_": rot((0, 0), (0.4, -18), (0.6, -8), (0.8, -18), (1.2, -12)),
        "upperArm_L": rot((0, 0), (0.4, -40)),
    })
    return a


# ---------------------------------------------------------------- ambient creatures
# Both have their origin at the feet and face left; their bones all point right (rotation 0), so
# their parts are drawn upright with no attachment rotation.
def bone(name, parent, x, y):
    return {"name": name, "parent": parent, "x": x, "y": y, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0.1}


COW_BONES = [
    {"name": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0},
    bone("body", "root", 0, 0.5), bone("head", "body", -0.62, 0.42), bone("tail", "body", 0.66, 0.28),
    bone("leg_FL", "body", -0.42, 0.02), bone("leg_FR", "body", -0.28, 0.02),
    bone("leg_BL", "body", 0.42, 0.02), bone("leg_BR", "body", 0.3, 0.02),
]
COW_SLOTS = [("leg_FR", "leg_FR", "leg"), ("leg_BR", "leg_BR", "leg"), ("tail", "tail", "tail"),
             ("body", "body", "body"), ("leg_FL", "leg_FL", "leg"), ("leg_BL", "leg_BL", "leg"),
             ("head", "head", "head")]


def cow_skin():
    a = "art/animals/"
    return {
        "leg_FR": {"leg": img(a + "cow_leg.svg", 0.2, 0.44, (0, -0.25), 0, FAR)},
        "leg_BR": {"leg": img(a + "cow_leg.svg", 0.2, 0.44, (0, -0.25), 0, FAR)},
        "tail": {"tail": img(a + "cow_tail.svg", 0.2, 0.4, (0.04, -0.18), 0)},
        "body": {"body": img(a + "cow_body.svg", 1.4, 0.8, (0, 0.3), 0)},
        "leg_FL": {"leg": img(a + "cow_leg.svg", 0.2, 0.44, (0, -0.25), 0)},
        "leg_BL": {"leg": img(a + "cow_leg.svg", 0.2, 0.44, (0, -0.25), 0)},
        "head": {"head": img(a + "cow_head.svg", 0.62, 0.62, (-0.04, 0), 0)},
    }


def cow_animations():
    legs = ("leg_FL", "leg_FR", "leg_BL", "leg_BR")
    a = {}
    air = {l: rot((0, 0), (0.6, 10 if i % 2 else -10), (1.2, 0)) for i, l in enumerate(legs)}
    air.update({"head": rot((0, 0), (0.6, -8), (1.2, 0)), "tail": rot((0, 0), (0.6, 20), (1.2, 0))})
    a["idle_air"] = anim(1.2, air)
    fall = {"leg_FL": rot((0, -30)), "leg_FR": rot((0, -24)), "leg_BL": rot((0, 30)), "leg_BR": rot((0, 24)),
            "head": rot((0, -18), (0.2, -24), (0.4, -18)), "tail": rot((0, 40), (0.2, 55), (0.4, 40))}
    a["fall"] = anim(0.4, fall)
    a["grounded"] = anim(0.35, {"body": tr((0, 0, -0.1), (0.35, 0, 0)), "head": rot((0, 12), (0.35, 0)),
                                "tail": rot((0, 30), (0.35, 0))})
    a["idleGrounded"] = anim(2.0, {"body": tr((0, 0, 0), (1.0, 0, 0.015), (2.0, 0, 0)),
                                   "head": rot((0, 0), (1.0, -4), (2.0, 0)),
                                   "tail": rot((0, 0), (0.5, 14), (1.0, -6), (1.5, 14), (2.0, 0))})
    a["idleGraze"] = anim(2.4, {"head": merge(rot((0, 0), (0.5, 38), (1.9, 38), (2.4, 0)),
                                              tr((0, 0, 0), (0.5, 0.02, -0.22), (1.9, 0.02, -0.22), (2.4, 0, 0))),
                                "tail": rot((0, 0), (1.2, 18), (2.4, 0))})
    a["idleMoo"] = anim(1.4, {"head": rot((0, 0), (0.3, -22), (1.0, -22), (1.4, 0)),
                              "body": tr((0, 0, 0), (0.3, 0, 0.03), (1.0, 0, 0.03), (1.4, 0, 0)),
                              "tail": rot((0, 0), (0.3, 30), (0.7, -10), (1.0, 30), (1.4, 0))})
    return a


CROW_BONES = [
    {"name": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0},
    bone("body", "root", 0, 0.2), bone("head", "body", -0.17, 0.13), bone("tail", "body", 0.17, 0.02),
    bone("wing_far", "body", -0.02, 0.09), bone("wing_near", "body", -0.04, 0.07), bone("legs", "root", 0, 0),
]
CROW_SLOTS = [("wing_far", "wing_far", "wing"), ("legs", "legs", "legs"), ("tail", "tail", "tail"),
              ("body", "body", "body"), ("head", "head", "head"), ("wing_near", "wing_near", "wing")]


def crow_skin():
    a = "art/animals/"
    return {
        "wing_far": {"wing": img(a + "crow_wing.svg", 0.34, 0.17, (0.13, 0), 0, "#9098A6")},
        "legs": {"legs": img(a + "crow_leg.svg", 0.1, 0.15, (0, 0.075), 0)},
        "tail": {"tail": img(a + "crow_tail.svg", 0.24, 0.14, (0.1, 0), 0)},
        "body": {"body": img(a + "crow_body.svg", 0.42, 0.32, (0, 0.03), 0)},
        "head": {"head": img(a + "crow_head.svg", 0.28, 0.24, (-0.03, 0.02), 0)},
        "wing_near": {"wing": img(a + "crow_wing.svg", 0.34, 0.17, (0.13, 0), 0)},
    }


def crow_animations():
    a = {}
    a["idle"] = anim(1.6, {"head": rot((0, 0), (0.4, -6), (0.8, 0), (1.2, 5), (1.6, 0)),
                           "tail": rot((0, 0), (0.8, 6), (1.6, 0)),
                           "body": tr((0, 0, 0), (0.8, 0, -0.008), (1.6, 0, 0))})
    a["Up"] = anim(0.5, {"body": tr((0, 0, 0), (0.2, 0, -0.04), (0.5, 0, 0.1)),
                         "wing_near": rot((0, 0), (0.2, 70), (0.5, -40)),
                         "wing_far": rot((0, 0), (0.2, 60), (0.5, -30)),
                         "tail": rot((0, 0), (0.5, -15))})
    a["Fly"] = anim(0.36, {"wing_near": rot((0, 65), (0.18, -45), (0.36, 65)),
                           "wing_far": rot((0, 55), (0.18, -35), (0.36, 55)),
                           "body": tr((0, 0, 0.02), (0.18, 0, -0.02), (0.36, 0, 0.02)),
                           "legs": rot((0, -40)), "tail": rot((0, -10))})
    a["down"] = anim(0.4, {"wing_near": rot((0, 60), (0.2, 30), (0.4, 0)),
                           "wing_far": rot((0, 50), (0.2, 25), (0.4, 0)),
                           "body": tr((0, 0, 0.05), (0.25, 0, -0.03), (0.4, 0, 0))})
    a["caar"] = anim(0.8, {"head": rot((0, 0), (0.15, -28), (0.35, -10), (0.5, -28), (0.8, 0)),
                           "body": rot((0, 0), (0.15, -6), (0.5, -6), (0.8, 0)),
                           "tail": rot((0, 0), (0.15, 12), (0.5, 12), (0.8, 0))}, [(0.15, "caw")])
    return a


def slots(table):
    return [{"name": n, "bone": b, "attachment": att} for n, b, att in table]


def dumps(v, indent=0):
    """JSON with objects and lists of objects spread over lines, anything else on one line."""
    pad = " " * (indent + 1)
    if isinstance(v, dict) and v:
        items = [pad + json.dumps(k) + ": " + dumps(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if isinstance(v, list) and any(isinstance(x, dict) for x in v):
        return "[\n" + ",\n".join(pad + dumps(x, indent + 1) for x in v) + "\n" + " " * indent + "]"
    return json.dumps(v)


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")


def write_references(folder, skeleton, animations):
    target = os.path.join(RES, "Animations", folder)
    os.makedirs(target, exist_ok=True)
    for name in sorted(animations):
        write_json(os.path.join(target, name + ".json"),
                   {"type": "AnimationReference", "skeletonData": skeleton, "animationName": name})


def main():
    knight_path = os.path.join(RES, "Skeletons", "Knight.json")
    with open(knight_path) as f:
        knight = json.load(f)
    # Knight.json is written by this script: the animations it had before the level set are kept as
    # they were read the first time (the level set below is always rebuilt).
    own = {k: v for k, v in knight["animations"].items()
           if k in ("idle", "attack", "hit", "die", "win", "fall", "bow")}
    own["run"] = knight["animations"].get("runAway", knight["animations"]["run"])
    knight["slots"] = slots(KNIGHT_SLOTS)
    knight["skins"] = {"default": knight_skin(), "gold": knight_skin("#E3C25A"), "dark": knight_skin("#6E6A78"),
                       "2": knight_skin("#9CC28A"), "3": knight_skin("#D98A84")}
    knight["animations"] = knight_animations(own)
    write_json(knight_path, knight)
    write_references("Knight", "Skeletons/Knight", knight["animations"])

    enemy = {"type": "SkeletonData", "defaultMix": 0.1, "bones": knight["bones"], "slots": slots(ENEMY_SLOTS),
             "skins": {"default": enemy_skin()}, "ik": [], "animations": enemy_animations()}
    write_json(os.path.join(RES, "Skeletons", "Enemy.json"), enemy)
    write_references("Enemy", "Skeletons/Enemy", enemy["animations"])

    for name, bones, table, skin, animations in (("Cow", COW_BONES, COW_SLOTS, cow_skin(), cow_animations()),
                                                 ("Crow", CROW_BONES, CROW_SLOTS, crow_skin(), crow_animations())):
        data = {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": slots(table),
                "skins": {"default": skin}, "ik": [], "animations": animations}
        write_json(os.path.join(RES, "Skeletons", name + ".json"), data)
        write_references(name, "Skeletons/" + name, animations)


if __name__ == "__main__":
    main()
