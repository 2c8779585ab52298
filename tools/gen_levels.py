#!/usr/bin/env python3
"""Writes the level actors' and the level mechanisms' templates (Knight, Enemy, Coin, StuckZone,
CameraRig; Pin, PinTwoWay, Slider, Sparks) and the first levels. Run from the repository root.

Other level generators import this module for its shared pieces (write, block, far_wall, path,
level, the template makers) instead of copying them."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def health_bar(bar_id, fill_id, group_id):
    return {"name": "HealthBar", "layer": "UI", "position": [0, 1.35, 0], "scale": 0.01, "components": [
        {"type": "RectTransform", "sizeDelta": [80, 12]},
        {"type": "Canvas", "renderMode": 2, "sortingOrder": 30},
        {"type": "CanvasGroup", "id": group_id, "alpha": 0},
        {"type": "HealthBar", "id": bar_id, "healthBar": {"ref": fill_id}, "canvasGroup": {"ref": group_id},
         "immortalColor": "#4A8FD6"}], "children": [
        {"name": "Back", "layer": "UI", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": "#2A1B12", "raycastTarget": False}]},
        {"name": "Fill", "layer": "UI", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
            {"type": "Image", "id": fill_id, "color": "#D9534F", "imageType": 3, "fillMethod": 0,
             "raycastTarget": False}]}]}


def knight_anim(name):
    return "Animations/Knight/" + name


KNIGHT = {"root": {"name": "Knight", "layer": "Player", "components": [
    {"type": "Rigidbody2D", "id": 1, "fixedRotation": True, "gravityScale": 0, "sleepingAllowed": False},
    {"type": "CapsuleCollider2D", "id": 2, "size": [0.5, 1.1], "offset": [0, 0.55], "friction": 1.0},
    {"type": "Hero", "id": 3, "m_rigidbody": {"ref": 1}, "m_capsuleCollider": {"ref": 2},
     "m_creatureAnimator": {"ref": 5}, "creatureType": 0, "m_health": {"ref": 7}, "suckDelay": 0.5,
     "ghostTransform": {"ref": 8}, "knifeObject": {"ref": 9},
     "killStoneByPickaxe": knight_anim("killStoneByPickaxe"), "runForDoor": knight_anim("runForDoor"),
     "dieChainSoul": {"chainName": "dieSoul", "chainAnimations": [
         {"animationReference": knight_anim("dieSoul"), "isLoop": False},
         {"animationReference": knight_anim("dieSoulRest"), "isLoop": True}]},
     "meetPrincess": {"chainName": "meetPrincess", "chainAnimations": [
         {"animationReference": knight_anim("meetPrincess"), "isLoop": False},
         {"animationReference": knight_anim("meetPrincessIdle"), "isLoop": True}]},
     "idleAdditionalAnimations": [knight_anim("idleLookAround"), knight_anim("idleStretch")]},
    {"type": "Health", "id": 7, "creature": {"ref": 3}, "health": 100, "healthBar": {"ref": 10},
     "onHitMeshRenderer": {"ref": 4}}], "children": [
    {"name": "Visual", "layer": "Player", "scale": 0.55, "components": [
        {"type": "SkeletonAnimation", "id": 4, "skeletonData": "Skeletons/Knight", "sortingOrder": 5},
        {"type": "EquipementController", "anim": {"ref": 4}, "keyName": "Knight"},
        {"type": "CreatureSkeletonAnimator", "id": 5, "skeletonAnimation": {"ref": 4},
         "idle": knight_anim("idle"), "idleCombat": knight_anim("idleCombat"), "run": knight_anim("run"),
         "fall": knight_anim("fall"), "grounded": knight_anim("grounded"), "weaponOn": knight_anim("weaponOn"),
         "attack": knight_anim("attack"), "weaponOff": knight_anim("weaponOff"), "onHit": knight_anim("hit"),
         "die": knight_anim("die"), "sad": knight_anim("sad"),
         "win": {"chainName": "win", "chainAnimations": [
             {"animationReference": knight_anim("win"), "isLoop": False},
             {"animationReference": knight_anim("winCheer"), "isLoop": False}]}}]},
    {"name": "Ghost", "id": 8, "layer": "Player", "position": [0, 1.5, 0]},
    {"name": "Knife", "id": 9, "layer": "Player", "position": [0.3, 0.6, 0]},
    health_bar(10, 11, 12)]}}

ENEMY = {"root": {"name": "Enemy", "layer": "Enemy", "components": [
    {"type": "Rigidbody2D", "id": 1, "fixedRotation": True, "gravityScale": 0, "sleepingAllowed": False},
    {"type": "CapsuleCollider2D", "id": 2, "size": [0.5, 1.1], "offset": [0, 0.55], "friction": 1.0},
    {"type": "Enemy", "id": 3, "m_rigidbody": {"ref": 1}, "m_capsuleCollider": {"ref": 2},
     "m_creatureAnimator": {"ref": 5}, "creatureType": 1, "onWin": "Animations/Enemy/onWin",
     "minReward": 0, "maxReward": 6, "damage": 10},
    {"type": "Health", "id": 7, "creature": {"ref": 3}, "health": 45, "healthBar": {"ref": 10},
     "onHitMeshRenderer": {"ref": 4}}], "children": [
    {"name": "Visual", "layer": "Enemy", "scale": 0.55, "components": [
        {"type": "SkeletonAnimation", "id": 4, "skeletonData": "Skeletons/Enemy", "sortingOrder": 5},
        {"type": "CreatureSkeletonAnimator", "id": 5, "skeletonAnimation": {"ref": 4},
         "idle": "Animations/Enemy/idle", "run": "Animations/Enemy/run", "fall": "Animations/Enemy/fall",
         "grounded": "Animations/Enemy/grounded", "weaponOn": "Animations/Enemy/weaponOn",
         "attack": "Animations/Enemy/attack", "weaponOff": "Animations/Enemy/weaponOff",
         "die": "Animations/Enemy/die", "happy": "Animations/Enemy/happy"}]},
    health_bar(10, 11, 12)]}}

COIN = {"root": {"name": "Coin", "layer": "Gold", "scale": 1, "components": [
    {"type": "Rigidbody2D", "id": 1, "bodyType": 1},
    {"type": "CircleCollider2D", "radius": 0.16},
    {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
    {"type": "SpriteRenderer", "shape": 2, "sprite": "art/props/gold_coin.svg", "size": [0.34, 0.34], "sortingOrder": 6},
    {"type": "CoinBurst", "id": 2, "enabled": False},
    {"type": "Coin", "m_rigidbody": {"ref": 1}, "myAnim": {"ref": 2}}]}}

STUCK_ZONE = {"root": {"name": "StuckZone", "tag": "StuckCollider", "components": [
    {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": True}]}}

CAMERA_RIG = {"root": {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "id": 1, "orthographicSize": 5, "orthographic": True, "backgroundColor": "#4A6B8A"},
    {"type": "CameraController", "cam": {"ref": 1}, "orthSize": 5, "worldHeigh": 6, "worldLength": 8,
     "followCartSpeed": 4, "orthographicSizeZoom": 3.5}]}}


def sound(clip, volume=0.6):
    """An audio source, its sound list with one clip and the random player over it (ids 901-903)."""
    return [{"type": "AudioSource", "id": 901, "volume": volume},
            {"type": "PlaySound", "id": 902, "AS": {"ref": 901}, "Sounds": [{"AC": clip, "Volume": volume}]},
            {"type": "RandomPlaySound", "id": 903, "playSound": {"ref": 902}, "MinIndex": 0, "MaxIndex": 0}]


def sound_object(name, clip, sound_id, volume=0.6):
    """A child object carrying one sound; its random player has the id `sound_id`."""
    comps = sound(clip, volume)
    comps[2]["id"] = sound_id
    comps[0]["id"] = sound_id + 100
    comps[1]["id"] = sound_id + 200
    comps[1]["AS"] = {"ref": sound_id + 100}
    comps[2]["playSound"] = {"ref": sound_id + 200}
    return {"name": name, "components": comps}


TRANSPARENT = [1, 1, 1, 0]
GLOW = [1, 0.95, 0.69, 0]


def pin_template(two_way):
    """A pull pin lying along +x from its root, pulled out towards -x. One-way: handle ring at the
    root, the bar from x 0.3 (barStartOffset) for barSize, two rails that stay behind; it drops out
    once pulled. Two-way: the bar from the root, the arrow at its handle, moving its length and back."""
    bar_size = 2.0
    offset = 0.0 if two_way else 0.3
    bar_x = bar_size / 2 + offset
    rails = [] if two_way else [
        {"name": "Rail", "id": 40, "position": [0.45, 0, 0], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/pin_rail.svg", "size": [0.26, 0.4],
             "sortingOrder": 9}]},
        {"name": "Rail", "id": 41, "position": [offset + bar_size - 0.15, 0, 0], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/pin_rail.svg", "size": [0.26, 0.4],
             "sortingOrder": 9}]}]
    handle = {"name": "Handle", "position": [0, 0, 0], "components": [
        {"type": "CircleCollider2D", "id": 20, "radius": 0.22},
        {"type": "SpriteRenderer", "id": 21, "shape": 2, "sprite": "art/mechanics/pin_handle.svg", "size": [0.5, 0.5],
         "sortingOrder": 8}], "children": [
        {"name": "HandleGlow", "components": [
            {"type": "SpriteRenderer", "id": 22, "shape": 2, "sprite": "art/mechanics/pin_glow.svg", "size": [0.8, 0.8],
             "color": GLOW, "sortingOrder": 7}]}]}
    bar = {"name": "Bar", "position": [bar_x, 0, 0], "components": [
        {"type": "BoxCollider2D", "id": 10, "size": [bar_size, 0.2], "friction": 0.4},
        {"type": "SpriteRenderer", "id": 11, "shape": 2, "sprite": "art/mechanics/pin_bar.svg", "drawMode": 1,
         "size": [bar_size, 0.18], "sortingOrder": 7}], "children": [
        {"name": "BarGlow", "components": [
            {"type": "SpriteRenderer", "id": 12, "shape": 2, "sprite": "art/mechanics/pin_glow.svg", "drawMode": 1,
             "size": [bar_size + 0.12, 0.42], "color": GLOW, "sortingOrder": 6}]},
        {"name": "Detector", "components": [
            {"type": "BoxCollider2D", "id": 13, "size": [bar_size, 0.18], "isTrigger": True},
            {"type": "DoorCollidersHandler", "id": 14, "doorObject": {"ref": 1}, "myCollider": {"ref": 13}}]}]}
    grip = {"name": "Grip", "position": [bar_size / 2 + 0.22, 0, 0], "components": [
        {"type": "BoxCollider2D", "id": 30, "size": [2.4, 0.7], "isTrigger": True},
        {"type": "InputListner",
         "onClick": [{"target": {"ref": 1}, "component": "EnvironmentDoor", "method": "OnClick"}],
         "onUp": [{"target": {"ref": 1}, "component": "EnvironmentDoor", "method": "OnPointerUp"}]}]}
    motion_children = [bar, handle, grip]
    if two_way:
        motion_children.append({"name": "Arrow", "id": 50, "position": [0, 0.38, 0], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/pin_arrow.svg", "size": [0.42, 0.28],
             "sortingOrder": 9}]})
    door = {"type": "EnvironmentDoor", "motionParent": {"ref": 2}, "doorSpeed": 4,
            "colliderToDisableBar": {"ref": 10}, "colliderToDisableHandle": {"ref": 20},
            "handleGlowRenderer": {"ref": 22}, "barGlowRenderer": {"ref": 12}, "tip": {"ref": 60},
            "force": 3, "yForceLimit": 1.5, "startObject": {"ref": 3}, "desiredObject": {"ref": 4},
            "sparksObject": "Templates/Sparks", "tolerance": -0.3, "turnOutSound": {"ref": 70},
            "blockedSound": {"ref": 71}, "releaseActionDelay": 0.1, "returnable": two_way, "highlightSpeed": 4,
            "sR_bar": {"ref": 11}, "sR_handle": {"ref": 21}, "locked": {"ref": 61},
            "locked_barSprite": "art/mechanics/pin_bar_locked.svg",
            "locked_handleSprite": "art/mechanics/pin_handle_locked.svg",
            "unlocked_barSprite": "art/mechanics/pin_bar.svg", "unlocked_handleSprite": "art/mechanics/pin_handle.svg",
            "rails": [{"rail": {"ref": r["id"]}, "xOffset": r["position"][0]} for r in rails],
            "circleButtonCollider": None if two_way else {"ref": 20}, "barCollider": {"ref": 10},
            "gripCollider": {"ref": 30}, "barSprite": {"ref": 11}, "barTriggerColliderObject": {"ref": 14},
            "barSize": bar_size, "barStartOffset": offset, "barTopExtenceCollider": 0.01,
            "barButtomExtenceCollider": 0.01, "gripSize": 0.7, "additionalGlowSize": 0.12}
    if two_way:
        door["arrowObject"] = {"ref": 50}
    if door["circleButtonCollider"] is None:
        del door["circleButtonCollider"]
    return {"root": {"name": "PinTwoWay" if two_way else "Pin", "id": 1, "components": [door], "children": [
        {"name": "Motion", "id": 2, "components": [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 1}],
         "children": motion_children},
        {"name": "Start", "id": 3},
        {"name": "Desired", "id": 4, "position": [-bar_size if two_way else 0.45 - (bar_size + offset), 0, 0]},
        *rails,
        {"name": "Tip", "id": 60, "active": False, "position": [-0.6, 0.45, 0], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/pin_arrow.svg", "size": [0.5, 0.34],
             "sortingOrder": 12}]},
        {"name": "Padlock", "id": 61, "active": False, "position": [0.7, 0.34, 0], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/padlock.svg", "size": [0.3, 0.36],
             "sortingOrder": 12}]},
        sound_object("PullSound", "audio/pin_pull", 70),
        sound_object("BlockedSound", "audio/blocked", 71)]}}


def slider_template():
    """A wooden block on a track, sliding `distance` towards the root's -x when swiped that way."""
    distance = 2.0
    return {"root": {"name": "Slider", "id": 1, "components": [
        {"type": "EnvironmentSlider", "distance": distance, "speed": 2, "tolerance": -0.3,
         "releaseActionDelay": 0.1, "motionPart": {"ref": 2}}], "children": [
        {"name": "Track", "position": [-distance / 2, 0, 0.1], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/slider_track.svg", "drawMode": 1,
             "size": [distance + 1.6, 0.1], "sortingOrder": 5}]},
        {"name": "Block", "id": 2, "rotation": 180, "components": [
            {"type": "Rigidbody2D", "bodyType": 1},
            {"type": "BoxCollider2D", "size": [1.6, 0.36], "friction": 1.0},
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/mechanics/slider_block.svg", "size": [1.6, 0.4],
             "sortingOrder": 7}], "children": [
            {"name": "Detector", "components": [
                {"type": "BoxCollider2D", "id": 13, "size": [1.6, 0.34], "isTrigger": True},
                {"type": "DoorCollidersHandler", "doorObject": {"ref": 1}, "myCollider": {"ref": 13}}]},
            {"name": "Grip", "components": [
                {"type": "BoxCollider2D", "size": [1.8, 0.8], "isTrigger": True},
                {"type": "InputListner",
                 "onClick": [{"target": {"ref": 1}, "component": "EnvironmentSlider", "method": "OnClick"}],
                 "onUp": [{"target": {"ref": 1}, "component": "EnvironmentSlider", "method": "OnPointerUp"}]}]}]}]}}


def wall_door_skeleton():
    """The wall door: a stone arch over a dark opening closed by two wooden leaves hinged at its
    sides; opening folds the leaves against the arch (their x scale shrinks), closing unfolds them."""
    def b(name, parent, x, y):
        return {"name": name, "parent": parent, "x": x, "y": y, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0.1}

    def img(path, w, h, ox=0.0, oy=0.0):
        return {"shape": "image", "image": "art/mechanics/" + path, "size": [w, h], "offset": [ox, oy], "rotation": 0}

    bones = [{"name": "root", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1, "length": 0},
             b("frame", "root", 0, 0), b("leaf_L", "frame", -0.4, 0), b("leaf_R", "frame", 0.4, 0)]
    slots = [{"name": n, "bone": bn, "attachment": n} for n, bn in
             (("dark", "frame"), ("leaf_L", "leaf_L"), ("leaf_R", "leaf_R"), ("frame", "frame"))]
    skin = {"dark": {"dark": img("wall_door_dark.svg", 0.8, 1.1, 0, 0.55)},
            "leaf_L": {"leaf_L": img("wall_door_leaf.svg", 0.4, 1.1, 0.2, 0.55)},
            "leaf_R": {"leaf_R": img("wall_door_leaf_r.svg", 0.4, 1.1, -0.2, 0.55)},
            "frame": {"frame": img("wall_door_frame.svg", 1.3, 1.7, 0, 0.85)}}
    shut = [[0, 1, 1]]
    animations = {
        "idle": {"duration": 0.1, "bones": {"leaf_L": {"scale": shut}, "leaf_R": {"scale": shut}}},
        "open": {"duration": 0.4, "bones": {"leaf_L": {"scale": [[0, 1, 1], [0.4, 0.12, 1]]},
                                            "leaf_R": {"scale": [[0, 1, 1], [0.4, 0.12, 1]]}}},
        "close": {"duration": 0.4, "bones": {"leaf_L": {"scale": [[0, 0.12, 1], [0.4, 1, 1]]},
                                             "leaf_R": {"scale": [[0, 0.12, 1], [0.4, 1, 1]]}}}}
    return {"type": "SkeletonData", "defaultMix": 0.1, "bones": bones, "slots": slots, "skins": {"default": skin},
            "ik": [], "animations": animations}


def wall_door_template():
    """The wall door's object: the skeleton behind the actors, the trigger of its opening, the
    centre at its threshold (the root is at floor level)."""
    return {"root": {"name": "WallDoor", "id": 1, "components": [
        {"type": "BoxCollider2D", "size": [0.6, 1.1], "offset": [0, 0.55], "isTrigger": True},
        {"type": "EnvironmentDoor1", "animator": {"ref": 5}, "openDoor": "Animations/WallDoor/open",
         "closeDoor": "Animations/WallDoor/close", "doorOpen": "audio/door", "doorClose": "audio/door",
         "doorCenter": {"ref": 2}}], "children": [
        {"name": "Center", "id": 2},
        {"name": "Visual", "position": [0, 0, 1], "components": [
            {"type": "SkeletonAnimation", "id": 4, "skeletonData": "Skeletons/WallDoor", "animationName": "idle",
             "sortingOrder": 1},
            {"type": "SkeletonAnimator", "id": 5, "skeletonAnimation": {"ref": 4}}]}]}}


SPARKS = {"root": {"name": "Sparks", "components": [
    {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "duration": 0.2, "burstCount": 10,
     "emissionRate": 0, "startLifetime": 0.35, "startSpeed": 2.2, "startSize": 0.12, "endSizeScale": 0.3,
     "gravityModifier": 0.3, "shapeRadius": 0.05, "sprite": "art/mechanics/spark.svg",
     "startColor": [1, 1, 1, 1], "endColor": [1, 0.8, 0.3, 0], "sortingOrder": 14, "stopAction": 1}]}}


def block(name, x, y, w, h, rot=0, order=3):
    """A piece of ground: the collider, its body colour and the lit top edge."""
    return {"name": name, "layer": "Floor", "position": [x, y, 0], "rotation": rot, "components": [
        {"type": "BoxCollider2D", "size": [w, h], "friction": 1.0},
        {"type": "SpriteRenderer", "size": [w, h], "color": "#6B5A4A", "sortingOrder": order}], "children": [
        {"name": "Edge", "position": [0, h / 2 - 0.04, 0], "components": [
            {"type": "SpriteRenderer", "size": [w, 0.08], "color": "#8C7A62", "sortingOrder": order + 1}]}]}


def far_wall(x0, x1, y0, y1):
    stones = []
    y, row = y0, 0
    while y < y1:
        x = x0 + (0.6 if row % 2 else 0)
        while x < x1:
            stones.append({"name": "Stone", "position": [round(x, 3), round(y, 3), 5], "components": [
                {"type": "SpriteRenderer", "size": [1.12, 0.82], "color": "#33404F", "sortingOrder": -10}]})
            x += 1.2
        y += 0.9
        row += 1
    return {"name": "FarWall", "children": stones}


def path(points):
    children = []
    for i, (name, x, y, kind) in enumerate(points):
        links = [{"ref": 9001 + i + 1}] if i + 1 < len(points) else []
        children.append({"name": name, "position": [x, y, 0], "components": [
            {"type": "KnightPathPoint", "id": 9001 + i, "pointType": kind, "linkedPoints": links}]})
    return {"name": "Path", "children": children}


def gold_pile(x, ground):
    coins = []
    rows = [(5, 0.0), (4, 0.3), (3, 0.6)]
    for count, dy in rows:
        for i in range(count):
            cx = x + (i - (count - 1) / 2) * 0.32
            coins.append({"name": "Coin", "template": "Templates/Coin",
                          "position": [round(cx, 3), round(ground + 0.16 + dy, 3), 0]})
    return {"name": "Gold", "children": coins}


def level(name, ground_pieces, points, gold_x, gold_ground, extra=()):
    objects = [
        {"name": "Main Camera", "template": "Templates/CameraRig"},
        {"name": "Level", "components": [
            {"type": "EventsController"}, {"type": "LevelsController"}, {"type": "GameplayController"},
            {"type": "WinLooseCondition", "winDelay": 2.0}, {"type": "ActionsController"},
            {"type": "TutorUnlocker"}, {"type": "CoinsController"},
            {"type": "BackgroundMusicChecker", "backgroundMusicManager": "BackgroundMusicManager",
             "musicType": 2, "delay": 0}]},
        far_wall(-7, 7, -4.5, 1.2),
        {"name": "Visual", "children": ground_pieces},
        path(points),
        {"name": "Knight", "template": "Templates/Knight", "position": [points[0][1], points[0][2] - 0.5, 0]},
        gold_pile(gold_x, gold_ground),
        *extra,
        {"name": "GameCanvas", "template": "UI/GameCanvas"},
    ]
    return {"name": name, "objects": objects}


def main():
    write("resources/Templates/Knight.json", KNIGHT)
    write("resources/Templates/Enemy.json", ENEMY)
    write("resources/Templates/Coin.json", COIN)
    write("resources/Templates/StuckZone.json", STUCK_ZONE)
    write("resources/Templates/CameraRig.json", CAMERA_RIG)
    write("resources/Templates/Pin.json", pin_template(False))
    write("resources/Templates/PinTwoWay.json", pin_template(True))
    write("resources/Templates/Slider.json", slider_template())
    write("resources/Templates/Sparks.json", SPARKS)
    write("resources/Skeletons/WallDoor.json", wall_door_skeleton())
    for anim in ("idle", "open", "close"):
        write("resources/Animations/WallDoor/%s.json" % anim,
              {"type": "AnimationReference", "skeletonData": "Skeletons/WallDoor", "animationName": anim})
    write("resources/Templates/WallDoor.json", wall_door_template())

    # Level 1: the floor (top -3), a ramp up to a plateau (top -2.5), a step (top -2.34), the gold.
    ramp_len = 1.6
    rise = 0.5
    angle = math.degrees(math.atan2(rise, ramp_len))
    hyp = math.hypot(ramp_len, rise)
    cx, cy = -2.0 + ramp_len / 2, -3.0 + rise / 2
    thick = 0.6
    ox = math.sin(math.radians(angle)) * thick / 2
    oy = -math.cos(math.radians(angle)) * thick / 2
    walk_ground = [
        block("Floor", -3.5, -3.8, 5, 1.6),
        block("Ramp", round(cx + ox, 4), round(cy + oy, 4), round(hyp, 4), thick, round(angle, 3), 0),
        block("Plateau", 2.5, -3.5, 5.8, 2.0, 0, 6),
        block("Step", 3.9, -2.42, 3.0, 0.16, 0, 9),
        block("WallLeft", -6.2, -1, 0.6, 8),
        block("WallRight", 5.6, -1, 0.6, 8),
    ]
    walk_points = [("Start", -5.0, -2.5, 1), ("Ramp top", -0.6, -2.0, 0), ("Step", 2.8, -1.84, 0),
                   ("Finish", 4.3, -1.84, 2)]
    write("scenes/Level_001.json", level("Level_001", walk_ground, walk_points, 4.5, -2.34))

    # Level 2: flat floor; a skeleton patrols between the knight and the gold.
    fight_ground = [
        block("Floor", 0, -3.8, 12, 1.6),
        block("WallLeft", -5.8, -1, 0.6, 8),
        block("WallRight", 5.8, -1, 0.6, 8),
        # A kerb the knight steps over and the skeleton's patrol stops at, so it never reaches the gold.
        block("Kerb", 2.6, -2.9, 0.4, 0.2, 0, 9),
    ]
    fight_points = [("Start", -4.6, -2.5, 1), ("Middle", 0.0, -2.5, 0), ("Finish", 4.0, -2.3, 2)]
    # Dropped in a little above the floor: its landing is when it and the knight look for a fight.
    enemy = {"name": "Enemy", "template": "Templates/Enemy", "position": [0.8, -2.7, 0]}
    write("scenes/Level_002.json", level("Level_002", fight_ground, fight_points, 4.5, -3.0, [enemy]))


if __name__ == "__main__":
    main()
