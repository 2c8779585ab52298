#!/usr/bin/env python3
"""Writes the templates of the lasers and the moving hazards (laser, prism, mirror, portal pair, beam
segment, laser flame, mirror glow, swinging axe, path saw, point platform, side-swap platform, wheels
of two and four platforms, kill trigger, simple saw, spikes) and the levels built on them, on the
rules of the first levels (tools/gen_levels.py, whose helpers this uses). Run from the repository
root."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_levels as gl  # noqa: E402
import gen_levels_ropes as gr  # noqa: E402
from gen_levels import write  # noqa: E402

ART = "art/mechanics/"


def sprite(id_, art, w, h, order=4, **extra):
    c = {"type": "SpriteRenderer", "shape": 2, "sprite": ART + art, "size": [w, h], "sortingOrder": order}
    if id_ is not None:
        c["id"] = id_
    c.update(extra)
    return c


def sound_child(name, clip, rid, volume=0.5, loop=False):
    """A child carrying one sound set; its random player has the id `rid`."""
    return {"name": name, "components": [
        {"type": "AudioSource", "id": rid + 100, "volume": volume, "loop": loop},
        {"type": "PlaySound", "id": rid + 200, "AS": {"ref": rid + 100},
         "Sounds": [{"AC": clip, "Volume": volume, "Loop": loop}]},
        {"type": "RandomPlaySound", "id": rid, "playSound": {"ref": rid + 200}, "MinIndex": 0, "MaxIndex": 0}]}


def sparks(rate, size, life, speed, order=7, color=(1, 0.6, 0.5, 1)):
    return {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": rate,
            "startLifetime": life, "startSpeed": speed, "startSize": size, "endSizeScale": 0.3,
            "gravityModifier": 0, "shapeRadius": 0.04, "sprite": ART + "laser_spark.svg",
            "startColor": list(color), "endColor": [1, 0.3, 0.2, 0], "sortingOrder": order}


FLAME_PS = sparks(40, 0.22, 0.25, 0.8)
LASER_FLAME = {"root": {"name": "Laser Flame", "components": [FLAME_PS]}}
MIRROR_GLOW = {"root": {"name": "Mirror Glow", "components": [sparks(25, 0.3, 0.2, 0.2, 6, (1, 0.85, 0.8, 0.9))]}}

# A reflected segment: the object stands at the segment's start, its carrier halfway along it.
LASER_BEAM = {"root": {"name": "Laser Beam", "components": [
    {"type": "AfterPortalLaser", "laserObject": {"ref": 2}, "laserSprite": {"ref": 3}}], "children": [
    {"name": "Carrier", "id": 2, "components": [sprite(3, "laser_beam.svg", 0.2, 1, 4)]}]}}


def laser_template(name, kind, on_art, off_art, static):
    """A laser on "Floor": its body, the pulsing line with the beam under it, the flame at the beam's
    end, the rotate icon and four sound sets."""
    return {"root": {"name": name, "layer": "Floor", "components": [
        {"type": "BoxCollider2D", "size": [0.5, 0.5]},
        sprite(10, on_art, 0.6, 0.6, 5),
        {"type": "Laser", "Type": kind, "StaticLaser": static, "LaserLine": {"ref": 20}, "laserObject": {"ref": 21},
         "laserSprite": {"ref": 22}, "Flame": {"ref": 30}, "MirrorGlow": "Templates/Mirror Glow",
         "RotateIcon": {"ref": 40}, "rotateSound": {"ref": 51}, "buzzSound": {"ref": 52},
         "activationSound": {"ref": 53}, "reflectoinSound": {"ref": 54}, "LaserRay": "Templates/Laser Beam",
         "Disabled": {"ref": 11}, "Enabled": {"ref": 10}}], "children": [
        {"name": "Body Off", "components": [sprite(11, off_art, 0.6, 0.6, 5)]},
        {"name": "Line", "components": [sprite(20, "laser_spark.svg", 0.3, 0.3, 6)], "children": [
            {"name": "Beam", "id": 21, "components": [sprite(22, "laser_beam.svg", 0.2, 1, 4)]}]},
        {"name": "Flame", "components": [dict(FLAME_PS, id=30)]},
        {"name": "Rotate Icon", "position": [0.38, -0.22, 0], "components": [sprite(40, "rotate_icon.svg", 0.3, 0.3, 7)]},
        sound_child("Rotate Sound", "audio/pin_pull", 51),
        sound_child("Buzz Sound", "audio/fire_crackle", 52, 0.25, True),
        sound_child("Activation Sound", "audio/swoosh", 53),
        sound_child("Reflection Sound", "audio/ui_click", 54, 0.3)]}}


def mirror_node(name, id_, art, other=None, rot=0, x=0):
    comp = {"type": "LaserMirror", "id": id_ + 1}
    if other is not None:
        comp["OtherSide"] = {"ref": other}
    return {"name": name, "id": id_, "layer": "Floor", "position": [x, 0, 0], "rotation": rot, "components": [
        {"type": "BoxCollider2D", "size": [1.2, 0.2]}, comp, sprite(None, art, 1.25, 0.24, 4)]}


MIRROR = {"root": mirror_node("Mirror", 1, "mirror.svg")}
PORTAL_PAIR = {"root": {"name": "Portal Pair", "children": [
    mirror_node("Portal A", 10, "portal.svg", other=20, x=-1.5),
    mirror_node("Portal B", 20, "portal.svg", other=10, x=1.5)]}}


def kill_zone(name, w, h, pos=(0, 0)):
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True}, {"type": "EnvironmentOnTrigerKill"}]}


KILL_TRIGGER = {"root": kill_zone("Kill Trigger", 1, 1)}

SWINGING_AXE = {"root": {"name": "Swinging Axe", "components": [
    {"type": "EnvironmentAxeSwaying", "speed": 2.5, "axeAngleSwying": 120, "delayOnEdge": 0.3}], "children": [
    {"name": "Axe", "position": [0, -1.3, 0], "components": [sprite(None, "axe.svg", 0.8, 2.6, 5)]},
    kill_zone("Blade", 0.8, 0.5, (0, -2.35))]}}


def saw_body(name, id_, comp):
    return {"name": name, "id": id_, "components": [
        comp, {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": True}, sprite(None, "saw.svg", 0.9, 0.9, 5)],
        "children": [kill_zone("Teeth", 0.7, 0.7)]}


def point(name, id_, x, y):
    return {"name": name, "id": id_, "position": [x, y, 0]}


PATH_SAW = {"root": {"name": "Path Saw", "children": [
    saw_body("Saw", 1, {"type": "EnvironmentSaw", "speed": 2, "sawSpeed": 4, "delayOnPointPath": 0.2,
                        "pointPathDeath": [{"ref": 11}, {"ref": 12}], "pointPathSave": [{"ref": 13}, {"ref": 14}]}),
    point("Death 1", 11, 0, 0), point("Death 2", 12, 0, 2), point("Save 1", 13, 1.5, 0), point("Save 2", 14, 1.5, 2)]}}

SIMPLE_SAW = {"root": {"name": "Simple Saw", "components": [
    {"type": "EnvironmentSawSimple", "motionSpeed": 2, "goToB": True,
     "sawPoints": [{"pathPoint": [0, 0, 0], "pathRotation": -90, "pathDistance": 3}]},
    {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": True}, sprite(None, "saw.svg", 0.9, 0.9, 5)]}}


def touch_area(collider, target):
    """A child the player touches: its press calls Action on the component `target`."""
    return {"name": "Touch", "layer": "Buttons", "components": [
        collider, {"type": "InputListner", "onClick": [{"target": {"ref": target}, "method": "Action"}]}]}


def platform_node(name, id_, w=1.6, x=0, y=0, body=True):
    comps = [{"type": "BoxCollider2D", "size": [w, 0.3], "friction": 1.0}, sprite(None, "platform.svg", w, 0.32, 4)]
    if body:
        comps.insert(0, {"type": "Rigidbody2D", "bodyType": 1})
    return {"name": name, "id": id_, "layer": "Floor", "position": [x, y, 0], "components": comps}


POINT_PLATFORM = {"root": {"name": "Point Platform", "children": [
    dict(platform_node("Platform", 1), components=platform_node("Platform", 1)["components"] + [
        {"type": "EnvirontmentMoveOnPointPlatform", "id": 5, "speed": 1.5, "m_StartMovePlatform": 1,
         "m_ActionOnEnd": 3, "pointPath": [{"ref": 11}, {"ref": 12}]}],
        children=[touch_area({"type": "BoxCollider2D", "size": [1.6, 0.5], "isTrigger": True}, 5)]),
    point("Point 1", 11, 0, 0), point("Point 2", 12, 3, 0)]}}

SIDE_SWAP = {"root": dict(platform_node("Side Swap Platform", 1, 4, body=False), components=[
    {"type": "BoxCollider2D", "size": [4, 0.3], "friction": 1.0}, sprite(None, "platform.svg", 4, 0.32, 4),
    {"type": "EnvirontmentRotareOnYPlatform", "speed": 3}])}


def hint_tip(id_, x=0, y=0):
    """The hint mark of a moving mechanism: a glow over the part the player touches, shown by a hint."""
    return {"name": "Tip", "id": id_, "active": False, "position": [x, y, 0],
            "components": [sprite(None, "glow_tip.svg", 0.6, 0.6, 20)]}


def wheel(name, platforms, radius, width=1.4):
    """A wheel turned by a touch: its hub, spokes "Palki01".. that turn with it, and platforms of
    `width` held level at the spokes' ends (the first on the right, the others anticlockwise)."""
    kids, refs = [], []
    for i in range(platforms):
        ang = 360.0 / platforms * i
        kids.append({"name": "Palki0%d" % (i + 1), "rotation": ang - 90, "children": [
            {"name": "Spoke", "position": [0, radius / 2, 0],
             "components": [sprite(None, "wheel_spoke.svg", 0.16, radius, 3)]}]})
    for i in range(platforms):
        ang = math.radians(360.0 / platforms * i)
        x, y = round(radius * math.cos(ang), 4), round(radius * math.sin(ang), 4)
        kids.append(platform_node("Platform %d" % (i + 1), 100 + i, width, x, y, body=False))
        refs.append({"ref": 100 + i})
    return {"root": {"name": name, "components": [
        {"type": "CircleCollider2D", "radius": 0.35},
        sprite(None, "wheel_hub.svg", 0.8, 0.8, 5),
        {"type": "EnvirontmentRotareOnZPlatform", "id": 5, "speed": 6, "m_PlatformBehavior": 1, "delayOnPointPath": 0.2,
         "rotationDeegres": 90, "clearPlatformTransform": refs, "overlapSize": [1.2, 1.0],
         "overlapMask": (1 << 12) | (1 << 23), "checkObstacleTime": 0.1, "obstaclesMask": (1 << 18) | (1 << 25),
         "tip": {"ref": 6}}],
        "children": kids + [touch_area({"type": "CircleCollider2D", "radius": 0.6, "isTrigger": True}, 5), hint_tip(6)]}}


SPIKES = {"root": {"name": "Spikes", "components": [
    {"type": "DeathSpikeWithButton", "Spikes": {"ref": 2}, "EndPosition": 0.7, "Effect": {"ref": 3}}], "children": [
    {"name": "Spike Row", "id": 2, "components": [sprite(None, "spikes.svg", 1.6, 0.6, 4)], "children": [
        kill_zone("Points", 1.5, 0.4, (0, 0.05))]},
    {"name": "Dust", "components": [{"type": "ParticleSystem", "id": 3, "looping": False, "playOnAwake": False,
                                     "duration": 0.3, "burstCount": 10, "emissionRate": 0, "startLifetime": 0.5,
                                     "startSpeed": 0.8, "startSize": 0.1, "endSizeScale": 1.5,
                                     "gravityModifier": 0.05, "shapeRadius": 0.3, "sprite": "art/props/rock_dust.svg",
                                     "startColor": [1, 1, 1, 0.8], "endColor": [1, 1, 1, 0], "sortingOrder": 5}]}]}}


# ---------------------------------------------------------------- levels


def ref(i):
    return {"ref": i}


def saw_rig(name, id_, x, death, save):
    """A path saw (its teeth a kill trigger) at x running its death path of two heights, with a save
    path of two more; ids id_ (object) and id_ + 10.. (points)."""
    saw = saw_body(name, id_, {"type": "EnvironmentSaw", "speed": 2.5, "sawSpeed": 4, "delayOnPointPath": 0.1,
                               "pointPathDeath": [ref(id_ + 11), ref(id_ + 12)],
                               "pointPathSave": [ref(id_ + 13), ref(id_ + 14)]})
    saw["position"] = [x, death[0], 0]
    return [saw, point(name + " Death 1", id_ + 11, x, death[0]), point(name + " Death 2", id_ + 12, x, death[1]),
            point(name + " Save 1", id_ + 13, x, save[0]), point(name + " Save 2", id_ + 14, x, save[1])]


def saw_level():
    """A path saw runs up and down across the way; a lever on a shelf switches it to its save path,
    up out of the way under the ceiling; a gate before it."""
    floor = gl.FLOOR
    pieces = [gl.box("Floor", -2.75, -5, 2.75, floor), gl.box("Shelf", -1.1, 0.3, -0.1, 0.5, 6),
              gl.box("Ceiling", -2.75, 2.4, 2.75, 2.8, 2)]
    points = [("Start", -2.2, floor + 0.5, 1), ("Middle", 0.9, floor + 0.5, 0), ("Finish", 1.9, floor + 0.5, 2)]
    lever = gl.placed("Lever", "Lever", -0.6, 0.5)
    lever["fields"] = [{"type": "EnvironmentLever", "iD": 0, "onInputDoneEvent": False,
                        "OnLeverDown": [{"target": ref(7001), "method": "SwitchSawPath"}]}]
    # The save path ends under the ceiling, clear of the lever's handle.
    saw = saw_rig("Saw", 7001, 0.3, (floor + 0.4, floor + 1.1), (floor + 2.4, floor + 4.8))
    # The saw reports its own start: the level's first use.
    saw[0]["components"][0]["iD"] = 2
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", -1.3, -1.2, -90, 2.2, 1), lever, *saw,
               gl.placed("Chest", "Chest", 2.15, floor)]
    return gl.puzzle("Level_013", pieces, points, objects), [[2, 0, 1]]


def spikes(name, id_, x, y):
    """Spikes across the way whose points stand on the floor at (x, y) and sink behind it when pressed;
    ids id_ (the component), id_ + 1 (the row) and id_ + 2 (the dust)."""
    node = {"name": name, "position": [x, y + 0.3, 0], "components": [
        {"type": "DeathSpikeWithButton", "id": id_, "Spikes": ref(id_ + 1), "EndPosition": 0.75,
         "Effect": ref(id_ + 2)}],
        "children": [
            {"name": "Spike Row", "id": id_ + 1, "components": [sprite(None, "spikes.svg", 1.2, 0.6, 2)],
             "children": [kill_zone("Points", 1.1, 0.4, (0, 0.05))]},
            {"name": "Dust", "components": [dict(SPIKES["root"]["children"][1]["components"][0], id=id_ + 2)]}]}
    return node


def inline_ids(node, offset):
    """An object tree with its ids and references moved up by `offset`."""
    if isinstance(node, dict):
        return {k: (w + offset if k in ("id", "ref") and isinstance(w, int) else inline_ids(w, offset))
                for k, w in node.items()}
    if isinstance(node, list):
        return [inline_ids(w, offset) for w in node]
    return node


def inline_template(path, name, x, y, offset):
    """A template's object tree written into the level, its ids moved up by `offset` so that level
    references can name its components."""
    with open(os.path.join(gl.ROOT, "resources", path + ".json"), encoding="utf-8") as f:
        node = inline_ids(json.load(f)["root"], offset)
    node.update(name=name, position=[x, y, 0])
    return node


def plate_pressed_by(name, id_, x, y, layers, target, method):
    """A plate whose sensor above it presses it when a body of `layers` falls in; its press calls
    `method` on `target`. The plate's component has the id id_."""
    plate = inline_template("Templates/Plate", name, x, y, id_)
    comp = next(c for c in plate["components"] if c["type"] == "PressablePlate")
    comp["id"] = id_
    comp["activateEvent"] = [{"target": ref(target), "method": method}]
    plate.pop("id", None)
    sensor = {"name": name + " Sensor", "position": [x, y + 0.35, 0], "components": [
        {"type": "BoxCollider2D", "size": [1.0, 0.4], "isTrigger": True},
        {"type": "OnTriggerEvent", "interactLayers": layers, "onEnter": [{"target": ref(id_), "method": "OnPress"}]}]}
    return [plate, sensor]


def spikes_level():
    """Spikes across the way, lowered by a plate on a shelf that a stone on a pin falls on; a gate
    before them."""
    floor = gl.FLOOR
    pieces = [gl.box("Floor", -2.75, -5, 2.75, floor), gl.box("Shelf", 0.9, -0.45, 2.75, -0.25, 6),
              gl.box("StoneGuard", 0.95, 0.95, 1.1, 1.9, 6)]
    points = [("Start", -2.2, floor + 0.5, 1), ("Middle", 0.9, floor + 0.5, 0), ("Finish", 1.9, floor + 0.5, 2)]
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", -1.3, -1.2, -90, 2.2, 1),
               spikes("Spikes", 7101, 0.3, floor),
               *plate_pressed_by("Plate", 7111, 1.9, -0.25, 1 << 18, 7101, "ButtonPressed"),
               gl.pin("StonePin", "Pin", 2.4, 0.9, 180, 1.25, 0), gl.placed("Stone", "Rock", 1.8, 1.4),
               gl.placed("Chest", "Chest", 2.15, floor)]
    return gl.puzzle("Level_012", pieces, points, objects), [[0, 1]]


def laser_level():
    """A strong enemy guards the way in a trench under a stone on a rope; on the right wall a laser
    aimed at the ceiling, and the chest on a pin in front of it. One press turns the laser a step
    to the left: its beam crosses the room and cuts the rope, unless the chest still stands in its
    way, which it melts. So the chest's pin first, then the laser, then the gate."""
    floor = gl.FLOOR
    enemy_x, beam_y, chest_x, chest_pin_y = 0.4, 1.6, 1.4, 1.05
    # The enemy patrols, so he stands in a trench under his stone; the stone fills it for the knight.
    pieces = [gl.box("FloorLeft", -2.75, -5, enemy_x - 0.5, floor),
              gl.box("Trench", enemy_x - 0.5, -5, enemy_x + 0.5, floor - 0.9, 2),
              gl.box("FloorRight", enemy_x + 0.5, -5, 2.75, floor),
              gl.box("Ceiling", -2.75, 2.4, 2.75, 2.8, 2),
              gl.box("Bracket", 1.95, beam_y - 0.4, 2.75, beam_y - 0.3, 6)]
    points = [("Start", -2.2, floor + 0.5, 1), ("Middle", enemy_x, floor + 0.5, 0),
              ("Finish", chest_x - 0.5, floor + 0.5, 2)]
    # Far enough from the edge that its rotate icon stays on screen.
    laser = gl.placed("Laser", "Laser", 2.17, beam_y, 45)
    laser["fields"] = [{"type": "Laser", "iD": 1, "CurrentAgle": 1, "LeftRotateOnclick": True}]
    stone = gr.placed_id("StoneOverEnemy", "Hanging Stone", enemy_x, -0.6, 6001)
    # No coins spill from this chest: they would roll into the enemy and knock him from under the stone.
    chest = gl.placed("Chest", "Chest", chest_x, chest_pin_y + 0.1)
    chest["fields"] = [{"type": "Chest", "spawnCoinsCount": 0}]
    # On the layer of things a beam ends on, so a laser turned while the chest stands before it
    # melts the chest.
    chest["layer"] = "Pickable"
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", -1.3, -1.2, -90, 2.2, 2), laser,
               gl.pin("ChestPin", "Pin", 2.4, chest_pin_y, 180, 1.2, 0), chest,
               stone, *gr.rope("EnemyRope", 6100, (enemy_x, 2.4), 6001, (enemy_x, -0.6), 2, (0, 0.45), -1),
               gl.placed("Enemy", "EnemyStrong", enemy_x, floor - 0.85), gr.GLOWS]
    return gl.puzzle("Level_011", pieces, points, objects), [[0, 1, 2]]


def axe_level():
    """A pit crossed by a point platform the player sets going with a touch; just past the gate a
    fast axe swings low over the way, hung from a beam under the ceiling; a lever on a shelf stops
    it at the end of its swing, where the blade hangs high. Released first, the knight walks straight
    into the swing: the axe crosses the way several times before a lever pulled after the gate can
    stop it."""
    floor = gl.FLOOR
    pivot_x, pivot_y = -0.45, floor + 3.3
    pieces = [gl.box("Floor", -2.75, -5, -0.8, floor), gl.box("FarFloor", 1.9, -5, 2.75, floor),
              gl.box("PitFloor", -0.8, -5, 1.9, -4.6), gl.box("Shelf", -2.75, 0.8, -1.5, 1.0, 6),
              gl.box("Ceiling", -2.75, 2.4, 2.75, 2.8, 2),
              gl.box("AxeMount", pivot_x - 0.1, pivot_y - 0.05, pivot_x + 0.1, 2.4, 2)]
    points = [("Start", -2.2, floor + 0.5, 1), ("Platform", -0.2, floor + 0.5, 0, 0.3),
              ("Far rim", 1.3, floor + 0.5, 3), ("Finish", 2.15, floor + 0.5, 2)]
    lever = gl.placed("Lever", "Lever", -2.0, 1.0)
    lever["fields"] = [{"type": "EnvironmentLever", "iD": 0, "onInputDoneEvent": False,
                        "OnLeverDown": [{"target": ref(7201), "method": "StopAction"}]}]
    # At either end of its swing the blade hangs high over the way, so the lever's moment never
    # decides a level played in the right order.
    axe = gr.placed_id("Axe", "Swinging Axe", pivot_x, pivot_y, 7201,
                       [{"type": "EnvironmentAxeSwaying", "axeAngleSwying": 160, "speed": 9, "delayOnEdge": 0}])
    platform = platform_node("Platform", 7211, 1.2, -0.2, floor - 0.15)
    platform["components"].append(
        {"type": "EnvirontmentMoveOnPointPlatform", "id": 7212, "iD": 2, "speed": 1.5, "m_StartMovePlatform": 1,
         "m_ActionOnEnd": 3, "pointPath": [ref(7221), ref(7222)], "tip": ref(7213)})
    platform["children"] = [touch_area({"type": "BoxCollider2D", "size": [1.2, 0.6], "isTrigger": True}, 7212),
                            hint_tip(7213)]
    objects = [gl.entrance(-2.2), gl.pin("Gate", "Pin", -1.55, -1.2, -90, 2.2, 1), lever, axe, platform,
               point("Platform Start", 7221, -0.2, floor - 0.15), point("Platform End", 7222, 1.3, floor - 0.15),
               gl.placed("Chest", "Chest", 2.4, floor)]
    return gl.puzzle("Level_014", pieces, points, objects), [[0, 1, 2]]


def path_graph(points):
    """Path points (name, x, y, type, [names linked]) in the order given, ids from 9001."""
    ids = {name: 9001 + i for i, (name, *_rest) in enumerate(points)}
    return [{"name": name, "position": [x, y, 0], "components": [
        {"type": "KnightPathPoint", "id": ids[name], "pointType": kind, "linkedPoints": [ref(ids[n]) for n in links]}]}
        for name, x, y, kind, links in points]


def wheel_level():
    """A wheel of four platforms turned a quarter clockwise by each touch on its hub: it takes the
    knight from the floor to its left stop and then to its top, beside the chest's shelf. By the
    left stop a gate keeps him from stepping off to the spike floor below."""
    floor = gl.FLOOR
    hub_x, hub_y = 0.35, floor - 0.15 + 1.9
    pieces = [gl.box("Floor", -2.75, -5, -0.2, floor), gl.box("FarFloor", 0.9, -5, 2.75, floor),
              gl.box("Notch", -0.2, -5, 0.9, -3.6), gl.box("Shelf", 0.9, 0.7, 2.75, 0.9, 6)]
    rig = inline_ids(wheel("Wheel", 4, 1.9, 1.0)["root"], 7300)
    rig.update(position=[hub_x, hub_y, 0])
    turn = next(c for c in rig["components"] if c["type"] == "EnvirontmentRotareOnZPlatform")
    # A slow wheel: a second touch while a turn runs is ignored, and a turn ends well after the
    # knight has stepped on, so only a touch after the knight has arrived at a stop turns it on.
    turn.update(iD=0, speed=WHEEL_SPEED)
    spike_floor = {"name": "Spike Floor", "position": [-2.35, floor + 0.3, 0], "components": [
        sprite(None, "spikes.svg", 0.8, 0.6, 2)], "children": [kill_zone("Points", 0.8, 0.4, (0, 0.05))]}
    objects = [gl.entrance(2.2), gl.pin("Gate", "Pin", -2.3, 0.3, -90, 1.6, 1), rig, spike_floor,
               gl.placed("Chest", "Chest", 2.2, 0.9)]
    scene = gl.puzzle("Level_015", pieces, [], objects)
    path = next(o for o in scene["objects"] if o["name"] == "Path")
    path["children"] = path_graph([
        ("Start", 2.2, floor + 0.5, 1, ["Wheel"]),
        ("Wheel", -0.05, floor + 0.5, 0, ["Left stop"]),
        # Just under the height the knight stands at, so the left platform's corner hides it from the
        # floor; the stops are reached by the wheel, never on foot. It stands where the wheel sets him
        # down (he rides the platform's left part), so he is there however the turn went.
        ("Left stop", hub_x - 2.2, hub_y + 0.3, 3, ["Spike floor", "Top stop"]),
        ("Spike floor", -2.4, hub_y + 0.65, 0, []),
        ("Top stop", hub_x, hub_y + 2.55, 3, ["Finish"]),
        ("Finish", 1.6, hub_y + 2.55, 2, [])])
    return scene, [[0, 0]]


WHEEL_SPEED = 2.5


PUZZLES = [laser_level, spikes_level, saw_level, axe_level, wheel_level]


def chapter_of(level):
    """The chapter the level's data already names (levels 11 to 20 are the second chapter's)."""
    path = os.path.join(gl.ROOT, "resources", "LevelData", level + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f).get("_chapterName", 0)
    except (OSError, ValueError):
        return 0


def tap(frame, x, y):
    sx, sy = gl.screen(x, y)
    return ["%d down %d %d" % (frame, sx, sy), "%d up %d %d" % (frame + 2, sx, sy)]


GATE_SWIPE = (-1.3, gl.FLOOR + 1.1, *gl.along(-90, 0.6))
AXE_GATE_SWIPE = (-1.55, gl.FLOOR + 1.1, *gl.along(-90, 0.6))
SCRIPTS = {
    "Level_011_win": ["# the chest's pin drops it out of the laser's way; one press turns the laser onto the rope;",
                      "# the stone falls on the enemy; then the gate"]
                     + gl.swipe(330, 2.2, 1.05, *gl.along(180, 0.6)) + tap(500, 2.2, 1.6)
                     + gl.swipe(800, *GATE_SWIPE),
    "Level_011_lose": ["# the gate first: the knight meets the strong enemy"] + gl.swipe(330, *GATE_SWIPE),
    "Level_014_win": ["# the lever stops the axe; the gate; then the platform carries the knight over the pit"]
                     + tap(330, -2.0, 1.4) + gl.swipe(600, *AXE_GATE_SWIPE) + tap(900, -0.2, gl.FLOOR - 0.25),
    "Level_014_lose": ["# the gate first: the knight walks under the swinging axe"] + gl.swipe(330, *AXE_GATE_SWIPE),
    "Level_015_win": ["# the wheel twice: to its left stop, then up to the chest's shelf"]
                     + tap(330, 0.35, gl.FLOOR + 1.75) + tap(800, 0.35, gl.FLOOR + 1.75),
    "Level_015_lose": ["# the gate, then the wheel: at the left stop the knight steps off to the spikes"]
                      + gl.swipe(330, -2.3, -0.3, *gl.along(-90, 0.6)) + tap(600, 0.35, gl.FLOOR + 1.75),
    # The wrong choice of the wheel level: the gate opened however the wheel is then turned.
    "Level_015_wrong_1": ["# the gate, then the wheel twice: at the left stop the knight steps off to the spikes"]
                         + gl.swipe(330, -2.3, -0.3, *gl.along(-90, 0.6)) + tap(600, 0.35, gl.FLOOR + 1.75)
                         + tap(870, 0.35, gl.FLOOR + 1.75),
}


def write_scripts():
    for name, lines in SCRIPTS.items():
        with open(os.path.join(gl.SCRIPTS, name + ".txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


def main():
    t = "resources/Templates/"
    write(t + "Laser Flame.json", LASER_FLAME)
    write(t + "Mirror Glow.json", MIRROR_GLOW)
    write(t + "Laser Beam.json", LASER_BEAM)
    write(t + "Laser.json", laser_template("Laser", 0, "laser_body.svg", "laser_body_off.svg", False))
    write(t + "Prism.json", laser_template("Prism", 1, "prism_on.svg", "prism_off.svg", True))
    write(t + "Mirror.json", MIRROR)
    write(t + "Portal Pair.json", PORTAL_PAIR)
    write(t + "Kill Trigger.json", KILL_TRIGGER)
    write(t + "Swinging Axe.json", SWINGING_AXE)
    write(t + "Path Saw.json", PATH_SAW)
    write(t + "Simple Saw.json", SIMPLE_SAW)
    write(t + "Point Platform.json", POINT_PLATFORM)
    write(t + "Side Swap Platform.json", SIDE_SWAP)
    write(t + "Wheel 2.json", wheel("Wheel 2", 2, 1.8))
    write(t + "Wheel 4.json", wheel("Wheel 4", 4, 1.8))
    write(t + "Spikes.json", SPIKES)
    if not hasattr(gl, "puzzle"):
        print("tools/gen_levels.py has no puzzle levels yet; the laser and hazard levels are not written")
        return
    for make in PUZZLES:
        scene, solutions = make()
        write("scenes/%s.json" % scene["name"], scene)
        data = gl.level_data(solutions)
        data["_chapterName"] = chapter_of(scene["name"])
        write("resources/LevelData/%s.json" % scene["name"], data)
    write_scripts()


if __name__ == "__main__":
    main()
