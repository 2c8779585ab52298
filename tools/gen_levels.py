#!/usr/bin/env python3
"""Writes the level actors' templates (Knight, Enemy, Coin, StuckZone, CameraRig) and the first two
levels: Level_001, the walk level (a ramp and a step on the way to a gold pile), and Level_002, the
fight level (a skeleton guards the gold). Run from the repository root."""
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
    {"name": "Drowning", "layer": "Player", "position": [0, 0.85, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": True, "fluidCollider": True},
        {"type": "WaterKillKnight"}]},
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
