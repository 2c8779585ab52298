#!/usr/bin/env python3
"""Writes the castle hub's content: the castle creatures' extra animations and their references,
the castle templates (creatures, pick-ups, hearts, the coin bubble) and the scene Castle.json.

Run from the repository root: python3 tools/castle_hub_content.py
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
RES = os.path.join(ROOT, "resources")


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def load(path):
    with open(os.path.join(ROOT, path)) as f:
        return json.load(f)


def ref(i):
    return {"ref": i}


# ---------------------------------------------------------------- animations
def rot(*keys):
    return {"rotate": [list(k) for k in keys]}


def tr(*keys):
    return {"translate": [list(k) for k in keys]}


PRINCESS_ANIMS = {
    "idle_b": {"duration": 2.0, "bones": {"head_": rot((0, 0), (0.6, 10), (1.4, 10), (2.0, 0)),
                                          "upperArm_L": rot((0, -8), (1.0, -20), (2.0, -8))}},
    "trade": {"duration": 1.6, "bones": {"upperArm_R": rot((0, 8), (0.3, 80), (1.3, 84), (1.6, 80)),
                                         "foreArm_R": rot((0, 0), (0.3, 20), (1.6, 20)),
                                         "head_": rot((0, 0), (0.8, -6), (1.6, 0))}},
    "angry": {"duration": 1.2, "bones": {"hip": tr((0, 0, 0), (0.15, 0, -0.06), (0.3, 0, 0), (0.45, 0, -0.06), (0.6, 0, 0), (1.2, 0, 0)),
                                         "upperArm_R": rot((0, 8), (0.2, 60), (1.0, 60), (1.2, 8)),
                                         "upperArm_L": rot((0, -8), (0.2, -60), (1.0, -60), (1.2, -8)),
                                         "head_": rot((0, 0), (0.2, 12), (0.4, -12), (0.6, 12), (0.8, -12), (1.2, 0))}},
    "sing_a": {"duration": 2.0, "bones": {"upperArm_R": rot((0, 8), (0.4, 120), (1.6, 120), (2.0, 8)),
                                          "upperArm_L": rot((0, -8), (0.4, -120), (1.6, -120), (2.0, -8)),
                                          "head_": rot((0, 0), (0.5, -10), (1.0, 8), (1.5, -10), (2.0, 0))}},
    "talk": {"duration": 1.2, "bones": {"head_": rot((0, 0), (0.3, -8), (0.6, 4), (0.9, -8), (1.2, 0)),
                                        "upperArm_R": rot((0, 8), (0.4, 40), (0.8, 30), (1.2, 8))}},
    "happy": {"duration": 1.0, "bones": {"hip": tr((0, 0, 0), (0.25, 0, 0.15), (0.5, 0, 0), (0.75, 0, 0.1), (1.0, 0, 0)),
                                         "upperArm_R": rot((0, 8), (0.25, 150), (0.8, 150), (1.0, 8)),
                                         "upperArm_L": rot((0, -8), (0.25, -150), (0.8, -150), (1.0, -8))}},
    "twirl": {"duration": 1.0, "bones": {"torso": rot((0, 0), (0.25, 10), (0.5, -10), (0.75, 10), (1.0, 0)),
                                         "upperArm_R": rot((0, 8), (0.5, 100), (1.0, 8)),
                                         "upperArm_L": rot((0, -8), (0.5, -100), (1.0, -8))}},
    "curtsy": {"duration": 1.2, "bones": {"hip": tr((0, 0, 0), (0.4, 0, -0.12), (0.8, 0, -0.12), (1.2, 0, 0)),
                                          "head_": rot((0, 0), (0.4, -14), (0.8, -14), (1.2, 0))}},
}

SOFIA_ANIMS = {
    "idle_b": {"duration": 2.0, "bones": {"body": rot((0, 0), (1.0, 4), (2.0, 0))}},
    "trade": {"duration": 1.6, "bones": {"arm": rot((0, 0), (0.3, 70), (1.3, 74), (1.6, 70))}},
    "angry": {"duration": 1.2, "bones": {"body": rot((0, 0), (0.2, 8), (0.4, -8), (0.6, 8), (0.8, -8), (1.2, 0)),
                                         "arm": rot((0, 0), (0.2, 60), (1.0, 60), (1.2, 0))}},
    "talk": {"duration": 1.2, "bones": {"body": rot((0, 0), (0.3, -4), (0.6, 3), (0.9, -4), (1.2, 0))}},
    "happy": {"duration": 1.0, "bones": {"body": tr((0, 0, 0), (0.25, 0, 0.25), (0.5, 0, 0), (0.75, 0, 0.2), (1.0, 0, 0)),
                                         "arm": rot((0, 0), (0.25, 160), (0.8, 160), (1.0, 0))}},
    "bounce": {"duration": 0.8, "bones": {"body": tr((0, 0, 0), (0.2, 0, 0.12), (0.4, 0, 0), (0.6, 0, 0.12), (0.8, 0, 0))}},
    "sway": {"duration": 1.6, "bones": {"body": rot((0, 0), (0.4, 8), (1.2, -8), (1.6, 0))}},
}

FROG_ANIMS = {
    "angry": {"duration": 1.0, "bones": {"head": rot((0, 0), (0.15, 14), (0.3, -14), (0.45, 14), (0.6, -14), (1.0, 0)),
                                         "body": {"scale": [[0, 1, 1], [0.3, 1.1, 0.9], [1.0, 1, 1]]}}},
    "happy": {"duration": 0.7, "bones": {"root": tr((0, 0, 0), (0.35, 0, 0.5), (0.7, 0, 0)),
                                         "legB": rot((0, 0), (0.35, -40), (0.7, 0)), "legF": rot((0, 0), (0.35, 40), (0.7, 0))}},
    "talk": {"duration": 1.0, "bones": {"head": rot((0, 0), (0.25, 8), (0.5, -4), (0.75, 8), (1.0, 0))}},
    "sing_a": {"duration": 1.6, "bones": {"head": rot((0, 0), (0.4, 16), (0.8, -10), (1.2, 16), (1.6, 0)),
                                          "body": {"scale": [[0, 1, 1], [0.4, 1.08, 1.08], [0.8, 1, 1], [1.2, 1.08, 1.08], [1.6, 1, 1]]}}},
}


def frog_skeleton():
    """The castle frog: the logo frog's bones and animations, drawn with our frog parts."""
    s = copy.deepcopy(load("resources/Logo/Frog.json"))
    parts = {
        "legB": ("frog_leg", [0.28, 0.14], [0, 0]), "legF": ("frog_leg", [0.28, 0.14], [0.06, 0]),
        "body": ("frog_body", [0.5, 0.5], [0, 0]), "head": ("frog_head", [0.36, 0.34], [0, 0]),
        "eye": ("frog_eye", [0.15, 0.15], [0, 0]),
    }
    skin = {}
    for slot, (image, size, offset) in parts.items():
        skin[slot] = {slot: {"shape": "image", "image": "art/castle/%s.svg" % image, "size": size, "offset": offset}}
    s["skins"] = {"default": skin}
    s["slots"] = [sl for sl in s["slots"] if sl["name"] in parts]
    s["animations"].update(FROG_ANIMS)
    return s


def add_animations(skeleton_path, anims, copies):
    """Adds the animations the skeleton lacks, one line each at the top of its animation table, so the
    rest of the file stays as it is."""
    full = os.path.join(ROOT, skeleton_path)
    with open(full) as f:
        body = f.read()
    existing = json.loads(body)["animations"]
    entries = dict(anims)
    for name, source in copies.items():
        entries[name] = existing[source]
    lines = "".join('\n  "%s": %s,' % (n, json.dumps(a)) for n, a in entries.items() if n not in existing)
    insert_lines(full, body, '"animations": {', lines)


def insert_lines(full, body, marker, lines):
    """Writes the file back with `lines` right after `marker`, the rest as it was; nothing to add
    leaves the file alone."""
    if not lines:
        return
    at = body.index(marker) + len(marker)
    with open(full, "w") as f:
        f.write(body[:at] + lines + body[at:])


def references(folder, skeleton, names):
    for n in names:
        write("resources/Animations/%s/%s.json" % (folder, n),
              {"type": "AnimationReference", "skeletonData": skeleton, "animationName": n})


def anim(folder, n):
    return "Animations/%s/%s" % (folder, n)


# ---------------------------------------------------------------- templates
def creature(name, skeleton, folder, ptype, skin, pawn_id, scale, random, sing="sing_a", layer="Princess"):
    animator = {"type": "CreatureSkeletonAnimator", "id": 5, "skeletonAnimation": ref(4),
                "idle": anim(folder, "idle"), "run": anim(folder, "run") if folder == "Princess" else anim(folder, "idle"),
                "happy": anim(folder, "happy")}
    princess = {"type": "Princess", "id": 3, "m_rigidbody": ref(1), "m_capsuleCollider": ref(2), "m_creatureAnimator": ref(5),
                "creatureType": 4, "motionSpeed": 1.2, "distThreshold": 0.15, "inputDistThreshold": 0.12,
                "princessType": ptype, "princessSkin": skin,
                "idle_a": anim(folder, "idle_a"), "idle_b": anim(folder, "idle_b"), "trade": anim(folder, "trade"),
                "angry": anim(folder, "angry"), "sing_a": anim(folder, sing), "talk": anim(folder, "talk"),
                "randomAnimations": [anim(folder, r) for r in random]}
    return {"root": {"name": name, "layer": layer, "components": [
        {"type": "Rigidbody2D", "id": 1, "fixedRotation": True, "gravityScale": 0, "sleepingAllowed": False},
        {"type": "CapsuleCollider2D", "id": 2, "size": [0.5, 1.0], "offset": [0, 0.5], "friction": 1.0},
        princess,
        {"type": "TapLogicPawn", "pawnType": 0, "id": pawn_id, "tapHeart": "Castle/Heart"},
        {"type": "PublicVibration"}],
        "children": [{"name": "Visual", "layer": layer, "scale": scale, "components": [
            {"type": "SkeletonAnimation", "id": 4, "skeletonData": skeleton, "sortingOrder": 8}, animator]}]}}


def pickup(name, sprite, hint):
    coin = {"type": "Coin", "m_rigidbody": ref(1), "mySprite": ref(4), "myCollider": ref(3), "pickRandomSprite": False,
            "castleMode": True, "isHint": hint,
            "coins": [{"sprite": sprite, "radius": 0.18, "probabilityShare": 1, "particleSprite": "art/props/sparkle.svg"}]}
    if not hint:
        coin["gems"] = ["art/castle/gem.svg"]
    return {"root": {"name": name, "layer": "Gold", "tag": "CastlePick", "components": [
        {"type": "Rigidbody2D", "id": 1, "bodyType": 1, "gravityScale": 1},
        {"type": "CircleCollider2D", "id": 3, "radius": 0.2},
        {"type": "SpriteRenderer", "id": 4, "shape": 2, "sprite": sprite, "size": [0.4, 0.4], "sortingOrder": 12},
        coin]}}


def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def panel_parts(ident):
    return [{"type": "UI_Panel", "id": ident}, {"type": "Animator", "controller": "UI/PanelAnimator"},
            {"type": "AnimatorPose", "poses": [{"state": "Show", "fromScale": 0.6, "toScale": 1},
                                               {"state": "Hide", "fromScale": 1, "toScale": 0.6}]}]


def text(value, size, color="#6B4423", term=None, ident=None):
    t = {"type": "Text", "text": value, "fontSize": size, "fontStyle": 1, "alignment": 4, "color": color,
         "raycastTarget": False, "horizontalOverflow": 1}
    if ident:
        t["id"] = ident
    out = [t]
    if term:
        out.append({"type": "Localize", "term": term})
    return out


def side_button(name, ident, pos, text_id, anim_id):
    # Hidden until the bubble offers the doubling.
    return {"name": name, "layer": "UI", "id": ident, "active": False, "components": [
        rect((0.5, 0.5), pos, (96, 96)),
        {"type": "Image", "raycastTarget": True, "sprite": "art/ui/round_blue.svg", "id": ident + 1},
        {"type": "Button", "transition": 2, "targetGraphic": ref(ident + 1),
         "spriteState": {"pressedSprite": "art/ui/round_blue_pressed.svg", "disabledSprite": "art/ui/round_grey.svg"},
         "onClick": [{"target": ref(900), "method": "StartAddCoinsForAD", "component": "UISentences"}]},
        {"type": "UI_Panel", "id": ident + 2}, {"type": "Animator", "id": anim_id, "controller": "UI/PanelAnimator"},
        {"type": "AnimatorPose", "poses": [{"state": "Show", "fromScale": 0.6, "toScale": 1},
                                           {"state": "Hide", "fromScale": 1, "toScale": 0.6}]}],
        "children": [
            {"name": "Icon", "layer": "UI", "components": [rect((0.5, 0.5), (0, 10), (52, 52)),
                                                           {"type": "Image", "raycastTarget": False, "sprite": "art/ui/icon_video.svg"}]},
            {"name": "Doubled", "layer": "UI", "components": [rect((0.5, 0.5), (0, -30), (120, 40))] + text("0", 30, "#FFE07A", ident=text_id)}]}


def sentences():
    """The coin bubble: coin panel (coin, amount, countdown or MAX, progress), speech panel, side buttons."""
    coin = {"name": "Coin", "layer": "UI", "id": 910, "components": [
        rect((0.5, 0.5), (-58, 18), (64, 64)),
        {"type": "UIRewardedCoin", "id": 911, "skeletonData": "Skeletons/UICoin", "animationName": "idle", "loop": True},
        {"type": "Animator", "controller": "UI/RewardCoinAnimator"}]}
    collect = {"name": "Collect", "layer": "UI", "id": 920, "components": [
        rect((0.5, 0.5), (0, 0), (200, 110)),
        {"type": "Image", "raycastTarget": True, "sprite": "art/castle/bubble.svg", "color": "#FFFFFF00", "id": 921},
        {"type": "Button", "id": 922, "transition": 0, "targetGraphic": ref(921),
         "onClick": [{"target": ref(900), "method": "StartAddCoins", "component": "UISentences"}]}]}
    reward = {"name": "RewardPanel", "layer": "UI", "id": 902, "components": [rect((0.5, 0.5), (0, 0), (200, 110))], "children": [
        coin,
        {"name": "Amount", "layer": "UI", "id": 903, "components": [rect((0.5, 0.5), (26, 20), (120, 56))] + text("0", 44, ident=904)},
        {"name": "Timer", "layer": "UI", "id": 905, "components": [rect((0.5, 0.5), (0, -26), (170, 30))], "children": [
            {"name": "Countdown", "layer": "UI", "id": 906, "components": [rect((0.5, 0.5), (0, 0), (170, 30))] + text("", 28, ident=907)},
            {"name": "Max", "layer": "UI", "id": 908, "components": [rect((0.5, 0.5), (0, 0), (170, 30))] + text("MAX", 28, "#D9534F", term="Castle/Max")}]},
        {"name": "Bar", "layer": "UI", "components": [rect((0.5, 0.5), (0, -48), (170, 16)),
                                                      {"type": "Image", "raycastTarget": False, "sprite": "art/castle/bar_back.svg"}],
         "children": [{"name": "Fill", "layer": "UI", "components": [rect((0, 0.5), (4, 0), (0, 10), pivot=(0, 0.5)),
                                                                      {"type": "Image", "id": 909, "raycastTarget": False, "sprite": "art/castle/bar_fill.svg"}]}]},
        collect]}
    speech = {"name": "SentencesPanel", "layer": "UI", "id": 930, "components": [rect((0.5, 0.5), (0, 0), (200, 110))], "children": [
        {"name": "Line", "layer": "UI", "components": [rect((0.5, 0.5), (0, 10), (180, 60))] + text("", 30, ident=931)}]}
    # The bubble's body is the holder's own picture, so its figures sit on it.
    holder = {"name": "Holder", "layer": "UI", "id": 901, "components": [
        rect((0, 0), (0, 0), (220, 130)), {"type": "Image", "raycastTarget": False, "sprite": "art/castle/bubble.svg"}], "children": [
        reward, speech,
        {"name": "LeftPanel", "layer": "UI", "id": 940, "components": [rect((0.5, 0.5), (-165, 10), (100, 100))],
         "children": [side_button("LeftAd", 941, (0, 0), 945, 946)]},
        {"name": "RightPanel", "layer": "UI", "id": 950, "components": [rect((0.5, 0.5), (165, 10), (100, 100))],
         "children": [side_button("RightAd", 951, (0, 0), 955, 956)]},
        side_button("TopAd", 961, (0, 120), 965, 966)]}
    bubble = {"type": "UISentences", "id": 900,
              "sentencesPanel": ref(930), "sentencesText": ref(931), "rewardPanel": ref(902), "rewardText": ref(904),
              "getRewardButton": ref(911), "timeProgress": ref(907), "maxText": ref(908), "progressImage": ref(909),
              "sofiaPositionCorrection": [0, 250], "oliviaPositionCorrection": [0, 250], "frogPositionCorrection": [0, 170],
              "sofiaRightPositionCorrection": [165, 10], "sofiaLeftPositionCorrection": [-165, 10],
              "oliviaRightPositionCorrection": [165, 10], "oliviaLeftPositionCorrection": [-165, 10],
              "moveSpeed": 8, "holder": ref(901),
              "leftAdRewardButton": ref(943), "rightAdRewardButton": ref(953), "topAdRewardButton": ref(963),
              "leftAdButtonAnimator": ref(946), "rightAdButtonAnimator": ref(956), "topAdButtonAnimator": ref(966),
              "leftAdRewardPanel": ref(940), "rightAdRewardPanel": ref(950), "addCoinsBtn": ref(922),
              "canvasGroup": ref(899), "timer": ref(905),
              "doubleRewardLeft": ref(945), "doubleRewardTop": ref(965), "doubleRewardRight": ref(955)}
    return {"root": {"name": "Sentences", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), {"type": "CanvasGroup", "id": 899}, bubble],
        "children": [holder]}}


def ui_coin_skeleton():
    return {"type": "SkeletonData", "defaultMix": 0.1,
            "bones": [{"name": "root"}, {"name": "coin", "parent": "root"}],
            "slots": [{"name": "coin", "bone": "coin", "attachment": "coin"}],
            "skins": {"default": {"coin": {"coin": {"shape": "image", "image": "art/castle/ui_coin.svg", "size": [1, 1], "offset": [0, 0]}}}},
            "animations": {
                "idle": {"duration": 1.6, "bones": {"coin": {"translate": [[0, 0, 0], [0.8, 0, 0.04], [1.6, 0, 0]]}}},
                "rotate": {"duration": 0.5, "bones": {"coin": {"scale": [[0, 1, 1], [0.25, 0.1, 1], [0.5, 1, 1]]}}},
                "impact": {"duration": 0.3, "bones": {"coin": {"scale": [[0, 1, 1], [0.15, 1.3, 1.3], [0.3, 1, 1]]}}},
                "rotateWithSize": {"duration": 0.5, "bones": {"coin": {"scale": [[0, 1.2, 1.2], [0.25, 0.1, 1.2], [0.5, 1.2, 1.2]]}}},
                "staticSize": {"duration": 0.1, "bones": {"coin": {"scale": [[0, 1, 1], [0.1, 1, 1]]}}}}}


def main():
    add_animations("resources/Skeletons/Princess.json", PRINCESS_ANIMS, {"idle_a": "idle"})
    references("Princess", "Skeletons/Princess", ["idle_a", "idle_b", "trade", "angry", "sing_a", "talk", "happy", "twirl", "curtsy"])
    add_animations("resources/Skeletons/Sofia.json", SOFIA_ANIMS, {"idle_a": "idle", "sing_a": "playMusic"})
    references("Sofia", "Skeletons/Sofia", ["idle", "idle_a", "idle_b", "trade", "angry", "sing_a", "talk", "happy", "bounce", "sway"])
    write("resources/Skeletons/Frog.json", frog_skeleton())
    add_skin_looks()
    references("Frog", "Skeletons/Frog", ["idle", "idle2", "jump", "salto", "angry", "happy", "talk", "sing_a"])
    for alias, source in {"idle_a": "idle", "idle_b": "idle2"}.items():
        write("resources/Animations/Frog/%s.json" % alias,
              {"type": "AnimationReference", "skeletonData": "Skeletons/Frog", "animationName": source})
    write("resources/Skeletons/UICoin.json", ui_coin_skeleton())
    write("resources/UI/RewardCoinAnimator.json", {"type": "AnimatorController", "defaultState": "Idle", "states": [
        {"name": "Idle"}, {"name": "Move", "duration": 0.5, "next": "Idle", "events": [{"time": 0.5, "function": "EndMove"}]}]})

    olivia = creature("Princess", "Skeletons/Princess", "Princess", 0, 0, 11, 0.55, ["twirl", "curtsy", "talk"])
    # Olivia's skin holder, numbered from 1 like every princess's: her hall's outfits and her skin
    # panel dress her and read her worn skin through it.
    olivia["root"]["components"].append({"type": "EquipementController", "anim": ref(4), "uniqName": True, "keyName": "Princess"})
    write("resources/Castle/Princess.json", olivia)
    write("resources/Castle/Sofia.json", creature("Sofia", "Skeletons/Sofia", "Sofia", 0, 1, 12, 1.1, ["bounce", "sway", "talk"]))
    frog = creature("Frog", "Skeletons/Frog", "Frog", 1, 2, 10, 1.0, ["jump", "salto"])
    frog["root"]["components"][1]["size"] = [0.5, 0.6]
    frog["root"]["components"][1]["offset"] = [0, 0.3]
    # The frog's skin holder (holder 0, as the knight's): its hall's outfits dress it.
    frog["root"]["components"].append({"type": "EquipementController", "anim": ref(4), "keyName": "Frog"})
    write("resources/Castle/Frog.json", frog)
    write("resources/Castle/Coin.json", pickup("CastleCoin", "art/props/gold_coin.svg", False))
    write("resources/Castle/Hint.json", pickup("CastleHint", "art/ui/hint.svg", True))
    write("resources/Castle/Heart.json", {"root": {"name": "Heart", "components": [
        {"type": "TapHeartLogic", "heart": "Castle/HeartBurst"}]}})
    write("resources/Castle/HeartBurst.json", {"root": {"name": "HeartBurst", "components": [
        {"type": "SpriteRenderer", "shape": 2, "sprite": "art/ui/heart.svg", "size": [0.4, 0.36], "sortingOrder": 14},
        {"type": "Animator", "controller": "UI/PulseAnimator"}]}})
    write("resources/Castle/Sentences.json", sentences())
    write("scenes/Castle.json", castle_scene())


# ---------------------------------------------------------------- the scene
HALL_W = 4.6
FLOORS = [-3.3, -1.65, 0.0, 1.65]  # the top of each hall's floor, hall 0 (the knight's) lowest
HALL_H = 1.6
LEVEL_ID = 500  # hall i's looks LEVEL_ID + 10 i + 0..2, its cover + 3 and the cover's component + 4
UPGRADE_ID = 560
BOOST_PANEL_ID = 570  # the three boost panels' UI_Panel, in the HUD buttons' order
CASTLE_CONTROLLER_ID = 330
COPY_OFFSET = 5000  # the economy's widgets come from the castle yard, their ids moved past the hub's
UNITS_TO_CANVAS = 192  # reference pixels per world unit (1920 high, an orthographic size of 5)


def sprite(image, size, order, color=None):
    s = {"type": "SpriteRenderer", "shape": 2, "sprite": image, "size": list(size), "sortingOrder": order}
    if color:
        s["color"] = color
    return s


def hall(i, dungeon_ids):
    y = FLOORS[i]
    zone_id, patrol_id, spawn_id = 100 + i, 110 + i, 120 + i
    furniture = [
        # The hall's look at each of its three levels, and the scaffold that covers it while it is rebuilt.
        {"name": "Wall", "id": LEVEL_ID + 10 * i, "position": [0, y + HALL_H / 2, 2], "components": [sprite("art/castle/hall_wall.svg", (HALL_W, HALL_H), -4)]},
        {"name": "Wall1", "id": LEVEL_ID + 10 * i + 1, "active": False, "position": [0, y + HALL_H / 2, 2],
         "components": [sprite("art/castle/hall_1.svg", (HALL_W, HALL_H), -4)]},
        {"name": "Wall2", "id": LEVEL_ID + 10 * i + 2, "active": False, "position": [0, y + HALL_H / 2, 2],
         "components": [sprite("art/castle/hall_2.svg", (HALL_W, HALL_H), -4)]},
        {"name": "Cover", "id": LEVEL_ID + 10 * i + 3, "active": False, "position": [0, y + HALL_H / 2, 0],
         "components": [{"type": "RoomUnderConstruction", "id": LEVEL_ID + 10 * i + 4},
                        sprite("art/castle/scaffold.svg", (HALL_W - 0.2, HALL_H - 0.1), 5)]},
        {"name": "Hearth", "position": [-1.6 if i % 2 else 1.6, y + 0.42, 1], "components": [sprite("art/castle/hearth.svg", (0.8, 0.74), -2)]},
        {"name": "Banner", "position": [0.6 if i % 2 else -0.6, y + 1.15, 1], "components": [sprite("art/castle/banner.svg", (0.34, 0.62), -2)]},
        {"name": "Cobweb", "id": dungeon_ids[i], "position": [-2.05, y + HALL_H - 0.3, 1], "active": False,
         "components": [sprite("art/castle/cobweb.svg", (0.6, 0.6), -1)]},
    ]
    floor = {"name": "Floor", "layer": "Floor", "position": [0, y - 0.1, 0], "components": [
        {"type": "BoxCollider2D", "size": [HALL_W, 0.2], "friction": 1.0},
        sprite("art/castle/hall_floor.svg", (HALL_W, 0.22), 1)]}
    zone = {"name": "TapZone", "position": [0, y + HALL_H / 2 - 0.1, 0], "components": [
        {"type": "BoxCollider2D", "id": zone_id, "size": [HALL_W, HALL_H], "isTrigger": True}]}
    patrol = {"name": "Patrol", "position": [0, y, 0], "components": [{"type": "PatroledObject", "id": patrol_id}],
              "children": [{"name": "P%d" % k, "id": 130 + i * 4 + k, "position": [x, 0, 0]} for k, x in enumerate((-1.7, -0.4, 0.9, 1.8))]}
    spawn = {"name": "Spawn", "id": spawn_id, "position": [0.2, y + 0.05, 0]}
    return {"name": "Hall%d" % i, "children": furniture + [floor, zone, patrol, spawn]}


def castle_scene():
    dungeon_ids = [150, 151, 152, 153]
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#7FB2D9"}]},
        {"name": "Castle", "components": [
            {"type": "GameplayController"},
            {"type": "CastleBackgroundMusicChecker", "backgroundMusicManager": "BackgroundMusicManager"},
            {"type": "KnightTutorialUnlock"}]},
        {"name": "Back", "position": [0, 0, 10], "components": [
            {"type": "SpriteRenderer", "id": 160, "shape": 2, "sprite": "art/castle/castle_back.svg", "size": [5.7, 10.2], "sortingOrder": -30}]},
        {"name": "Clouds", "components": [{"type": "CastleCloudsContainer", "clouds": [ref(171), ref(172), ref(173)],
                                           "castleColor": "#FFFFFFFF", "dungeonColor": "#6E7686C0"}],
         "children": [{"name": "Cloud%d" % k, "position": [x, y, 9], "components": [dict(sprite("art/castle/cloud.svg", (1.6, 0.72), -25), id=171 + k)]}
                      for k, (x, y) in enumerate(((-1.8, 4.3), (1.6, 4.0), (0.2, 4.6)))]},
        {"name": "Front", "position": [0, -0.1, -1], "components": [
            {"type": "SpriteRenderer", "id": 161, "shape": 2, "sprite": "art/castle/castle_front.svg", "size": [5.4, 7.9], "sortingOrder": 3}]},
        {"name": "Backdrop", "components": [{"type": "CastleBackgroundContainer", "back": ref(160), "castleBack": "art/castle/castle_back.svg",
                                             "dungeonBack": "art/castle/dungeon_back.svg", "front": ref(161),
                                             "castleFront": "art/castle/castle_front.svg", "dungeonFront": "art/castle/dungeon_front.svg",
                                             "castleFrontY": -0.1, "dungeonFrontY": -0.15, "dungeon": ref(162)},
                                            {"type": "CastleLeafsContainer", "leafs": ref(163)}],
         "children": [
             {"name": "DungeonDecoration", "id": 162, "active": False, "children": [
                 {"name": "Cobweb%d" % k, "position": [x, y, 0], "components": [sprite("art/castle/cobweb.svg", (0.6, 0.6), 4)]}
                 for k, (x, y) in enumerate(((-2.1, 3.4), (2.1, 3.4)))]},
             {"name": "Leaves", "id": 163, "active": False, "children": [
                 {"name": "Ivy%d" % k, "position": [x, y, 0], "components": [sprite("art/castle/leaves.svg", (0.6, 0.9), 4)]}
                 for k, (x, y) in enumerate(((-2.55, 2.6), (2.55, 1.2), (-2.55, -0.8)))]}]},
    ]
    objects += [hall(i, dungeon_ids) for i in range(4)]
    knight = {"name": "Knight", "layer": "Player", "position": [-0.8, FLOORS[0] + 0.05, 0], "components": [
        {"type": "Rigidbody2D", "id": 201, "fixedRotation": True, "gravityScale": 0, "sleepingAllowed": False},
        {"type": "CapsuleCollider2D", "id": 202, "size": [0.5, 1.0], "offset": [0, 0.5], "friction": 1.0},
        {"type": "KnightCastleController", "id": 200, "m_rigidbody": ref(201), "m_capsuleCollider": ref(202), "m_creatureAnimator": ref(205),
         "creatureType": 0, "motionSpeed": 1.4, "distThreshold": 0.15, "inputDistThreshold": 0.12,
         "patrolPoints": [ref(130), ref(131), ref(132), ref(133)],
         "idle_a": "Animations/Knight/idle", "idle_b": "Animations/Knight/idleLookAround",
         "randomAnimations": ["Animations/Knight/idleLookAround", "Animations/Knight/idleStretch", "Animations/Knight/bow"]},
        {"type": "TapLogicPawn", "pawnType": 1, "id": 1, "tapHeart": "Castle/Heart"},
        {"type": "PublicVibration"}],
        "children": [{"name": "Visual", "layer": "Player", "scale": 0.55, "components": [
            {"type": "SkeletonAnimation", "id": 204, "skeletonData": "Skeletons/Knight", "sortingOrder": 8},
            {"type": "CreatureSkeletonAnimator", "id": 205, "skeletonAnimation": ref(204), "idle": "Animations/Knight/idle",
             "run": "Animations/Knight/run", "happy": "Animations/Knight/winCheer"}]}]}
    objects.append(knight)
    objects.append({"name": "Princesses", "id": 210})
    objects.append({"name": "CoinVar", "template": "Castle/Coin", "id": 211, "active": False, "position": [0, -20, 0]})
    objects.append({"name": "HintVar", "template": "Castle/Hint", "id": 212, "active": False, "position": [0, -20, 0]})
    # The walkers' halls: zone 0 the knight's, 1 Olivia's, 2 Sofia's, 3 the frog's. The creature
    # slots: 0 the frog (hall 3), 1 Olivia (hall 1), 2 Sofia (hall 2).
    mask = (1 << 0) | (1 << 11) | (1 << 12) | (1 << 16)
    objects.append({"name": "CastleMovementManager", "components": [
        {"type": "CastleMovementManager", "layerMask": mask, "floorZones": [ref(100), ref(101), ref(102), ref(103)]}]})
    objects.append({"name": "CastleController", "components": [
        {"type": "CastleController", "id": CASTLE_CONTROLLER_ID, "dailyTreasure": ref(COPY_OFFSET + 131), "allFloorPatrolPoints": [ref(113), ref(111), ref(112)],
         "allFloorSpawnPositions": [ref(123), ref(121), ref(122)], "princessesParent": ref(210),
         "sentencesTemplate": "Castle/Sentences", "coinsFlyTargetPos": ref(305), "clone": "UI/FlyCoin", "knight": ref(200),
         "delay": 0.08, "count": 6, "dynamicCanvas": ref(301), "wholeUI": ref(302),
         "coinVar": ref(211), "hintVar": ref(212), "playFrame": ref(320)}]})
    objects.append({"name": "GameCanvas", "template": "UI/GameCanvas"})
    objects.append(castle_canvas())
    objects += economy()
    add_hall2_content(objects)
    # The shop's castle offers and store listener, and the services' update and no-internet panels.
    objects.append({"name": "ShopHooks", "components": [{"type": "CastleStoreListener"}],
                    "children": [{"template": "UI/StarterPackOffersCastle", "name": "StarterPackOffers"}]})
    objects.append({"name": "CastleServices", "template": "UI/CastleServices"})
    add_forge_content(objects)
    add_skins_content(objects)
    add_door_content(objects)
    add_tutor_content(objects)
    add_bind_content(objects)
    add_place3_content(objects)
    return {"name": "Castle", "objects": objects}


def castle_canvas():
    play = {"name": "PlayFrame", "template": "UI/PlayFrame", "id": 320, "layer": "UI"}
    arrow = {"name": "PlayArrow", "layer": "UI", "id": 326, "components": [
        rect((0.5, 0), (0, 400), (110, 110)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/pointer.svg"},
        {"type": "Animator", "controller": "UI/PulseAnimator"}]}
    boosts = []
    for k, (name, icon) in enumerate((("DoubleRewardButton", "art/ui/streak_x2.svg"), ("FasterRewardButton", "art/ui/icon_skip.svg"),
                                      ("WarpButton", "art/ui/loading.svg"))):
        # The button's own component (named as the button) glows behind its icon while its boost runs.
        icon_id, sparks_id = 346 + k, 350 + k
        boosts.append({"name": name, "layer": "UI", "id": 340 + k, "components": [
            rect((1, 0), (-90, 420 + 150 * k), (130, 130)), {"type": "Image", "raycastTarget": True, "sprite": "art/ui/round_wood.svg"},
            {"type": "Button", "onClick": reward_panel_calls(BOOST_PANEL_ID + k, "Show", True)},
            {"type": name, "SparksParticleSystem": ref(sparks_id), "ButtonIcon": ref(icon_id), "NonActiveIcon": icon, "ActiveIcon": icon}]
            # The two boosts come from advertisements: without them their buttons are dimmed and take no taps.
            + ([{"type": "CanvasGroup", "id": 353 + k}, {"type": "WithoutADsChecker", "cG": ref(353 + k)}] if k < 2 else []),
            "children": [{"name": "Sparks", "layer": "UI", "id": sparks_id, "active": False, "components": [
                rect((0.5, 0.5), (0, 0), (170, 170)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/hall_glow.svg"},
                {"type": "Animator", "controller": "UI/PulseAnimator"}]},
                {"name": "Icon", "layer": "UI", "components": [rect((0.5, 0.5), (0, 4), (80, 80)),
                                                              {"type": "Image", "id": icon_id, "raycastTarget": False, "sprite": icon}]}]})
    hud = {"name": "HUD", "layer": "UI", "id": 302, "components": [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                                   {"type": "UICastle", "DoubleRewardButton": ref(340), "FasterRewardButton": ref(341),
                                                                    "WarpButton": ref(342), "playArrow": ref(326),
                                                                    "hideableObjects": [ref(320), ref(340), ref(341), ref(342)]}],
           "children": [play, arrow] + boosts + [
               {"name": "CoinTarget", "layer": "UI", "id": 305, "components": [rect((1, 1), (-165, -105), (96, 96))]}]}
    bubbles = {"name": "Bubbles", "layer": "UI", "id": 303, "components": [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))]}
    return {"name": "CastleCanvas", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "id": 301, "sortingOrder": 5},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], "children": [bubbles, hud]}


# ---------------------------------------------------------------- the economy
def reward_panel_calls(panel_id, method, hide):
    """A panel's opening or closing: the panel itself, then the creatures' reward interface hidden
    while it shows and restored when it goes."""
    return [{"target": ref(panel_id), "method": method, "component": "UI_Panel"},
            {"target": ref(CASTLE_CONTROLLER_ID), "method": "DisablePrincessRewardPanel", "component": "CastleController", "arg": hide}]


def moved(node):
    """A copy of a castle yard subtree with its ids and references moved by COPY_OFFSET; the yard's
    upgrade controller becomes the hub's."""
    return with_ids_moved(node, COPY_OFFSET, lambda r: UPGRADE_ID if r == 100 else r + COPY_OFFSET)


def pose(node, pos):
    for c in node["components"]:
        if c["type"] == "RectTransform":
            c["anchoredPosition"] = list(pos)
    return node


def economy():
    yard = load("scenes/CastleYard.json")["objects"]
    by_name = {o["name"]: o for o in yard}
    ui = {c["name"]: c for c in by_name["CastleUI"]["children"]}
    floors = []
    names = ["Knight's hall", "Olivia's hall", "Sofia's hall", "Frog's hall"]
    for i in range(4):
        base = LEVEL_ID + 10 * i
        floors.append({"descriptionForDevelopers": names[i], "floorObjects": [ref(base), ref(base + 1), ref(base + 2)],
                       "upgradeCost": [100, 250, 0], "hallPanel": ref(COPY_OFFSET + ui["Hall%d" % i]["components"][1]["id"]),
                       "underConstructionObject": ref(base + 4)})
    controller = {"name": "CastleUpgradeController", "components": [
        {"type": "CastleUpgradeController", "id": UPGRADE_ID, "floors": floors, "upgradeMultiply": 1}]}

    # Each hall's upgrade button, timer bar and boost button along the top of the hall.
    halls = []
    for i in range(4):
        panel = pose(moved(ui["Hall%d" % i]), (0, round((FLOORS[i] + HALL_H / 2) * UNITS_TO_CANVAS, 2)))
        panel["components"][0]["sizeDelta"] = [HALL_W * UNITS_TO_CANVAS, HALL_H * UNITS_TO_CANVAS]
        for child in panel["children"]:
            x = child["components"][0]["anchoredPosition"][0]
            child["components"][0]["anchoredPosition"] = [x, 75]
            for comp in child["components"]:
                # The floor's purchase is the hall panel's: the in-scene button starts nothing by itself.
                if comp["type"] == "Button" and child["name"] == "Upgrade":
                    comp.pop("onClick", None)
        # One upgrade button serves a finished hall (entry 0) and a growing one (entry 1); one boost
        # button is entry 1 of its list, as the reward interface's hiding reads them.
        hall_panel = panel["components"][1]
        hall_panel["upgradeButton"] = hall_panel["upgradeButton"] * 2
        hall_panel["boostButtons"] = hall_panel["boostButtons"] * 2
        halls.append(panel)
    hall_canvas = {"name": "HallButtons", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "sortingOrder": 4},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], "children": halls}

    # The boost panels, each opened by its HUD button over a dimmed castle; a tap beside it closes it.
    boost_panels = []
    for k, name in enumerate(("DoubleBoost", "TimeBoost", "Warp")):
        close = reward_panel_calls(BOOST_PANEL_ID + k, "Hide", False)
        children = [
            {"name": "Backdrop", "layer": "UI", "components": [rect((0.5, 0.5), (0, 0), (1080, 1920)),
                                                              {"type": "Image", "raycastTarget": True, "color": "#120A06B8"},
                                                              {"type": "Button", "onClick": close}]},
            pose(moved(ui[name]), (0, 120))]
        if name == "Warp":
            children.append(pose(moved(ui["WarpTimer"]), (0, -100)))
        children.append({"name": "Close", "layer": "UI", "components": [
            rect((0.5, 0.5), (0, -170 if name != "Warp" else -190), (300, 100)),
            {"type": "Image", "raycastTarget": True, "sprite": "art/ui/button_red_small.svg"},
            {"type": "Button", "onClick": close}],
            "children": [{"name": "Label", "layer": "UI", "components": [
                rect((0.5, 0.5), (0, 4), (260, 80)),
                {"type": "Text", "text": "CLOSE", "fontSize": 40, "fontStyle": 1, "alignment": 4, "color": "#FFF8EA",
                 "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": 16, "resizeTextMaxSize": 40},
                {"type": "Shadow", "effectColor": "#2A1B12B0", "effectDistance": [0, -3]},
                {"type": "Localize", "term": "NotReady/close"}]}]})
        boost_panels.append({"name": name + "Panel", "layer": "UI", "active": False, "components": [
            rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), {"type": "UI_Panel", "id": BOOST_PANEL_ID + k, "isBlockPanel": True}],
            "children": children})
    boost_canvas = {"name": "BoostPanels", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "sortingOrder": 30},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], "children": boost_panels}

    # The daily chest stands in the knight's hall, clear of the upgrade button; its taps do not reach the hall.
    chest = moved(by_name["DailyChest"])
    chest["position"] = [-0.75, FLOORS[0] + 0.35, 0]
    chest["scale"] = 0.7
    chest["tag"] = "CastlePick"
    # In front of the keep's frame, which shares the chest's drawing order.
    chest["components"][0]["sortingOrder"] = 6
    for c in chest["components"]:
        if c["type"] == "BoxCollider2D":
            c["isTrigger"] = True
        if c["type"] == "DailyTreasureChest":
            # The yard's chest has no countdown text nor bubble term: the hub shows neither.
            c.pop("timerText", None)
            c.pop("bubbleTextLocalize", None)
            c["bubbleObject"] = ref(COPY_OFFSET + 990)
    chest["children"][0]["id"] = COPY_OFFSET + 990
    for c in chest.get("children", []):
        for comp in c.get("components", []):
            if comp["type"] == "BoxCollider2D":
                comp["isTrigger"] = True
    daily = moved(by_name["DailyRewardPanel"])
    return [controller, chest, hall_canvas, boost_canvas, daily]


# ---------------------------------------------------------------- the hall panels and their goods
HALL_PANEL_ID = 20000  # hall i's panel tree takes ids from HALL_PANEL_ID + 1000 i
MARRIAGE_ID = 24000
KNIGHT_SEAT_ID = 24100
BADGE_ID = 24110  # hall i's purchase badge
DECORATION_ID = 24200
RACK_ID = 24400

KNIGHT_SEAT_ANIMS = {
    "sitSleep": {"duration": 2.4, "bones": {
        "hip": tr((0, 0, 0), (1.2, 0, -0.02), (2.4, 0, 0)), "torso": rot((0, -14), (1.2, -17), (2.4, -14)),
        "head_": rot((0, -24), (1.2, -30), (2.4, -24)), "thigh_R": rot((0, 80), (2.4, 80)), "thigh_L": rot((0, 80), (2.4, 80)),
        "shin_R": rot((0, -80), (2.4, -80)), "shin_L": rot((0, -80), (2.4, -80)),
        "upperArm_R": rot((0, 20), (2.4, 20)), "upperArm_L": rot((0, -20), (2.4, -20))}},
    "sitDrink": {"duration": 2.0, "bones": {
        "torso": rot((0, -8), (2.0, -8)), "thigh_R": rot((0, 80), (2.0, 80)), "thigh_L": rot((0, 80), (2.0, 80)),
        "shin_R": rot((0, -80), (2.0, -80)), "shin_L": rot((0, -80), (2.0, -80)),
        "upperArm_R": rot((0, 20), (0.5, 130), (1.5, 130), (2.0, 20)), "foreArm_R": rot((0, 0), (0.5, 60), (1.5, 60), (2.0, 0)),
        "head_": rot((0, 0), (0.5, 14), (1.5, 14), (2.0, 0))}},
}


def add_hall2_content(objects):
    """Each floor's hall panel with its goods (opened by the hall's upgrade button), the marriage panel,
    the goods seen in the halls (named after their item ids), the outfit racks, the purchase badges,
    the knight's seat and the developer run's button that buys everything."""
    import gen_hall_art
    import gen_hall_content as hc
    gen_hall_art.main()
    hc.templates()
    add_animations("resources/Skeletons/Knight.json", KNIGHT_SEAT_ANIMS, {})
    references("Knight", "Skeletons/Knight", list(KNIGHT_SEAT_ANIMS))

    by_name = {o["name"]: o for o in objects}
    buttons = {c["name"]: c for c in by_name["HallButtons"]["children"]}
    panels, decorations = [], []
    for i, hall_data in enumerate(hc.HALLS):
        # The floor's panel moves from the hall's button row into its own window; the floors keep their reference.
        row = buttons["Hall%d" % i]
        old = next(c for c in row["components"] if c["type"] == "UI_HallPanel2")
        row["components"].remove(old)
        extra = {k: old[k] for k in ("upgradeButton", "upgradeIndicators", "boostButtons") if k in old}
        hall_node = by_name["Hall%d" % i]
        if hall_data["rack"]:
            sprite_path, tints, (x, y) = hall_data["rack"]
            rack_items = []
            for k, (skin, tint) in enumerate(tints.items()):
                rack_items.append({"name": skin, "id": RACK_ID + 10 * i + k + 1, "active": False, "position": [0.16 * k - 0.16, 0.62, 0],
                                   "components": [dict(sprite("art/" + sprite_path, (0.3, 0.38), 0), **({"color": tint} if tint else {}))]})
            hall_node["children"].append({"name": "Rack", "position": [x, FLOORS[i] + y, 1], "components": [
                {"type": "FloorRack", "id": RACK_ID + 10 * i, "rackItems": [ref(r["id"]) for r in rack_items]},
                sprite("art/props/hall_rack.svg", (0.32, 0.6), -1)], "children": rack_items})
            extra["dressRack"] = ref(RACK_ID + 10 * i)
        panel, ui_panel = hc.hall_panel(hall_data, HALL_PANEL_ID + 1000 * i, old["id"], extra)
        panels.append(panel)
        # The hall's upgrade button opens its panel; the badge on it tells that something can be bought.
        upgrade = next(c for c in row["children"] if c["name"] == "Upgrade")
        for comp in upgrade["components"]:
            if comp["type"] == "Button":
                comp["onClick"] = [hc.call(ui_panel, "Show", "UI_Panel")]
        # Under the upgrade button lies the goods button, which opens the panel once the hall is fully
        # built and its upgrade button goes.
        goods_img = BADGE_ID + 10 + i
        row["children"].insert(row["children"].index(upgrade), {"name": "Goods", "layer": "UI", "components": [
            dict(upgrade["components"][0], sizeDelta=[96, 96]),
            {"type": "Image", "id": goods_img, "raycastTarget": True, "sprite": "art/ui/round_wood.svg"},
            {"type": "Button", "targetGraphic": ref(goods_img), "onClick": [hc.call(ui_panel, "Show", "UI_Panel")]}],
            "children": [{"name": "Icon", "layer": "UI", "components": [
                rect((0.5, 0.5), (0, 2), (62, 62)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/goal_chest.svg"}]}]})
        upgrade["children"].append({"name": "Badge", "layer": "UI", "id": BADGE_ID + i, "active": False, "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [60, 60], "pivot": [0.5, 0.5]},
            {"type": "Image", "raycastTarget": False, "sprite": "art/ui/hall_badge.svg"}, {"type": "Animator", "controller": "UI/PulseAnimator"}]})
        for k, (item_id, art, (x, y), size) in enumerate(hall_data["decorations"]):
            oid = DECORATION_ID + 10 * i + k
            hall_node["children"].append({"name": item_id, "id": oid, "active": False, "position": [x, FLOORS[i] + y, 1],
                                          "components": [sprite("art/" + art, size, 0 if item_id != "carpet" and item_id != "rug" else -1)]})
            decorations.append(ref(oid))
    by_name["Hall0"]["children"].append({"name": "KnightSeat", "id": KNIGHT_SEAT_ID, "position": [0.15, FLOORS[0] + 0.18, 0]})

    dev_img = MARRIAGE_ID + 90
    dev = {"name": "UpgradeAll", "layer": "UI", "components": [
        rect((0, 0), (20, 0), (240, 90), pivot=(0, 0)), {"type": "DevOnly"},
        {"type": "Image", "id": dev_img, "raycastTarget": True, "sprite": "art/ui/button_dev.svg"},
        {"type": "Button", "targetGraphic": ref(dev_img), "onClick": [hc.call(UPGRADE_ID, "UpgradeAll", "CastleUpgradeController", True)]}],
        "children": [{"name": "Label", "layer": "UI", "components": [
            rect((0.5, 0.5), (0, 2), (220, 70)),
            {"type": "Text", "text": "UPGRADE ALL", "fontSize": 32, "fontStyle": 1, "alignment": 4, "color": "#F3E3C3", "raycastTarget": False}]}]}
    marriage = {"name": "MarriagePanel", "template": "UI/MarriagePanel", "id": MARRIAGE_ID, "layer": "UI", "active": False}
    objects.append({"name": "HallPanels", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "sortingOrder": 25},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], "children": [dev] + panels + [marriage]})

    upgrade_controller = by_name["CastleUpgradeController"]["components"][0]
    upgrade_controller.update({
        "decorationItems": decorations, "marragePanel": ref(MARRIAGE_ID), "halls": [f["hallPanel"] for f in upgrade_controller["floors"]],
        "knightInstance": ref(205), "knightController": ref(200), "knightSleepPosition": ref(KNIGHT_SEAT_ID),
        "sleepChairAnimation": "Animations/Knight/sitSleep", "dringChairAnimation": "Animations/Knight/sitDrink",
        "UpgradeKnight_Notif": ref(BADGE_ID), "UpgradeOlivia_Notif": ref(BADGE_ID + 1),
        "UpgradeSophie_Notif": ref(BADGE_ID + 2), "UpgradeFrogt_Notif": ref(BADGE_ID + 3)})
    # The knight's outfits: his skin holder.
    by_name["Knight"]["components"].append({"type": "EquipementController", "anim": ref(204), "keyName": "Knight"})


# ---------------------------------------------------------------- the forge and the strange chest
FORGE_OFFSET, CHEST_OFFSET, FRAME_OFFSET = 7000, 7300, 7600


def with_ids_moved(node, offset, moved_ref=None):
    """A copy of a tree with its ids moved by `offset` and its references by `moved_ref` (by
    `offset` too when none), so a scene can hold it beside others and name its parts."""
    # Through its text, so entries the tree shares are moved once each.
    node = json.loads(json.dumps(node))

    def walk(o):
        if isinstance(o, dict):
            if "ref" in o and len(o) == 1:
                o["ref"] = moved_ref(o["ref"]) if moved_ref else o["ref"] + offset
                return
            if isinstance(o.get("id"), int):
                o["id"] += offset
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)
    walk(node)
    return node


def walk_children(node):
    """Every node under `node`, depth first."""
    for c in node.get("children", []):
        yield c
        yield from walk_children(c)


def components_of(objects):
    """Every component in the trees of `objects`."""
    for o in objects:
        for n in [o, *walk_children(o)]:
            yield from n.get("components", [])


def add_forge_content(objects):
    """The crystal armour forge and the strange chest (tools/gen_forge_content.py draws them): their
    panels over the castle, the forge's button and the chest's frame on the HUD, and the armour's
    parts on the castle controller. The panels' trees are copied in, so the parts and the frame can
    name their animators and panel."""
    import gen_forge_content as forge
    panel = with_ids_moved(forge.forge_panel()["root"], FORGE_OFFSET)
    chest = with_ids_moved(forge.chest_panel()["root"], CHEST_OFFSET)
    frame = with_ids_moved(forge.chest_frame()["root"], FRAME_OFFSET)
    by_name = {o["name"]: o for o in objects}
    for c in by_name["CastleController"]["components"]:
        if c["type"] == "CastleController":
            c["crystalArmorPanel"] = ref(FORGE_OFFSET + forge.FORGE)
            c["diamondArmor"] = with_ids_moved(forge.forge_parts(), FORGE_OFFSET)
    frame["components"][1]["uI_StrangeChestPanel"] = ref(CHEST_OFFSET + forge.CHEST)
    for c in frame["children"][0]["components"]:
        if c["type"] == "Button":
            c["onClick"] = [{"target": ref(CHEST_OFFSET + forge.CHEST_PANEL), "method": "Show", "component": "UI_Panel"}]
    opener = {"name": "ForgeButton", "layer": "UI", "components": [
        rect((1, 0), (-90, 880), (150, 150)), {"type": "Image", "raycastTarget": True, "sprite": "art/ui/round_wood.svg", "id": 7900},
        {"type": "Button", "transition": 2, "targetGraphic": ref(7900), "spriteState": {"pressedSprite": "art/ui/round_wood_pressed.svg"},
         "onClick": [{"target": ref(FORGE_OFFSET + forge.FORGE_PANEL), "method": "Show", "component": "UI_Panel"}]}],
        "children": [{"name": "Icon", "layer": "UI", "components": [
            rect((0.5, 0.5), (0, 4), (96, 96)), {"type": "Image", "raycastTarget": False, "sprite": "art/castle/forge/anvil.svg"}]}]}
    hud = next(c for c in by_name["CastleCanvas"]["children"] if c["name"] == "HUD")
    hud["children"] += [opener, frame]
    # The knight's hall panel opens the forge from its crystal armour cell; the forge redraws that
    # panel's armour when it is finished.
    knight_hall = next((c for c in components_of(objects) if c["type"] == "UI_HallPanel2" and c.get("panelOwner") == 0), None)
    if knight_hall:
        knight_hall["crystalArmor"] = ref(FORGE_OFFSET + forge.FORGE_PANEL)
        knight_hall["crystalArmorPanel"] = ref(FORGE_OFFSET + forge.FORGE)
        forge_comp = next(c for c in components_of([panel]) if c["type"] == "UI_CrystalArmorPanel")
        forge_comp["knightPanel"] = ref(knight_hall["id"])
    objects.append({"name": "ForgePanels", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "sortingOrder": 30},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], "children": [panel, chest]})


# ---------------------------------------------------------------- skins and the advertisement chest
SKINS_ID = 30000  # clear of the other castle pieces' ids
# The bought looks beside each creature's own: tints of its parts, as the knight's armours are.
SKIN_LOOKS = {
    "resources/Skeletons/Princess.json": {"rose": {"skirt": "#E38AA5", "bodice": "#D9718F", "arm_R_upper": "#E38AA5", "arm_L_upper": "#E38AA5"},
                                          "royal": {"skirt": "#8D6CC9", "bodice": "#7457AE", "arm_R_upper": "#8D6CC9", "arm_L_upper": "#8D6CC9"}},
    "resources/Skeletons/Frog.json": {"crown": {"head": "#E8C65A", "body": "#9CCB5E"}},
}


def add_skin_looks():
    """Adds the skins a skeleton lacks, one line each at the top of its skin table: copies of its
    default skin with the listed slots tinted."""
    for path, looks in SKIN_LOOKS.items():
        full = os.path.join(ROOT, path)
        with open(full) as f:
            body = f.read()
        skins = json.loads(body)["skins"]
        lines = ""
        for name, tints in looks.items():
            if name in skins:
                continue
            skin = copy.deepcopy(skins["default"])
            for slot, color in tints.items():
                for attachment in skin.get(slot, {}).values():
                    attachment["color"] = color
            lines += '\n  "%s": %s,' % (name, json.dumps(skin))
        insert_lines(full, body, '"skins": {', lines)


def add_skins_content(objects):
    """The skin panels (closed), the advertisement chest's popup, panel and manager, the chest in the
    knight's hall (shown once the hall's "adChest" decoration is bought) with its progress bars, and
    the HUD's badges."""
    i = SKINS_ID
    for k, name in enumerate(("KnightSkinsPanel", "PrincessSkinsPanel", "FrogSkinsPanel")):
        objects.append({"name": name, "template": "UI/" + name, "id": i + k})
    objects.append({"name": "AdChestPopup", "template": "UI/AdChestPopup", "id": i + 10})
    objects.append({"name": "AdChestPanel", "template": "UI/AdChestPanel", "id": i + 11})
    objects.append({"name": "AdChestManager", "components": [
        {"type": "AdChestManager", "popupPanel": ref(i + 10), "adChestPanel": ref(i + 11)}]})
    # The chest's progress bar follows it on a canvas of its own, under the HUD.
    objects.append({"name": "ChestBars", "layer": "UI", "id": i + 12, "components": [
        rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "sortingOrder": 4},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "WorldToCanvasCreator", "parentTr": ref(i + 13), "targetCanvas": ref(i + 12)}],
        "children": [{"name": "Bars", "layer": "UI", "id": i + 13, "components": [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))]}]})
    objects.append({"name": "adChest", "id": i + 20, "active": False, "tag": "CastlePick", "scale": 0.75,
                    "position": [1.55, FLOORS[0] + 0.02, 0], "components": [
                        {"type": "BoxCollider2D", "size": [1.0, 0.8], "offset": [0, 0.3], "isTrigger": True},
                        {"type": "AdTreasureChest", "skeletonAnimation": ref(i + 21), "progressBarTemplate": "UI/AdChestProgressBar"}],
                    "children": [{"name": "Visual", "components": [
                        {"type": "SkeletonAnimation", "id": i + 21, "skeletonData": "Skeletons/AdChest", "animationName": "close",
                         "loop": True, "sortingOrder": 6}]}]})
    for o in objects:
        if o["name"] == "CastleUpgradeController":
            o["components"][0].setdefault("decorationItems", []).append(ref(i + 20))
    # Each skin panel opens from a wardrobe button in its creature's hall row (the knight's, Olivia's
    # and the frog's halls), between the hall's timer bar and its boost button.
    rows = {c["name"]: c for o in objects for c in walk_children(o) if c["name"].startswith("Hall") and any(g["name"] == "Goods" for g in c.get("children", []))}
    for k, hall in enumerate((0, 1, 3)):
        row = rows.get("Hall%d" % hall)
        if not row:
            continue
        img = i + 40 + k
        row["children"].append({"name": "Outfits", "layer": "UI", "components": [
            rect((0.5, 0.5), (197, 75), (84, 84)),
            {"type": "Image", "id": img, "raycastTarget": True, "sprite": "art/ui/round_wood.svg"},
            {"type": "Button", "targetGraphic": ref(img), "onClick": [{"target": ref(i + k), "method": "Show", "component": "UI_Panel"}]}],
            "children": [{"name": "Icon", "layer": "UI", "components": [
                rect((0.5, 0.5), (0, 2), (56, 56)), {"type": "Image", "raycastTarget": False, "sprite": "art/props/hall_gown.svg"}]}]})
    # Badges: waiting coins at the coin counter, the full daily chest and upgrades over the play frame.
    badges = {"name": "Badges", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        {"type": "CastleNotificationsCantainer", "GoldNotofocation": ref(i + 31), "ChestNotofocation": ref(i + 32),
         "UpgradeNotofocation": ref(i + 33)}], "children": []}
    for k, (name, anchor, pos) in enumerate((("GoldBadge", (1, 1), (-115, -65)), ("ChestBadge", (0.5, 0), (-150, 300)),
                                             ("UpgradeBadge", (0.5, 0), (150, 300)))):
        badges["children"].append({"name": name, "layer": "UI", "id": i + 31 + k, "active": False, "components": [
            rect(anchor, pos, (56, 56)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/badge_dot.svg"},
            {"type": "Animator", "controller": "UI/PulseAnimator"}]})
    for o in objects:
        if o["name"] == "CastleCanvas":
            for c in o["children"]:
                if c["name"] == "HUD":
                    c["children"].append(badges)


# ---------------------------------------------------------------- the rats dungeon door
DOOR_ID = 8600  # the door, its panels and Sofia's event button: ids DOOR_ID .. DOOR_ID + 99
DOOR_X = -1.75  # in the knight's hall, between its left wall and the daily chest


def door_skeleton():
    """The dungeon door: a stone arch, the dark stairs behind, a wooden leaf hinged on its left
    side and a padlock on the leaf."""
    def bone(name, parent, x=0, y=0):
        return {"name": name, "parent": parent, "x": x, "y": y, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0.1}

    def image(path, size, offset):
        return {"shape": "image", "image": "art/props/" + path, "size": list(size), "offset": list(offset), "rotation": 0}
    leaf = (0.6, 0.9)
    return {"type": "SkeletonData", "defaultMix": 0.1,
            "bones": [{"name": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0},
                      bone("frame", "root"), bone("leaf", "frame", -leaf[0] / 2), bone("lock", "leaf", 0.3, 0.42)],
            "slots": [{"name": "dark", "bone": "frame", "attachment": "dark"},
                      {"name": "leaf", "bone": "leaf", "attachment": "leaf"},
                      {"name": "lock", "bone": "lock", "attachment": "lock"},
                      {"name": "frame", "bone": "frame", "attachment": "frame"}],
            "skins": {"default": {
                "dark": {"dark": image("dungeon_door_dark.svg", leaf, (0, leaf[1] / 2))},
                "leaf": {"leaf": image("dungeon_door_leaf.svg", leaf, (leaf[0] / 2, leaf[1] / 2))},
                "lock": {"lock": image("dungeon_door_lock.svg", (0.22, 0.26), (0, 0))},
                "frame": {"frame": image("dungeon_door_frame.svg", (1.05, 1.35), (0, 0.675))}}},
            "ik": [],
            "animations": {
                "idle": {"duration": 1.0, "bones": {"leaf": {"scale": [[0, 1, 1]]}}},
                # The leaf swings shut and the padlock drops onto it.
                "lock": {"duration": 0.5, "bones": {"leaf": {"scale": [[0, 0.15, 1], [0.3, 1, 1]]},
                                                     "lock": {"translate": [[0, 0, 0.3], [0.3, 0, 0.3], [0.45, 0, -0.03], [0.5, 0, 0]]}},
                         "slots": {"lock": {"color": [[0, [1, 1, 1, 0]], [0.3, [1, 1, 1, 1]]]}}},
                # Someone knocks from below: the leaf and the padlock rattle.
                "knock": {"duration": 0.8, "bones": {
                    "leaf": {"translate": [[0, 0, 0], [0.08, 0.03, 0], [0.16, -0.02, 0], [0.24, 0.03, 0], [0.32, 0, 0],
                                           [0.48, 0.03, 0], [0.56, -0.02, 0], [0.64, 0, 0], [0.8, 0, 0]]},
                    "lock": {"rotate": [[0, 0], [0.1, 18], [0.2, -14], [0.3, 10], [0.45, -6], [0.8, 0]]}}},
                # The padlock falls off and the leaf swings open onto the stairs.
                "unlock": {"duration": 0.7, "bones": {"lock": {"translate": [[0, 0, 0], [0.3, 0, -0.35]]},
                                                       "leaf": {"scale": [[0, 1, 1], [0.3, 1, 1], [0.7, 0.15, 1]]}},
                           "slots": {"lock": {"color": [[0, [1, 1, 1, 1]], [0.3, [1, 1, 1, 0]]]}}}}}


def door_panel(name, ident, title_term, body_term, buttons, extra_components=()):
    """A door panel over a dimmed castle: header, message, its buttons and a close button."""
    close = [{"target": ref(ident), "method": "Hide", "component": "UI_Panel"}]
    body = {"name": "Body", "layer": "UI", "components": [rect((0.5, 0.5), (0, 40), (860, 780)),
                                                        {"type": "Image", "raycastTarget": True, "sprite": "art/ui/panel_notice.svg"}],
            "children": [
                {"name": "Header", "layer": "UI", "components": [rect((0.5, 1), (0, -20), (640, 130)),
                                                               {"type": "Image", "raycastTarget": False, "sprite": "art/ui/header_blue.svg"}],
                 "children": [{"name": "Title", "layer": "UI", "components": [rect((0.5, 0.5), (0, 6), (600, 100))] +
                               text("DUNGEON DOOR", 50, "#FFF8EA", term=title_term)}]},
                {"name": "Door", "layer": "UI", "components": [rect((0.5, 0.5), (0, 150), (180, 230)),
                                                             {"type": "Image", "raycastTarget": False, "sprite": "art/props/dungeon_door_leaf.svg"}]},
                {"name": "Message", "layer": "UI", "components": [
                    rect((0.5, 0.5), (0, -50), (740, 150)),
                    {"type": "Text", "text": "", "fontSize": 40, "fontStyle": 0, "alignment": 4, "color": "#6B4423",
                     "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": 24, "resizeTextMaxSize": 40},
                    {"type": "Localize", "term": body_term}]}] + buttons}
    closer = {"name": "Close", "layer": "UI", "components": [
        rect((0.5, 0.5), (0, -470), (300, 100)), {"type": "Image", "raycastTarget": True, "sprite": "art/ui/button_red_small.svg"},
        {"type": "Button", "onClick": close}],
        "children": [{"name": "Label", "layer": "UI", "components": [rect((0.5, 0.5), (0, 4), (260, 80))] +
                      text("CLOSE", 40, "#FFF8EA", term="NotReady/close")}]}
    backdrop = {"name": "Backdrop", "layer": "UI", "components": [rect((0.5, 0.5), (0, 0), (1080, 1920)),
                                                                {"type": "Image", "raycastTarget": True, "color": "#120A06B8"},
                                                                {"type": "Button", "onClick": close}]}
    parts = panel_parts(ident)
    parts[0]["isBlockPanel"] = True
    return {"name": name, "layer": "UI", "active": False,
            "components": [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))] + parts + list(extra_components),
            "children": [backdrop, body, closer]}


def door_button(name, ident, pos, sprite_name, calls, label, term, icon=None, label_id=None):
    children = []
    if icon:
        children.append({"name": "Icon", "layer": "UI", "components": [rect((0, 0.5), (70, 4), (76, 76)),
                                                                     {"type": "Image", "raycastTarget": False, "sprite": icon}]})
    children.append({"name": "Label", "layer": "UI", "components": [rect((0.5, 0.5), (30 if icon else 0, 4), (300 if icon else 380, 80))] +
                     text(label, 42, "#FFF8EA", term=term, ident=label_id)})
    return {"name": name, "layer": "UI", "id": ident, "components": [
        rect((0.5, 0.5), pos, (420, 120)), {"type": "Image", "id": ident + 50, "raycastTarget": True, "sprite": sprite_name},
        {"type": "Button", "transition": 2, "targetGraphic": ref(ident + 50), "onClick": calls,
         "spriteState": {"pressedSprite": sprite_name.replace(".svg", "_pressed.svg"), "disabledSprite": "art/ui/button_grey.svg"}}],
        "children": children}


def add_door_content(objects):
    """The rats dungeon door in the knight's hall, its two unlock panels and Sofia's event button."""
    write("resources/Skeletons/DungeonDoor.json", door_skeleton())
    for name in ("lock", "knock", "idle", "unlock"):
        write("resources/Animations/DungeonDoor/%s.json" % name,
              {"type": "AnimationReference", "skeletonData": "Skeletons/DungeonDoor", "animationName": name})
    write("resources/Castle/DoorGlowAnimator.json", {"type": "AnimatorController", "defaultState": "Hidden", "states": [
        {"name": "Hidden"}, {"name": "GlowOn", "duration": 0.05, "next": "Shown", "events": [{"time": 0.02, "function": "GlowOn"}]},
        {"name": "Shown"}, {"name": "GlowOff", "duration": 0.05, "next": "Hidden", "events": [{"time": 0.02, "function": "GlowOff"}]}],
        "transitions": [{"from": "Hidden", "to": "GlowOn", "bool": "Show", "value": True},
                        {"from": "Shown", "to": "GlowOff", "bool": "Show", "value": False}]})

    door_id, anim_id, skel_id, glow_id, glow_anim_id, sound_id, source_id, arrow_id = range(DOOR_ID, DOOR_ID + 8)
    sounds = [{"AC": "audio/rat_clank", "Volume": 0.6}, {"AC": "audio/door", "Volume": 0.7}, {"AC": "audio/hit", "Volume": 0.6}]
    door = {"name": "DungeonDoor", "position": [DOOR_X, FLOORS[0], 1.5], "scale": 0.75, "components": [
        {"type": "BoxCollider2D", "size": [0.9, 1.25], "offset": [0, 0.62], "isTrigger": True},
        {"type": "InputListner", "onUp": [{"target": ref(UPGRADE_ID), "method": "EnterRatsDungeon", "component": "CastleUpgradeController"}]},
        {"type": "AudioSource", "id": source_id, "volume": 0.7, "loop": False},
        {"type": "PlaySound", "id": sound_id, "AS": ref(source_id), "Sounds": sounds},
        {"type": "DungeonDoor", "id": door_id, "doorAnimator": ref(anim_id), "lockDoor": "Animations/DungeonDoor/lock",
         "atEvent": "Animations/DungeonDoor/knock", "closedIdle": "Animations/DungeonDoor/idle", "unlocked": "Animations/DungeonDoor/unlock",
         "Glow": ref(glow_anim_id), "doorSounds": ref(sound_id), "enterArrowPointer": ref(arrow_id)}],
        "children": [
            {"name": "Glow", "position": [0, 0.6, 0.1], "components": [
                dict(sprite("art/props/dungeon_door_glow.svg", (1.9, 1.9), -3, color="#FFFFFF00"), id=glow_id),
                {"type": "Animator", "id": glow_anim_id, "controller": "Castle/DoorGlowAnimator"},
                {"type": "DungeonDoorGlow", "glowSprite": ref(glow_id)}]},
            {"name": "Visual", "components": [
                {"type": "SkeletonAnimation", "id": skel_id, "skeletonData": "Skeletons/DungeonDoor", "animationName": "idle", "sortingOrder": 0},
                {"type": "SkeletonAnimator", "id": anim_id, "skeletonAnimation": ref(skel_id)}]},
            {"name": "EnterArrow", "id": arrow_id, "active": False, "position": [0.85, 1.0, 0], "components": [
                sprite("art/ui/pointer.svg", (0.45, 0.45), 9), {"type": "Animator", "controller": "UI/PulseAnimator"}]}]}
    objects.insert(next(i for i, o in enumerate(objects) if o["name"] == "Knight"), door)

    # The panels: the first unlock is free, later ones cost coins or a rewarded advertisement.
    tutor_id, locked_id, price_id, ad_id, row_id, event_id = DOOR_ID + 10, DOOR_ID + 11, DOOR_ID + 12, DOOR_ID + 13, DOOR_ID + 14, DOOR_ID + 15
    unlock = lambda method, arg=None: [dict({"target": ref(CASTLE_CONTROLLER_ID), "method": method, "component": "CastleController"},
                                             **({"arg": arg} if arg is not None else {}))]
    tutor = door_panel("RatDoorTutorPanel", tutor_id, "RatDoor/title", "RatDoor/tutorText", [
        door_button("OpenFree", DOOR_ID + 20, (0, -250), "art/ui/button_green.svg", unlock("TutorUnlockDungeonDoor"), "OPEN", "RatDoor/open")])
    buttons = {"name": "Buttons", "layer": "UI", "id": row_id, "components": [rect((0.5, 0.5), (0, -250), (860, 130))], "children": [
        door_button("BuyCoins", DOOR_ID + 21, (-215, 0), "art/ui/button_green.svg", unlock("UnlockDungeonDoor", False), "250",
                    None, icon="art/ui/coin.svg", label_id=price_id),
        door_button("WatchAd", ad_id, (215, 0), "art/ui/button_blue.svg", unlock("UnlockDungeonDoor", True), "FREE", "RatDoor/free",
                    icon="art/ui/icon_video.svg")]}
    for b in buttons["children"]:
        b["components"][0]["sizeDelta"] = [400, 120]
    locked = door_panel("RatDoorLockedPanel", locked_id, "RatDoor/title", "RatDoor/lockedText", [buttons],
                        [{"type": "RatDoorLockedPanel", "price": ref(price_id), "trToRebuild": ref(row_id), "adObjects": [ref(ad_id)]}])
    # The rats tutorial: the frog points the player at the knocking door once, and the pointer
    # stays until the door is pressed (it takes no taps itself).
    say_id, focus_id = DOOR_ID + 16, DOOR_ID + 17
    say = door_panel("FrogSayPanel1", say_id, "RatDoor/title", "RatDoor/frogSays", [
        door_button("Ok", DOOR_ID + 22, (0, -250), "art/ui/button_green.svg",
                    [{"target": ref(say_id), "method": "Hide", "component": "UI_Panel"},
                     {"target": ref(focus_id), "method": "Show", "component": "UI_Panel"}], "OK", "Got/ok")])
    body = next(c for c in say["children"] if c["name"] == "Body")
    next(c for c in body["children"] if c["name"] == "Door")["components"][1]["sprite"] = "art/ui/frog.svg"
    focus = {"name": "DoorFocusPanel", "layer": "UI", "active": False, "components": [
        rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), {"type": "UI_Panel", "id": focus_id}], "children": [
        {"name": "Pointer", "layer": "UI", "components": [
            rect((0, 0), (340, 470), (100, 100)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/pointer.svg"},
            {"type": "Animator", "controller": "UI/PulseAnimator"}]}]}
    objects.append({"name": "RatDoorPanels", "layer": "UI", "components": [
        rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "sortingOrder": 31},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"},
        {"type": "UI_RatsCastleTutor", "FrogSayPanel1": ref(say_id), "DoorFocusPanel": ref(focus_id)}],
        "children": [tutor, locked, say, focus]})

    # Sofia's event button in the HUD, shown while she is away in the dungeon: it calls at the door.
    event_button = {"name": "SofiaRatsEventButton", "layer": "UI", "id": event_id, "active": False, "components": [
        rect((0, 0), (90, 420), (130, 130)), {"type": "Image", "raycastTarget": True, "sprite": "art/ui/round_wood.svg"},
        {"type": "Button", "onClick": [{"target": ref(UPGRADE_ID), "method": "EnterRatsDungeon", "component": "CastleUpgradeController"}]}],
        "children": [{"name": "Icon", "layer": "UI", "components": [rect((0.5, 0.5), (0, 4), (70, 90)),
                                                                   {"type": "Image", "raycastTarget": False, "sprite": "art/props/dungeon_door_leaf.svg"}]}]}
    canvas = next(o for o in objects if o["name"] == "CastleCanvas")
    hud = next(c for c in canvas["children"] if c["name"] == "HUD")
    hud["children"].append(event_button)

    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "CastleUpgradeController":
                c["ratsDungeonDoor"] = ref(door_id)
            if c["type"] == "CastleController":
                c["princess2_OnRatsEventButton"] = ref(event_id)
                c["sofiDungeonUnlockDoorPanel"] = ref(locked_id)
                c["tutorSofiDungeonUnlockDoorPanel"] = ref(tutor_id)


# ---------------------------------------------------------------- the castle tutorials
TUTOR_ID = 40000  # the tutorials' objects and components; each panel's parts follow its id
TUTOR_TEXT = "#4A3526"


def tutor_rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def tutor_text(value, term, size, box, pos=(0, 0), color=TUTOR_TEXT, min_size=22):
    return {"name": "Text", "layer": "UI", "components": [
        tutor_rect((0.5, 0.5), pos, box),
        {"type": "Text", "text": value, "fontSize": size, "fontStyle": 1, "alignment": 4, "color": color, "raycastTarget": False,
         "horizontalOverflow": 0, "verticalOverflow": 1, "resizeTextForBestFit": True, "resizeTextMinSize": min_size,
         "resizeTextMaxSize": size},
        {"type": "Localize", "term": term}]}


def tutor_panel(name, ident, children, taps=False):
    """A tutorial panel: it fades in and out; unless it has a button of its own it takes no taps, so
    the castle under it stays in play."""
    group = ident + 1
    return {"name": name, "layer": "UI", "id": ident, "active": False, "components": [
        tutor_rect((0, 0), (0, 0), (0, 0)) | {"anchorMax": [1, 1]},
        {"type": "UI_Panel", "id": ident + 2},
        {"type": "Animator", "controller": "UI/PanelAnimator"},
        {"type": "CanvasGroup", "id": group, "blocksRaycasts": taps},
        {"type": "AnimatorPose", "group": ref(group), "poses": [
            {"state": "Show", "fromAlpha": 0, "toAlpha": 1}, {"state": "Hide", "fromAlpha": 1, "toAlpha": 0}]}],
        "children": children}


def say_panel(name, ident, face, words, term, on_ok):
    """A character's words on a plate at the foot of the screen, below the halls, with the button
    that goes on."""
    plate = {"name": "Plate", "layer": "UI", "components": [
        tutor_rect((0.5, 0), (0, 190), (940, 300)), {"type": "Image", "raycastTarget": True, "sprite": "art/ui/panel_notice.svg"}],
        "children": [
            {"name": "Face", "layer": "UI", "components": [tutor_rect((0.5, 0.5), (-350, 10), (180, 180)),
                                                          {"type": "Image", "raycastTarget": False, "sprite": face, "preserveAspect": True}]},
            tutor_text(words, term, 44, (620, 200), (90, 30)),
            {"name": "Ok", "layer": "UI", "components": [
                tutor_rect((0.5, 0.5), (250, -110), (240, 96)),
                {"type": "Image", "id": ident + 5, "raycastTarget": True, "sprite": "art/ui/button_green_small.svg"},
                {"type": "Button", "transition": 2, "targetGraphic": ref(ident + 5),
                 "spriteState": {"pressedSprite": "art/ui/button_green_small_pressed.svg"},
                 "onClick": [{"target": ref(ident + 2), "method": "Hide", "component": "UI_Panel"}] + on_ok}],
             "children": [tutor_text("OK", "Tutor/ok", 40, (200, 76), (0, 4), color="#FFF8EA", min_size=20)]}]}
    return tutor_panel(name, ident, [plate], taps=True)


def focus_panel(name, ident, follow, words=None, term=None, scene=True, offset=(0, 0, 0)):
    """A ring and a pointer kept on a castle object (scene) or a button (not scene), with a few words
    under the top bar; a creature's ring gets its creature from its tutorial (follow None)."""
    if scene:
        keeper = {"type": "UI_FocusOnSceneObject", "id": ident + 3, "addVector": list(offset)}
        if follow is not None:
            keeper["FocusSceneObject"] = ref(follow)
        size = (200, 200)
    else:
        keeper = {"type": "UI_FocusOnUIObject", "id": ident + 3, "FocusUIObject": ref(follow), "addVector": list(offset)}
        size = (360, 150)
    children = [
        {"name": "Ring", "layer": "UI", "components": [tutor_rect((0.5, 0.5), (0, 0), size),
                                                      {"type": "Image", "raycastTarget": False, "sprite": "art/castle/focus_ring.svg"}]},
        {"name": "Pointer", "layer": "UI", "components": [tutor_rect((0.5, 0.5), (size[0] / 2 - 10, -size[1] / 2 + 10), (110, 110)),
                                                         {"type": "Image", "raycastTarget": False, "sprite": "art/ui/pointer.svg"},
                                                         {"type": "Animator", "controller": "UI/PulseAnimator"}]}]
    frame = {"name": "Frame", "layer": "UI", "components": [tutor_rect((0.5, 0.5), (0, 0), size), keeper], "children": children}
    parts = [frame]
    if words:
        parts.append(words_plate(words, term, (0.5, 1), (0, -318), (640, 96)))
    return tutor_panel(name, ident, parts)


def words_plate(words, term, anchor, pos, size):
    return {"name": "Words", "layer": "UI", "components": [
        tutor_rect(anchor, pos, size), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/panel_notice.svg"}],
        "children": [tutor_text(words, term, 38, (size[0] - 60, size[1] - 24), (0, 2), min_size=22)]}


def tutor_call(target, method, component):
    return {"target": ref(target), "method": method, "component": component}


def add_tutor_content(objects):
    """The castle tutorials: the frog's, Olivia's, Sofia's and the knight's with the treasure chest,
    with their characters' words and the frames that point at what to tap; the daily chest's
    countdown on its bubble; and the developer's switch that reveals the frog's hall controls."""
    by_name = {o["name"]: o for o in objects}
    halls = {h["name"]: h for h in by_name["HallButtons"]["children"]}

    def control(hall, name, ident):
        # A hall control's rectangle, which a frame follows.
        child = next(c for c in halls[hall]["children"] if c["name"] == name)
        child["components"][0]["id"] = ident
        return child

    upgrade = {i: control("Hall%d" % i, "Upgrade", TUTOR_ID + 900 + i) for i in range(4)}
    for i in range(4):
        control("Hall%d" % i, "Boost", TUTOR_ID + 910 + i)
    chest = by_name["DailyChest"]
    chest["id"] = TUTOR_ID + 920
    # While the chest fills, its bubble shows the time left: a screen label kept on the bubble (the
    # chest clears it when full, when the bubble goes too).
    bubble = chest["children"][0]
    chest_component = next(c for c in chest["components"] if c["type"] == "DailyTreasureChest")
    chest_component["timerText"] = ref(TUTOR_ID + 922)
    # The castle's speech bubble (the yard's is a soap bubble), large enough for the countdown.
    for c in bubble["components"]:
        if c["type"] == "SpriteRenderer":
            c["sprite"] = "art/castle/bubble.svg"
            c["size"] = [1.8, 1.08]
        if c["type"] == "BoxCollider2D":
            c["size"] = [1.8, 1.0]
    bubble["position"] = [0.4, 1.0, 0]  # clear of the hall's upgrade button
    canvas_bubbles = next(c for c in by_name["CastleCanvas"]["children"] if c["name"] == "Bubbles")
    canvas_bubbles.setdefault("children", []).append({"name": "ChestCountdown", "layer": "UI", "components": [
        tutor_rect((0.5, 0.5), (0, 0), (200, 60)),
        {"type": "UI_FocusOnSceneObject", "FocusSceneObject": ref(bubble["id"]), "addVector": [0, 0.06, 0]}], "children": [
        {"name": "Countdown", "layer": "UI", "components": [
            tutor_rect((0.5, 0.5), (0, 0), (200, 60)),
            {"type": "Text", "id": TUTOR_ID + 922, "text": "", "fontSize": 34, "fontStyle": 1, "alignment": 4, "color": "#6B4423",
             "raycastTarget": False, "horizontalOverflow": 1, "verticalOverflow": 1}]}]})

    frog, olivia, sofia, knight = TUTOR_ID, TUTOR_ID + 1, TUTOR_ID + 2, TUTOR_ID + 3
    p = TUTOR_ID + 100  # panel ids, ten apart
    ids = {name: p + 10 * k for k, name in enumerate((
        "FrogSayPanel1", "FrogFocusPanel", "FrogSayPanel_2", "UpgradeFocus3Panel", "UpgradeFocus4Panel", "ClosePanel", "FrogSayPanel_3",
        "PrincessPanel1", "PrincessFocusPanel", "DressFocusPanel", "PrincessPanel3",
        "KnightPanel1", "UpgradeFocusPanel", "UpgradeFocusPanel_2", "UpgradeFocusPanel_3", "ChestFocusPanel", "PlayButtonArrow"))}

    def show(name):
        return tutor_call(ids[name] + 2, "Show", "UI_Panel")

    def hide(name):
        return tutor_call(ids[name] + 2, "Hide", "UI_Panel")

    frog_face, princess_face, knight_face = "art/ui/frog.svg", "art/ui/goal_princess.svg", "art/knight/helmet.svg"
    panels = [
        say_panel("FrogSayPanel1", ids["FrogSayPanel1"], frog_face, "Ribbit! I live in the castle now. I earn coins for you: collect them!",
                  "Tutor/frogHello", [tutor_call(frog, "EnableCoinButton", "UI_FrogCastleTutor"), show("FrogFocusPanel")]),
        focus_panel("FrogFocusPanel", ids["FrogFocusPanel"], None, "Tap my coins!", "Tutor/frogCollect", offset=(0, 0.3, 0)),
        say_panel("FrogSayPanel_2", ids["FrogSayPanel_2"], frog_face, "Coins rebuild the halls. A finer hall holds more coins!",
                  "Tutor/frogUpgrade", [show("UpgradeFocus3Panel")]),
        focus_panel("UpgradeFocus3Panel", ids["UpgradeFocus3Panel"], TUTOR_ID + 900, "Upgrade a hall", "Tutor/upgradeHall", scene=False),
        focus_panel("UpgradeFocus4Panel", ids["UpgradeFocus4Panel"], TUTOR_ID + 910, "Watch a video to build faster", "Tutor/upgradeFaster", scene=False),
        tutor_panel("ClosePanel", ids["ClosePanel"], [words_plate("Close the hall to go on", "Tutor/closeHall", (0.5, 0), (0, 110), (640, 96))]),
        say_panel("FrogSayPanel_3", ids["FrogSayPanel_3"], frog_face, "Well done! Come back after your levels: your coins wait for you here.",
                  "Tutor/frogDone", []),
        say_panel("PrincessPanel1", ids["PrincessPanel1"], princess_face, "Thank you for saving me! I earn coins in my hall: collect them!",
                  "Tutor/princessHello", [tutor_call(olivia, "EnableCoinButton", "UI_PrincessCastleTutor"), show("PrincessFocusPanel")]),
        focus_panel("PrincessFocusPanel", ids["PrincessFocusPanel"], None, "Tap my coins!", "Tutor/princessCollect", offset=(0, 0.45, 0)),
        focus_panel("DressFocusPanel", ids["DressFocusPanel"], TUTOR_ID + 901, "Make my hall fine", "Tutor/princessHall", scene=False),
        say_panel("PrincessPanel3", ids["PrincessPanel3"], princess_face, "How lovely! Win more levels to make my hall finer still.",
                  "Tutor/princessDone", []),
        say_panel("KnightPanel1", ids["KnightPanel1"], knight_face, "My hall can hold a treasure chest. Let us look at my hall!",
                  "Tutor/knightHello", [show("UpgradeFocusPanel")]),
        focus_panel("UpgradeFocusPanel", ids["UpgradeFocusPanel"], TUTOR_ID + 900, "Open the knight's hall", "Tutor/knightHall", scene=False),
        focus_panel("UpgradeFocusPanel_2", ids["UpgradeFocusPanel_2"], TUTOR_ID + 910, "Watch a video to build faster", "Tutor/upgradeFaster", scene=False),
        tutor_panel("UpgradeFocusPanel_3", ids["UpgradeFocusPanel_3"], [words_plate("Get the treasure chest", "Tutor/buyChest", (0.5, 0), (0, 110), (640, 96))]),
        focus_panel("ChestFocusPanel", ids["ChestFocusPanel"], TUTOR_ID + 920, "Open your chest!", "Tutor/openChest", offset=(0, 0.3, 0)),
        tutor_panel("PlayButtonArrow", ids["PlayButtonArrow"], [
            {"name": "Pointer", "layer": "UI", "components": [
                tutor_rect((0.5, 0), (0, 400), (130, 130)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/pointer.svg"},
                {"type": "Animator", "controller": "UI/PulseAnimator"}]},
            words_plate("Back to the levels!", "Tutor/backToLevels", (0.5, 1), (0, -318), (640, 96))]),
    ]
    by_panel = {pn["name"]: pn for pn in panels}
    # Olivia's ring follows her; once her coins are collected it gives way to the frame on her hall.
    by_panel["PrincessFocusPanel"]["components"][1]["StartHideEvent"] = [show("DressFocusPanel")]
    # A press on the control a frame points at takes the frame away (the hall panels that open from
    # these controls end them too, by their messages).
    # The frog shows the knight's hall, open from the start, as the first one to upgrade.
    for hall, name in ((0, "UpgradeFocus3Panel"), (1, "DressFocusPanel"), (0, "UpgradeFocusPanel")):
        button = next(c for c in upgrade[hall]["components"] if c["type"] == "Button")
        button.setdefault("onClick", []).append(hide(name))

    def fields(names):
        return {n: ref(ids[n] + 2) for n in names}

    # Olivia's tutorial looks at the castle before the frog's can place a frog that has just joined:
    # with both due, hers waits for a visit that finds two creatures in the castle.
    tutors = [
        {"name": "PrincessTutor", "components": [dict({"type": "UI_PrincessCastleTutor", "id": olivia}, **fields(
            ["PrincessPanel1", "DressFocusPanel", "PrincessPanel3", "PrincessFocusPanel"]), focusOnSceneObject=ref(ids["PrincessFocusPanel"] + 3))]},
        {"name": "Princess2Tutor", "components": [{"type": "UI_Princess2CastleTutor", "id": sofia}]},
        {"name": "FrogTutor", "components": [dict({"type": "UI_FrogCastleTutor", "id": frog}, **fields(
            ["FrogSayPanel1", "FrogSayPanel_2", "UpgradeFocus3Panel", "UpgradeFocus4Panel", "ClosePanel", "FrogSayPanel_3", "FrogFocusPanel"]),
            focusOnSceneObject=ref(ids["FrogFocusPanel"] + 3))]},
        {"name": "KnightChestTutor", "components": [dict({"type": "UI_KnightChestCastleTutor", "id": knight}, **fields(
            ["KnightPanel1", "UpgradeFocusPanel", "UpgradeFocusPanel_2", "UpgradeFocusPanel_3", "ChestFocusPanel", "PlayButtonArrow"]))]},
        {"name": "FrogHallSwitch", "components": [{"type": "DeactivateBeforeGetFrog", "DeactivateObj": ref(TUTOR_ID + 930)}]},
    ]
    halls["Hall3"]["id"] = TUTOR_ID + 930
    # Over the hall panels (25), whose purchase and close the tutorials speak about; under the boost panels.
    canvas = {"name": "Tutorials", "layer": "UI", "components": [
        tutor_rect((0, 0), (0, 0), (0, 0)), {"type": "Canvas", "sortingOrder": 26},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], "children": panels}
    objects.append(canvas)
    objects += tutors


def add_bind_content(objects):
    """The hall panels' buttons that move the frog's and the knight's tutorials on: opening the
    knight's hall points at the treasure chest, a purchase in the knight's or the frog's hall points
    at the video that builds faster (or asks to close the hall), and closing a hall takes that ask
    away. The tutorials answer only while they run."""
    frog, knight = TUTOR_ID, TUTOR_ID + 3
    panels = {p["name"]: p for o in objects if o["name"] == "HallPanels" for p in o["children"]}

    def child(node, name):
        return next(c for c in node["children"] if c["name"] == name)

    def button(node):
        return next(c for c in node["components"] if c["type"] == "Button")

    def calls(node, *more):
        b = button(node)
        b["onClick"] = list(b.get("onClick", [])) + list(more)

    knight_upgrade = child(next(h for o in objects if o["name"] == "HallButtons" for h in o["children"] if h["name"] == "Hall0"), "Upgrade")
    calls(knight_upgrade, tutor_call(knight, "Activate_UpgradeFocusPanel_3", "UI_KnightChestCastleTutor"))
    for name in ("KnightHallPanel", "FrogHallPanel"):
        card = child(panels[name], "Card")
        buy = child(child(card, "Buttons"), "Buy")
        more = [tutor_call(frog, "Show_UpgradeFocus4Panel_or_ClosePanel", "UI_FrogCastleTutor")]
        if name == "KnightHallPanel":
            more.insert(0, tutor_call(knight, "Activate_UpgradeFocusPanel_2", "UI_KnightChestCastleTutor"))
        calls(buy, *more)
        for closer in (child(card, "Close"), child(panels[name], "Dim")):
            calls(closer, tutor_call(frog, "FrogHallPanel_Hided", "UI_FrogCastleTutor"))


# ---------------------------------------------------------------- the double boost's strip and the boost tutorials' markers
PLACE3_ID = 50000
DOUBLE_STRIP_ANIMATOR = {"type": "AnimatorController", "defaultState": "Idle", "states": [
    {"name": "Idle"}, {"name": "Active", "duration": 0.3}, {"name": "Charged", "duration": 0.9, "loop": True}],
    "transitions": [
        {"from": "Any", "to": "Charged", "bool": "Charged", "value": True},
        {"from": "Charged", "to": "Active", "bool": "Charged", "value": False},
        {"from": "Idle", "to": "Active", "bool": "Activated", "value": True},
        {"from": "Active", "to": "Idle", "bool": "Activated", "value": False}]}


# Each boost tutorial: its HUD button, its boost panel's message, the knight's words and the words
# by the button (the boost's own name).
BOOST_TUTORS = (
    ("DoubleRewardButton", "UI_DoubleRewarTutor", "DoubleRewardTutorialUnlock", "DoubleRewardPanel_1", "DoubleRewardIconFocusPanel",
     "DoubleRewardPanel", "Watch a video and your castle's coins come in double!", "Tutor/doubleReward", "Double coins", "Castle/boostDouble"),
    ("FasterRewardButton", "UI_FasterRewarTutor", "AccelerationRewardTutorialUnlock", "FasterRewardPanel_1", "FasterRewardIconFocusPanel",
     "AccelerationRewardPanel", "Watch a video and your castle earns its coins faster!", "Tutor/fasterReward", "Faster coins", "Castle/boostTime"),
    ("WarpButton", "UI_WarpTutor", "WarpTutorialUnlock", "WarpPanel_1", "WarpIconFocusPanel",
     "TimeWarpPanel", "The time warp brings you hours of castle coins at once!", "Tutor/warp", "Time warp", "Castle/boostWarp"),
)


def add_place3_content(objects):
    """Under the HUD's double-boost button, the strip that shows the boost's uses of the day and the
    time it still runs (dim while the boost is off, pulsing once the day's uses are spent); and the
    three boost tutorials: the knight's words, then a ring on the boost's button that goes when the
    boost's panel opens, each tutorial's object carrying its marker."""
    write("resources/UI/DoubleRewardPanelAnimator.json", DOUBLE_STRIP_ANIMATOR)
    i = PLACE3_ID
    hud = next(c for o in objects if o["name"] == "CastleCanvas" for c in o["children"] if c["name"] == "HUD")
    buttons = {c["name"]: c for c in hud["children"]}
    strip = {"name": "DoubleRewardPanel", "layer": "UI", "id": i, "components": [
        rect((0.5, 0.5), (-12, -112), (200, 84)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/panel_notice.svg"},
        {"type": "Animator", "id": i + 1, "controller": "UI/DoubleRewardPanelAnimator"},
        {"type": "CanvasGroup", "id": i + 2, "blocksRaycasts": False},
        {"type": "AnimatorPose", "group": ref(i + 2), "poses": [
            {"state": "Idle", "fromAlpha": 0.6, "toAlpha": 0.6},
            {"state": "Active", "fromAlpha": 0.6, "toAlpha": 1},
            {"state": "Charged", "fromAlpha": 1, "toAlpha": 1, "fromScale": 1.08, "toScale": 1}]},
        {"type": "DoubleRewardPanel", "animator": ref(i + 1), "greenMask": ref(i + 4), "timer": ref(i + 5)}],
        "children": [
            {"name": "Bar", "layer": "UI", "components": [rect((0.5, 0.5), (0, -20), (168, 16)),
                                                          {"type": "Image", "raycastTarget": False, "color": "#54463A"}],
             "children": [{"name": "Fill", "layer": "UI", "id": i + 4, "components": [
                 rect((0, 0.5), (0, 0), (168, 16), pivot=(0, 0.5)), {"type": "Image", "raycastTarget": False, "color": "#5FB548"}]}]},
            {"name": "Timer", "layer": "UI", "components": [
                rect((0.5, 0.5), (0, 12), (186, 36)),
                {"type": "Text", "id": i + 5, "text": "00 : 00 : 00", "fontSize": 28, "fontStyle": 1, "alignment": 4, "color": "#6B4423",
                 "raycastTarget": False, "horizontalOverflow": 1, "verticalOverflow": 1}]}]}
    double = buttons["DoubleRewardButton"]
    double["children"].append(strip)
    next(c for c in double["components"] if c["type"] == "DoubleRewardButton")["rewardPanel"] = ref(i)

    # The boost panels tell that they opened, which ends their tutorial's ring.
    by_name = {o["name"]: o for o in objects}
    boost_panels = [c for c in by_name["BoostPanels"]["children"]]  # in the HUD buttons' order
    tutorials = next(o for o in objects if o["name"] == "Tutorials")
    for k, (button, tutor, marker, first, focus, message, words, term, tap_words, tap_term) in enumerate(BOOST_TUTORS):
        panel = next(c for c in boost_panels[k]["components"] if c["type"] == "UI_Panel")
        panel.update({"sendEvents": True, "eventMessage": message})
        base = i + 100 + 40 * k
        button_rect = next(c for c in buttons[button]["components"] if c["type"] == "RectTransform")
        button_rect["id"] = base + 30
        say = say_panel(first, base, "art/knight/helmet.svg", words, term, [tutor_call(base + 12, "Show", "UI_Panel")])
        # The words over the halls, clear of the HUD's buttons at the foot of the screen they speak of.
        say["children"][0]["components"][0]["anchoredPosition"] = [0, 1350]
        ring = focus_panel(focus, base + 10, base + 30, tap_words, tap_term, scene=False)
        # A round ring on the round button; its pointer on the ring's left, turned to point at it (the
        # buttons stand one above the other at the screen's edge), and the boost's name beside it.
        frame = ring["children"][0]
        for part in [frame] + frame["children"]:
            rt = part["components"][0]
            rt["sizeDelta"] = [200, 200] if part["name"] != "Pointer" else [110, 110]
            if part["name"] == "Pointer":
                rt["anchoredPosition"] = [-165, 0]
                part["rotation"] = 90
        ring["children"][1] = words_plate(tap_words, tap_term, (1, 0), (-440, 420 + 150 * k), (300, 96))
        tutorials["children"] += [say, ring]
        objects.append({"name": button.replace("Button", "Tutor"), "components": [
            {"type": tutor, first: ref(base + 2), focus: ref(base + 12)}, {"type": marker}]})


if __name__ == "__main__":
    main()
