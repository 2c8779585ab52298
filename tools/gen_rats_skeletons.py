#!/usr/bin/env python3
"""Writes the skeletons of the rats round, the darkness and the HUD beetle, with one
AnimationReference per animation under content/resources/Animations/<creature>:
  Skeletons/Rat.json         the rat (plain and armoured): idle, run, hit, die
  Skeletons/RatBoss.json     the boss rat: idle, run, hit, takeBag, walkWithBag, die; its front paw is
                             the bone and separator slot "Hand_left3" that carries the gold bag; its
                             material carries "_StencilComp" (the door mask) and "_Color" (the fade)
  Skeletons/Sofia.json       the round's princess: idle, playMusic, hideMusicInstrument, angryByBoss,
                             bossReaction, win, loose
  Skeletons/DarknessHand.json the darkness's skeletal arm: two arm bones bent towards the bone
                             "ik_goal" by an IK constraint, the palm and four fingers; idle, catch, hold
  Skeletons/Beetle.json      the HUD beetle (a canvas skeleton: one unit is 100 canvas pixels): idle,
                             walk, tap

Run from the repository root:  python3 tools/gen_rats_skeletons.py
The rats and Sofia face right (their templates flip them with flipDirrection -1); the hand hangs
down from its shoulder; the beetle faces up, the way it flies. The output is deterministic.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_skeletons import FAR, RES, anim, img, merge, rot, slots, tr, write_json, write_references  # noqa: E402

R = "art/rats/"
D = "art/darkness/"
U = "art/ui/"


def bone(name, parent, x, y, rotation=0, length=0.1):
    b = {"name": name, "x": x, "y": y, "rotation": rotation, "scaleX": 1, "scaleY": 1, "length": length}
    if parent:
        b["parent"] = parent
    return b


def scale(*keys):
    return {"scale": [list(k) for k in keys]}


def fade(duration, start=0.0):
    return {"color": [[0, "#FFFFFF"], [start, "#FFFFFF"], [duration, "#FFFFFF00"]]}


def skeleton(bones, table, skin, animations, ik=None, material=None):
    d = {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": slots(table),
         "skins": {"default": skin}, "ik": ik or [], "animations": animations}
    if material:
        d["material"] = material
    return d


def legs_run(duration, swing, names=("leg_FL", "leg_BR"), other=("leg_FR", "leg_BL")):
    h = duration / 2
    keys = {n: rot((0, swing), (h, -swing), (duration, swing)) for n in names}
    keys.update({n: rot((0, -swing), (h, swing), (duration, -swing)) for n in other})
    return keys


# ---------------------------------------------------------------- rat
def rat():
    bones = [bone("root", None, 0, 0), bone("body", "root", 0, 0.22),
             bone("leg_FL", "body", 0.24, -0.1), bone("leg_FR", "body", 0.16, -0.1),
             bone("leg_BL", "body", -0.2, -0.1), bone("leg_BR", "body", -0.28, -0.1)]
    table = [("leg_FR", "leg_FR", "leg"), ("leg_BR", "leg_BR", "leg"), ("body", "body", "body"),
             ("leg_FL", "leg_FL", "leg"), ("leg_BL", "leg_BL", "leg")]
    leg = lambda tint=None: {"leg": img(R + "rat_leg.svg", 0.09, 0.14, (0, -0.06), 0, tint)}
    skin = {"leg_FR": leg(FAR), "leg_BR": leg(FAR), "body": {"body": img(R + "rat.svg", 0.9, 0.45)},
            "leg_FL": leg(), "leg_BL": leg()}
    animations = {
        "idle": anim(1.0, {"body": merge(scale((0, 1, 1), (0.5, 1.02, 0.97), (1.0, 1, 1)),
                                         tr((0, 0, 0), (0.5, 0, -0.01), (1.0, 0, 0)))}),
        "run": anim(0.24, merge({"body": merge(tr((0, 0, 0), (0.06, 0, 0.03), (0.12, 0, 0), (0.18, 0, 0.03), (0.24, 0, 0)),
                                               rot((0, 0), (0.06, 3), (0.12, 0), (0.18, -3), (0.24, 0)))},
                                legs_run(0.24, 35)), [(0.0, "step")]),
        "hit": anim(0.25, {"body": merge(scale((0, 1, 1), (0.08, 1.15, 0.8), (0.25, 1, 1)),
                                         rot((0, 0), (0.08, -10), (0.25, 0)))}),
        "die": anim(0.6, {"body": merge(rot((0, 0), (0.25, 160), (0.6, 180)),
                                        tr((0, 0, 0), (0.15, 0, 0.25), (0.35, 0, -0.05), (0.6, 0, -0.08))),
                          "leg_FL": rot((0, 0), (0.3, 40)), "leg_BL": rot((0, 0), (0.3, -40))},
                          slots={"body": fade(0.6, 0.35), "leg_FL": fade(0.6, 0.35), "leg_BL": fade(0.6, 0.35),
                                 "leg_FR": fade(0.6, 0.35), "leg_BR": fade(0.6, 0.35)}),
    }
    return skeleton(bones, table, skin, animations)


# ---------------------------------------------------------------- the boss rat
def rat_boss():
    bones = [bone("root", None, 0, 0), bone("body", "root", 0, 0.62),
             bone("leg_FL", "body", 0.38, -0.5), bone("leg_FR", "body", 0.24, -0.5),
             bone("leg_BL", "body", -0.3, -0.5), bone("leg_BR", "body", -0.44, -0.5),
             bone("Hand_left3", "body", 0.5, -0.02, 0, 0.4)]
    table = [("leg_FR", "leg_FR", "leg"), ("leg_BR", "leg_BR", "leg"), ("body", "body", "body"),
             ("leg_FL", "leg_FL", "leg"), ("leg_BL", "leg_BL", "leg"), ("Hand_left3", "Hand_left3", "paw")]
    leg = lambda tint=None: {"leg": img(R + "rat_leg.svg", 0.16, 0.24, (0, -0.1), 0, tint)}
    skin = {"leg_FR": leg(FAR), "leg_BR": leg(FAR), "body": {"body": img(R + "rat_boss.svg", 1.5, 1.25)},
            "leg_FL": leg(), "leg_BL": leg(), "Hand_left3": {"paw": img(R + "rat_paw.svg", 0.2, 0.36, (0, -0.16))}}
    run = lambda d, paw: merge({"body": merge(tr((0, 0, 0), (d / 4, 0, 0.05), (d / 2, 0, 0), (3 * d / 4, 0, 0.05), (d, 0, 0)),
                                              rot((0, 0), (d / 4, 2), (d / 2, 0), (3 * d / 4, -2), (d, 0))),
                                "Hand_left3": paw}, legs_run(d, 28))
    held = rot((0, 70), (0.2, 74), (0.4, 70))
    animations = {
        "idle": anim(1.4, {"body": merge(scale((0, 1, 1), (0.7, 1.02, 0.97), (1.4, 1, 1))),
                           "Hand_left3": rot((0, 0), (0.7, 8), (1.4, 0))}),
        "run": anim(0.4, run(0.4, rot((0, 25), (0.2, -25), (0.4, 25))), [(0.0, "step"), (0.2, "step")]),
        "hit": anim(0.3, {"body": merge(scale((0, 1, 1), (0.1, 1.1, 0.85), (0.3, 1, 1)), rot((0, 0), (0.1, -6), (0.3, 0)))}),
        # Reaches down for the bag at its feet and lifts it to its shoulder.
        "takeBag": anim(0.8, {"body": rot((0, 0), (0.3, -14), (0.8, 0)),
                              "Hand_left3": merge(rot((0, 0), (0.3, -40), (0.8, 70)),
                                                  tr((0, 0, 0), (0.3, 0.05, -0.25), (0.8, 0, 0.1)))},
                          [(0.3, "take")]),
        "walkWithBag": anim(0.4, run(0.4, merge(held, tr((0, 0, 0.1))))),
        "die": anim(1.0, {"body": merge(rot((0, 0), (0.4, 150), (1.0, 180)),
                                        tr((0, 0, 0), (0.2, 0, 0.3), (0.5, 0, -0.2), (1.0, 0, -0.25))),
                          "Hand_left3": rot((0, 0), (0.4, 60))},
                      slots={n: fade(1.0, 0.6) for n in ("body", "leg_FL", "leg_FR", "leg_BL", "leg_BR", "Hand_left3")}),
    }
    material = {"name": "RatBoss", "colors": {"_Color": "#FFFFFF"}, "ints": {"_StencilComp": 0}}
    return skeleton(bones, table, skin, animations, material=material)


# ---------------------------------------------------------------- Sofia
def sofia():
    bones = [bone("root", None, 0, 0), bone("body", "root", 0, 0.5),
             bone("lute", "body", 0.22, -0.14), bone("arm", "body", 0.1, 0.08)]
    table = [("body", "body", "body"), ("lute", "lute", "lute"), ("arm", "arm", "arm")]
    skin = {"body": {"body": img(R + "sofia_body.svg", 0.6, 1.0)},
            "lute": {"lute": img(R + "sofia_lute.svg", 0.25, 0.5, (0, 0.06), -20)},
            "arm": {"arm": img(R + "sofia_arm.svg", 0.12, 0.3, (0, -0.13))}}
    animations = {
        "idle": anim(1.6, {"body": scale((0, 1, 1), (0.8, 1.01, 0.985), (1.6, 1, 1)),
                           "arm": rot((0, 10), (0.8, 14), (1.6, 10))}),
        "playMusic": anim(0.5, {"arm": rot((0, 30), (0.25, 55), (0.5, 30)),
                                "lute": rot((0, 0), (0.25, 4), (0.5, 0)),
                                "body": rot((0, 0), (0.25, -2), (0.5, 0))}),
        "hideMusicInstrument": anim(0.5, {"lute": merge(tr((0, 0, 0), (0.4, -0.35, -0.25)), rot((0, 0), (0.4, 70))),
                                          "arm": rot((0, 30), (0.4, -20), (0.5, 0))},
                                    slots={"lute": {"attachment": [[0, "lute"], [0.5, None]]}}),
        "angryByBoss": anim(0.6, {"arm": rot((0, 0), (0.15, 150), (0.3, 120), (0.45, 150), (0.6, 140)),
                                  "body": merge(tr((0, 0, 0), (0.15, 0, 0.06), (0.3, 0, 0), (0.45, 0, 0.06), (0.6, 0, 0)),
                                                rot((0, 0), (0.3, 4), (0.6, 0)))},
                              slots={"lute": {"attachment": [[0, None]]}}),
        "bossReaction": anim(1.0, {"body": rot((0, 0), (0.2, 10), (0.5, 8), (1.0, 10)),
                                   "arm": rot((0, 100), (0.5, 110), (1.0, 100))},
                             slots={"lute": {"attachment": [[0, None]]}}),
        "win": anim(1.0, {"body": tr((0, 0, 0), (0.25, 0, 0.3), (0.5, 0, 0), (0.75, 0, 0.25), (1.0, 0, 0)),
                          "arm": rot((0, 0), (0.25, 170), (0.75, 160), (1.0, 170))},
                      slots={"lute": {"attachment": [[0, None]]}}),
        "loose": anim(1.6, {"body": merge(rot((0, 0), (0.5, -12), (1.6, -12)), tr((0, 0, 0), (0.5, 0, -0.06))),
                            "arm": rot((0, 0), (0.5, 40), (1.0, 50), (1.6, 40))},
                        slots={"lute": {"attachment": [[0, None]]}}),
    }
    return skeleton(bones, table, skin, animations)


# ---------------------------------------------------------------- the darkness's hand
def darkness_hand():
    fingers = [("finger_1", -0.27), ("finger_2", -0.09), ("finger_3", 0.09), ("finger_4", 0.27)]
    bones = [bone("root", None, 0, 0), bone("arm_upper", "root", 0, 0, -90, 1.6),
             bone("arm_fore", "arm_upper", 1.6, 0, 0, 1.6), bone("palm", "arm_fore", 1.6, 0, 0, 0.6)]
    bones += [bone(n, "palm", 0.58, y, 0, 0.6) for n, y in fingers]
    bones.append(bone("ik_goal", "root", 0, -3.6))
    table = [("arm_upper", "arm_upper", "arm"), ("arm_fore", "arm_fore", "arm"), ("palm", "palm", "palm")]
    table += [(n, n, "finger") for n, _ in fingers]
    skin = {"arm_upper": {"arm": img(D + "hand_arm.svg", 0.48, 1.6, (0.8, 0), 90)},
            "arm_fore": {"arm": img(D + "hand_arm.svg", 0.42, 1.4, (0.8, 0), 90)},
            "palm": {"palm": img(D + "hand_palm.svg", 0.8, 0.72, (0.3, 0), 90)}}
    skin.update({n: {"finger": img(D + "hand_finger.svg", 0.18, 0.6, (0.28, 0), 90)} for n, _ in fingers})
    spread = {"finger_1": -22, "finger_2": -8, "finger_3": 8, "finger_4": 22}
    curl = {"finger_1": 60, "finger_2": 75, "finger_3": -75, "finger_4": -60}
    animations = {
        "idle": anim(1.2, merge({n: rot((0, a), (0.6, a * 1.3), (1.2, a)) for n, a in spread.items()},
                                {"palm": rot((0, 0), (0.6, 6), (1.2, 0))})),
        "catch": anim(0.3, {n: rot((0, spread[n]), (0.3, curl[n])) for n in spread}, [(0.3, "catch")]),
        "hold": anim(0.8, merge({n: rot((0, curl[n]), (0.4, curl[n] * 1.05), (0.8, curl[n])) for n in curl},
                                {"palm": rot((0, 0), (0.4, -4), (0.8, 0))})),
    }
    ik = [{"name": "reach", "bones": ["arm_upper", "arm_fore"], "target": "ik_goal", "bendPositive": True, "mix": 1}]
    return skeleton(bones, table, skin, animations, ik=ik)


# ---------------------------------------------------------------- the HUD beetle
def beetle():
    bones = [bone("root", None, 0, 0), bone("body", "root", 0, 0),
             bone("wing_L", "body", -0.05, 0.05), bone("wing_R", "body", 0.05, 0.05),
             bone("legs_L", "body", -0.16, -0.04), bone("legs_R", "body", 0.16, -0.04)]
    table = [("legs_L", "legs_L", "legs"), ("legs_R", "legs_R", "legs"), ("body", "body", "body"),
             ("wing_L", "wing_L", "wing"), ("wing_R", "wing_R", "wing")]
    skin = {"legs_L": {"legs": img(U + "beetle_leg.svg", 0.3, 0.09, (-0.1, 0), 180)},
            "legs_R": {"legs": img(U + "beetle_leg.svg", 0.3, 0.09, (0.1, 0))},
            "body": {"body": img(U + "beetle_body.svg", 0.64, 0.8)},
            "wing_L": {"wing": img(U + "beetle_wing.svg", 0.3, 0.6, (-0.12, -0.2))},
            "wing_R": {"wing": img(U + "beetle_wing.svg", 0.3, 0.6, (0.12, -0.2), 180)}}
    animations = {
        "idle": anim(1.6, {"body": scale((0, 1, 1), (0.8, 1.03, 1.03), (1.6, 1, 1)),
                           "wing_L": rot((0, 0), (0.8, 3), (1.6, 0)), "wing_R": rot((0, 0), (0.8, -3), (1.6, 0))}),
        "walk": anim(0.2, {"wing_L": rot((0, 25), (0.1, 45), (0.2, 25)), "wing_R": rot((0, -25), (0.1, -45), (0.2, -25)),
                           "legs_L": rot((0, 15), (0.1, -15), (0.2, 15)), "legs_R": rot((0, -15), (0.1, 15), (0.2, -15)),
                           "body": tr((0, 0, 0), (0.1, 0, 0.02), (0.2, 0, 0))}),
        "tap": anim(0.35, {"body": scale((0, 1, 1), (0.1, 1.2, 0.85), (0.2, 0.92, 1.1), (0.35, 1, 1)),
                           "wing_L": rot((0, 0), (0.15, 40), (0.35, 25)), "wing_R": rot((0, 0), (0.15, -40), (0.35, -25))}),
    }
    return skeleton(bones, table, skin, animations)


def main():
    for name, data in (("Rat", rat()), ("RatBoss", rat_boss()), ("Sofia", sofia()),
                       ("DarknessHand", darkness_hand()), ("Beetle", beetle())):
        write_json(os.path.join(RES, "Skeletons", name + ".json"), data)
        write_references(name, "Skeletons/" + name, data["animations"])


if __name__ == "__main__":
    main()
