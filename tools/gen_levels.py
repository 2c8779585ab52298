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
    {"type": "CapsuleCollider2D", "id": 2, "size": [0.5, 1.1], "offset": [0, 0.55], "friction": 1.0,
     "fluidCollider": True},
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
    {"name": "Drowning", "layer": "Player", "position": [0, 1.0, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.22, "isTrigger": True, "fluidCollider": True},
        {"type": "WaterKillKnight"}]},
    health_bar(10, 11, 12)]}}

ENEMY = {"root": {"name": "Enemy", "layer": "Enemy", "components": [
    {"type": "Rigidbody2D", "id": 1, "fixedRotation": True, "gravityScale": 0, "sleepingAllowed": False},
    {"type": "CapsuleCollider2D", "id": 2, "size": [0.5, 1.1], "offset": [0, 0.55], "friction": 1.0,
     "fluidCollider": True},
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
    {"type": "CircleCollider2D", "id": 3, "radius": 0.16, "fluidCollider": True},
    {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
    {"type": "SpriteRenderer", "id": 4, "shape": 2, "sprite": "art/props/gold_coin.svg", "size": [0.34, 0.34],
     "sortingOrder": 6},
    {"type": "CoinBurst", "id": 2, "enabled": False},
    {"type": "Coin", "m_rigidbody": {"ref": 1}, "myAnim": {"ref": 2}, "mySprite": {"ref": 4}, "myCollider": {"ref": 3},
     "coins": [
         {"sprite": "art/props/gold_coin.svg", "radius": 0.16, "probabilityShare": 6,
          "particleSprite": "art/props/sparkle.svg"},
         {"sprite": "art/props/gold_nugget.svg", "radius": 0.15, "probabilityShare": 3,
          "particleSprite": "art/props/sparkle.svg"},
         {"sprite": "art/props/gold_bar.svg", "radius": 0.15, "probabilityShare": 1,
          "particleSprite": "art/props/sparkle.svg"}]}]}}


def pile_positions(rows, ground, spacing=0.32):
    """Coin centres of a pile on flat ground at y = `ground`, centred on x 0: rows of (count, rise)."""
    out = []
    for count, dy in rows:
        for i in range(count):
            out.append([round((i - (count - 1) / 2) * spacing, 3), round(ground + 0.16 + dy, 3), 0])
    return out


def coin_group_template():
    """A pile of twelve loose coins that fall when what holds them goes, with their sparkles and
    clinks; the group's origin is the ground under the pile's middle."""
    coins = [{"name": "Coin", "template": "Templates/Coin", "position": p,
              "fields": [{"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "fixedRotation": True},
                         {"type": "CircleCollider2D", "friction": 0.35}]}
             for p in pile_positions([(5, 0.0), (4, 0.3), (3, 0.6)], 0)]
    return {"root": {"name": "Coins", "components": [
        {"type": "AudioSource", "id": 1, "clip": "audio/coin", "volume": 0},
        {"type": "Coins", "audioSource": {"ref": 1}}], "children": [
        {"name": "Sparkle", "id": 2, "position": [0, 0.5, 0], "components": [
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 2, "emissionRate": 1.5,
             "startLifetime": 0.6, "startSpeed": 0.1, "startSize": 0.12, "endSizeScale": 0.2, "shapeRadius": 0.15,
             "sprite": "art/props/sparkle.svg", "startColor": [1, 1, 1, 0.9], "endColor": [1, 1, 1, 0],
             "sortingOrder": 9}]},
        {"name": "Pile", "components": [{"type": "CoinsPS", "particle": {"ref": 2}}], "children": coins}]}}


def chest_template():
    """The treasure chest on "Skeletons/Chest": a body the knight takes, filled with coins at the start."""
    return {"root": {"name": "Chest", "layer": "Gold", "tag": "TakebleObject", "components": [
        {"type": "Rigidbody2D", "id": 1, "bodyType": 0, "fixedRotation": True},
        {"type": "BoxCollider2D", "size": [0.8, 0.5], "offset": [0, 0.25], "friction": 1.0, "density": 4},
        {"type": "BoxCollider2D", "size": [1.0, 0.7], "offset": [0, 0.3], "isTrigger": True},
        {"type": "Chest", "sa": {"ref": 3}, "open": "Animations/Chest/open", "chestKillRocks": True,
         "spawnCoinsCount": 4, "coin": {"ref": 5}},
        {"type": "ChestAudioManager", "ChestHitWallSounds": {"ref": 70}, "ChestHitFloorSounds": {"ref": 71}}],
        "children": [
        {"name": "Visual", "components": [
            {"type": "SkeletonAnimation", "id": 2, "skeletonData": "Skeletons/Chest", "animationName": "idle",
             "sortingOrder": 6},
            {"type": "SkeletonAnimator", "id": 3, "skeletonAnimation": {"ref": 2}}]},
        # The coins it fills itself with spill from above its lid (the spread reaches 0.9 around).
        {"name": "Coin", "id": 5, "template": "Templates/Coin", "active": False, "position": [0, 1.0, 0], "scale": 0.6,
         "fields": [{"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "fixedRotation": True},
                    {"type": "CircleCollider2D", "friction": 0.35}]},
        sound_object("WallSound", "audio/hit", 70, 0.5),
        sound_object("FloorSound", "audio/step", 71, 0.5)]}}


ROCK = {"root": {"name": "Rock", "layer": "Rock", "components": [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "fixedRotation": True},
    {"type": "BoxCollider2D", "size": [0.8, 0.94], "density": 3, "friction": 1.0},
    {"type": "SpriteRenderer", "shape": 2, "sprite": "art/props/rock_2.svg", "size": [0.9, 0.98], "sortingOrder": 4}]}}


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
        {"type": "BoxCollider2D", "id": 10, "size": [bar_size, 0.2], "friction": 0.4, "fluidCollider": True},
        {"type": "SpriteRenderer", "id": 11, "shape": 2, "sprite": "art/mechanics/pin_bar.svg", "drawMode": 1,
         "size": [bar_size, 0.18], "sortingOrder": 7}], "children": [
        {"name": "BarGlow", "components": [
            {"type": "SpriteRenderer", "id": 12, "shape": 2, "sprite": "art/mechanics/pin_glow.svg", "drawMode": 1,
             "size": [bar_size + 0.12, 0.42], "color": GLOW, "sortingOrder": 6}]},
        # A body of its own: the physics reports no contacts between the kinematic bar and other
        # kinematic or static mechanisms, only with dynamic bodies.
        {"name": "Detector", "components": [
            {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "fixedRotation": True},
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
    # A pin that drops out flies on the way it was pulled and leaves the screen; with gravity it would
    # fall back down across the floor and the HUD's buttons under it.
    return {"root": {"name": "PinTwoWay" if two_way else "Pin", "id": 1, "components": [door], "children": [
        {"name": "Motion", "id": 2, "components": [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0}],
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
                {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "fixedRotation": True},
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
    """Path points (name, x, y, type[, okDistance]) linked one after another."""
    children = []
    for i, (name, x, y, kind, *reach) in enumerate(points):
        links = [{"ref": 9001 + i + 1}] if i + 1 < len(points) else []
        point = {"type": "KnightPathPoint", "id": 9001 + i, "pointType": kind, "linkedPoints": links}
        if reach:
            point["okDistance"] = reach[0]
        children.append({"name": name, "position": [x, y, 0], "components": [point]})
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


def level_rig():
    """The level flow's object: events, state machine, win rules, action lock, gold run, music."""
    return {"name": "Level", "components": [
        {"type": "EventsController"}, {"type": "LevelsController"}, {"type": "GameplayController"},
        {"type": "WinLooseCondition", "winDelay": 2.0}, {"type": "ActionsController"},
        {"type": "TutorUnlocker"}, {"type": "CoinsController"},
        {"type": "BackgroundMusicChecker", "backgroundMusicManager": "BackgroundMusicManager",
         "musicType": 2, "delay": 0}]}


def level(name, ground_pieces, points, gold_x, gold_ground, extra=()):
    objects = [
        {"name": "Main Camera", "template": "Templates/CameraRig"},
        level_rig(),
        far_wall(-7, 7, -4.5, 1.2),
        {"name": "Visual", "children": ground_pieces},
        path(points),
        {"name": "Knight", "template": "Templates/Knight", "position": [points[0][1], points[0][2] - 0.5, 0]},
        gold_pile(gold_x, gold_ground),
        *extra,
        {"name": "GameCanvas", "template": "UI/GameCanvas"},
    ]
    return {"name": name, "objects": objects}


# ---------------------------------------------------------------- puzzle levels
# Every puzzle level fits the camera held still: x from -2.8 to 2.8, y from -5 to 5 (the HUD covers
# about the top 1.4 and the bottom 1). The floor's top is at FLOOR; the walls stand just off screen.
FLOOR = -2.9
HELD_CAMERA = [{"type": "CameraController", "limitCemera": True, "worldHeigh": 5, "orthSize": 5,
                "screenSize": [540, 960]}]


def ramp(name, x0, x1, bottom, rise, thick=0.6, order=0):
    """A ramp block rising `rise` from (x0, bottom) to (x1, bottom + rise), its top surface exact."""
    length = x1 - x0
    angle = math.degrees(math.atan2(rise, length))
    hyp = math.hypot(length, rise)
    cx, cy = (x0 + x1) / 2, bottom + rise / 2
    ox = math.sin(math.radians(angle)) * thick / 2
    oy = -math.cos(math.radians(angle)) * thick / 2
    return block(name, round(cx + ox, 4), round(cy + oy, 4), round(hyp, 4), thick, round(angle, 3), order)


def slope(name, x0, y0, x1, y1, thick=0.2, order=4):
    """A thin slab whose top runs from (x0, y0) to (x1, y1)."""
    if x1 < x0:
        x0, y0, x1, y1 = x1, y1, x0, y0
    angle = math.atan2(y1 - y0, x1 - x0)
    cx = (x0 + x1) / 2 + math.sin(angle) * thick / 2
    cy = (y0 + y1) / 2 - math.cos(angle) * thick / 2
    return block(name, round(cx, 4), round(cy, 4), round(math.hypot(x1 - x0, y1 - y0), 4), thick,
                 round(math.degrees(angle), 3), order)


def box(name, x0, y0, x1, y1, order=3):
    """A block by its corners."""
    return block(name, round((x0 + x1) / 2, 4), round((y0 + y1) / 2, 4), round(x1 - x0, 4), round(y1 - y0, 4), 0, order)


def frame_walls():
    """The side walls, up to the HUD's top bar (which shows the backdrop behind it)."""
    return [box("WallLeft", -3.3, -5, -2.75, 3.5), box("WallRight", 2.75, -5, 3.3, 3.5)]


def pin(name, template, x, y, rotation, bar_size, mechanism_id):
    """A pin placed by what the level editor's file stores (position, rotation, barSize), with its
    hint number; the pin lays itself out for its bar at play time, as editor-built pins do."""
    return {"name": name, "template": "Templates/" + template, "position": [x, y, 0], "rotation": rotation,
            "fields": [{"type": "EnvironmentDoor", "barSize": bar_size, "runtimeUpdate": True, "iD": mechanism_id}]}


def slider(name, x, y, rotation, mechanism_id):
    return {"name": name, "template": "Templates/Slider", "position": [x, y, 0], "rotation": rotation,
            "fields": [{"type": "EnvironmentSlider", "iD": mechanism_id}]}


def placed(name, template, x, y, rotation=0):
    return {"name": name, "template": "Templates/" + template, "position": [x, y, 0], "rotation": rotation}


def entrance(x, y=FLOOR):
    return {"name": "EntranceDoor", "template": "Templates/WallDoor", "position": [x, y, 0],
            "fields": [{"type": "EnvironmentDoor1", "knightSpawnPoint": True}]}


def puzzle(name, pieces, points, objects):
    """A level whose knight comes out of its entrance door, with the held camera, the level rig,
    the backdrop, the ground pieces, the path and the level's mechanisms and actors."""
    return {"name": name, "objects": [
        {"name": "Main Camera", "template": "Templates/CameraRig", "fields": HELD_CAMERA},
        level_rig(),
        far_wall(-3, 3, -4.5, 3.2),
        {"name": "Visual", "children": frame_walls() + pieces},
        path(points),
        *objects,
        {"name": "GameCanvas", "template": "UI/GameCanvas"}]}


def level_data(solutions):
    return {"type": "LevelData", "solutions": [{"path": s} for s in solutions], "_chapterName": 0,
            "_complexity": 0, "winConditions": [{"condition": 2, "quantity": 1}],
            "looseConditions": [{"condition": 0, "quantity": 1}, {"condition": 1, "quantity": 1},
                                {"condition": 8, "quantity": 1}],
            "minReward": 10, "maxReward": 20, "fixedReward": 0, "levelType": 1}


def enemy_room(x0, x1, y, mechanism_id):
    """A pin from the left wall to x1 at height y holding an enemy, a wall closing the room on the right."""
    bar = round(x1 - x0 - 0.3, 3)
    return ([box("RoomWall", x1, y + 0.1, x1 + 0.2, y + 1.7)],
            [pin("EnemyPin", "Pin", x0, y, 0, bar, mechanism_id),
             placed("Enemy", "Enemy", round((x0 + 0.3 + x1) / 2, 3), y + 0.15)])


def walk_level():
    """The gate before the ramp, the step and the gold; an enemy held over the door."""
    room_pieces, room_objects = enemy_room(-2.5, -1.75, FLOOR + 2.3, 1)
    pieces = [box("Floor", -2.75, -5, 2.75, FLOOR), ramp("Ramp", -0.1, 0.9, FLOOR, 0.35),
              box("Plateau", 0.9, -5, 2.75, FLOOR + 0.35, 6), box("Step", 1.2, FLOOR + 0.35, 2.75, FLOOR + 0.51, 9),
              *room_pieces]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Ramp top", 0.45, FLOOR + 0.7, 0), ("Step", 0.95, FLOOR + 0.9, 0),
              ("Finish", 2.0, FLOOR + 1.01, 2)]
    objects = [entrance(-2.2), pin("Gate", "Pin", -1.2, FLOOR + 2.5, -90, 2.2, 0), *room_objects,
               placed("Gold", "Coins", 2.0, FLOOR + 0.51)]
    return puzzle("Level_001", pieces, points, objects), [[0]]


def enemy_burning(x, y, coins):
    """An enemy for whom `coins` burnt coins melt the level's gold."""
    node = placed("Enemy", "Enemy", x, y)
    node["fields"] = [{"type": "Enemy", "burnCoinsToLose": coins}]
    return node


def fight_level():
    """The enemy in a room whose floor is a pin, under gold on a pin: drop the enemy, then the gold."""
    pieces = [box("Floor", -2.75, -5, 2.75, FLOOR), box("RoomWall", -1.0, FLOOR + 1.6, -0.8, FLOOR + 5.3)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Under the gold", 1.0, FLOOR + 2.1, 0, 1.75), ("By the gold", 1.5, FLOOR + 0.5, 0)]
    # The gold lies just over the enemy's head: let go first, it falls on him and he burns it.
    objects = [entrance(-2.2), pin("RoomFloor", "Pin", 2.45, FLOOR + 1.5, 180, 2.95, 0),
               enemy_burning(1.0, FLOOR + 1.65, 2), pin("GoldFloor", "Pin", 2.45, FLOOR + 2.95, 180, 2.95, 1),
               placed("Gold", "Coins", 0.9, FLOOR + 3.05)]
    return puzzle("Level_002", pieces, points, objects), [[0, 1]]


def bridge_level():
    """A slider bridges the pit (a stuck zone in it) on the way to the chest, behind a gate."""
    pieces, bridge, stuck = bridge_pit(0)
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Bridge", 0.0, FLOOR + 0.5, 0), ("Finish", 1.3, FLOOR + 0.5, 2)]
    objects = [entrance(-2.2), pin("Gate", "Pin", -1.3, FLOOR + 2.5, -90, 2.2, 1), bridge, stuck,
               placed("Chest", "Chest", 2.1, FLOOR)]
    return puzzle("Level_003", pieces, points, objects), [[0, 1]]


# The bridge of the pit levels: in its slot under the knight's floor, pushed out to the right.
BRIDGE_X = -2.0


def bridge_pit(mechanism_id, speed=0.35):
    """The ground of a level with a pit from x -0.6 to 0.6 that a slider bridges, coming out of a slot
    under the knight's floor, and the stuck zone at the pit's bottom. The pit is deep and its far wall
    sheer and slick: a knight let through first slides down to the bottom, under the way of the
    bridge, which comes out slowly (a bridge it would pass through lifts a knight up), far side last."""
    pit0, pit1 = -0.6, 0.6
    pieces = [box("FloorLeft", -2.75, FLOOR - 0.15, pit0, FLOOR, 9), box("UnderSlot", -2.75, -5, pit0, FLOOR - 0.36),
              box("PitBottom", pit0, -5, pit1, FLOOR - 1.75, 2), box("FloorRight", pit1, -5, 2.75, FLOOR),
              box("PitWall", pit1 - 0.04, FLOOR - 1.75, pit1, FLOOR)]
    pieces[-1]["components"][0]["friction"] = 0
    bridge = slider("Bridge", BRIDGE_X, FLOOR - 0.18, 180, mechanism_id)
    bridge["fields"][0]["speed"] = speed
    return pieces, bridge, placed("StuckZone", "StuckZone", 0.0, FLOOR - 1.35)


def chute_level():
    """Gold on a pin over the enemy's pit falls straight to him; a two-way pin pushed out first (slowly)
    catches it and rolls it onto the chute down to the knight. Let go first, the gold is past the catcher's way
    before the catcher can come out under it."""
    kerb0, kerb1 = 0.7, 0.9
    pieces = [box("Floor", -2.75, -5, kerb0, FLOOR), box("PitBottom", kerb1, -5, 2.75, FLOOR - 0.9, 2),
              box("Kerb", kerb0, -5, kerb1, FLOOR + 0.8), slope("Chute", 0.65, FLOOR + 1.55, -1.75, FLOOR + 0.45)]
    # The chute is slick: gold landing on it however it falls slides on down to the knight, where
    # on rough ground it would stop halfway at whatever moment it was let go.
    pieces[-1]["components"][0]["friction"] = 0.1
    points = [("Start", -2.2, FLOOR + 0.5, 1)]
    catcher = pin("Catcher", "PinTwoWay", CATCHER[0], CATCHER[1], CATCHER_ANGLE, 2.0, 0)
    catcher["fields"][0]["doorSpeed"] = 1
    objects = [entrance(-2.2), catcher, pin("GoldFloor", "Pin", 2.45, FLOOR + 3.5, 180, 1.3, 1),
               placed("Gold", "Coins", 1.75, FLOOR + 3.6), placed("Enemy", "Enemy", 2.0, FLOOR - 0.9)]
    return puzzle("Level_004", pieces, points, objects), [[0, 1]]


# The catcher's handle and turn: its bar runs down to the left from the handle, and pushed out it
# lies over the pit, falling to the left.
CATCHER = (0.45, FLOOR + 1.95)
CATCHER_ANGLE = 210


def teleport_level():
    """A pit just past the gate that a rock on a pin fills, then a teleport door up to the gold's floor;
    an enemy held over the knight. Let through first, the knight is down in the pit before the rock
    can come, and the rock shuts him in."""
    upper = FLOOR + 4.0
    pit0, pit1 = -0.9, 0.1
    mid = (pit0 + pit1) / 2
    room_pieces, room_objects = enemy_room(-2.5, -1.85, FLOOR + 2.3, 2)
    pieces = [box("FloorLeft", -2.75, -5, pit0, FLOOR), box("PitBottom", pit0, -5, pit1, FLOOR - 0.9, 2),
              box("FloorRight", pit1, -5, 2.75, FLOOR), box("Upper", -2.75, upper - 0.5, 2.75, upper, 6),
              box("RockWallLeft", mid - 0.6, FLOOR + 2.3, mid - 0.42, FLOOR + 3.3),
              box("RockWallRight", mid + 0.42, FLOOR + 2.3, mid + 0.6, FLOOR + 3.3),
              *room_pieces]
    points = [("Start", -2.3, FLOOR + 0.5, 1), ("Pit", mid, FLOOR + 0.5, 0), ("Door", 0.9, FLOOR + 0.5, 0),
              ("Upstairs", -1.3, upper + 0.5, 0), ("Finish", 2.0, upper + 0.5, 2)]
    doors = [{"name": "DoorDown", "template": "Templates/WallDoor", "position": [0.9, FLOOR, 0],
              "fields": [{"type": "EnvironmentDoor1", "teleportTarget": {"ref": 9102}}]},
             {"name": "DoorUp", "template": "Templates/WallDoor", "position": [-2.0, upper, 0], "id": 9102}]
    objects = [entrance(-2.3), *doors, pin("Gate", "Pin", -1.2, FLOOR + 2.5, -90, 2.2, 1), *room_objects,
               pin("RockFloor", "Pin", ROCK_PIN[0], ROCK_PIN[1], 180, 1.35, 0), placed("Rock", "Rock", mid, FLOOR + 2.77),
               placed("StuckZone", "StuckZone", mid, FLOOR - 0.6), placed("Gold", "Coins", 1.95, upper)]
    return puzzle("Level_005", pieces, points, objects), [[0, 1]]


# The rock's pin in the pit level: its handle right of the rock, pulled out to the right.
ROCK_PIN = (0.6, FLOOR + 2.2)


PUZZLES = [walk_level, fight_level, bridge_level, chute_level, teleport_level]


# ---------------------------------------------------------------- replay scripts
# The winning and losing move scripts of the puzzle levels, replayed headless by tests/e2e: frames
# from 330 on (the goal banner is gone by then), pointer positions in screen pixels of the held
# camera (96 pixels per unit, the origin at the screen's centre).
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e", "levels")


def screen(x, y):
    return round(270 + 96 * x), round(480 + 96 * y)


def swipe(frame, x, y, dx, dy, steps=4):
    """Press at (x, y), drag by (dx, dy) over `steps` moves two frames apart, release."""
    sx, sy = screen(x, y)
    lines = ["%d down %d %d" % (frame, sx, sy)]
    for i in range(1, steps + 1):
        ex, ey = screen(x + dx * i / steps, y + dy * i / steps)
        lines.append("%d move %d %d" % (frame + 2 * i, ex, ey))
    lines.append("%d up %d %d" % (frame + 2 * steps + 2, ex, ey))
    return lines


def along(angle, d):
    """A drag of d along the local -x of a mechanism turned by `angle` degrees (the way a pin opens)."""
    a = math.radians(angle)
    return -d * math.cos(a), -d * math.sin(a)


def write_scripts():
    gate = along(-90, 0.6)
    pull = along(0, 0.6)
    back = along(180, 0.6)
    scripts = {
        "Level_001_win": ["# pull the gate up"] + swipe(330, -1.2, FLOOR + 1.1, *gate),
        "Level_001_lose": ["# pull the pin under the enemy: it lands on the knight"]
                          + swipe(330, -2.05, FLOOR + 2.3, *pull),
        "Level_001_wrong_1": ["# the pin under the enemy, then the gate: the enemy has the knight first"]
                             + swipe(330, -2.05, FLOOR + 2.3, *pull) + swipe(390, -1.2, FLOOR + 1.1, *gate),
        "Level_002_win": ["# drop the enemy, which loses its fight; then the gold"]
                         + swipe(330, 1.5, FLOOR + 1.5, *back) + swipe(900, 1.5, FLOOR + 2.95, *back),
        "Level_002_lose": ["# the gold first: it falls on the enemy, which burns it"]
                          + swipe(330, 1.5, FLOOR + 2.95, *back),
        "Level_003_win": ["# slide the bridge over the pit, then pull the gate"]
                         + swipe(330, BRIDGE_X, FLOOR - 0.18, 0.6, 0) + swipe(530, -1.3, FLOOR + 1.1, *gate),
        "Level_003_lose": ["# the gate first: the knight falls into the pit"] + swipe(330, -1.3, FLOOR + 1.1, *gate),
        "Level_004_win": ["# push the catcher out over the pit, then let the gold fall on it"]
                         + swipe(330, *CATCHER, *along(CATCHER_ANGLE, 0.6))
                         + swipe(450, 1.5, FLOOR + 3.5, *back),
        "Level_004_lose": ["# the gold first: it falls to the enemy"] + swipe(330, 1.5, FLOOR + 3.5, *back),
        "Level_005_win": ["# drop the rock into the pit, then pull the gate"]
                         + swipe(330, ROCK_PIN[0] - 0.8, ROCK_PIN[1], *back) + swipe(420, -1.2, FLOOR + 1.1, *gate),
        "Level_005_lose": ["# the gate first: the knight falls into the pit"]
                          + swipe(330, -1.2, FLOOR + 1.1, *gate),
    }
    write_script_files(scripts)


def write_script_files(scripts):
    """Each script (a name and its lines) as tests/e2e/levels/<name>.txt."""
    os.makedirs(SCRIPTS, exist_ok=True)
    for name, lines in scripts.items():
        with open(os.path.join(SCRIPTS, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


def write_puzzles(makers):
    """Each maker's level scene and its level data with the maker's solutions."""
    for make in makers:
        scene, solutions = make()
        write("scenes/%s.json" % scene["name"], scene)
        write("resources/LevelData/%s.json" % scene["name"], level_data(solutions))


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
    write("resources/Templates/Coins.json", coin_group_template())
    write("resources/Templates/Chest.json", chest_template())
    write("resources/Templates/Rock.json", ROCK)
    for anim in ("idle", "open", "close"):
        write("resources/Animations/Chest/%s.json" % anim,
              {"type": "AnimationReference", "skeletonData": "Skeletons/Chest", "animationName": anim})

    write_puzzles(PUZZLES)
    write_scripts()


if __name__ == "__main__":
    main()
