#!/usr/bin/env python3
"""Writes the templates of the lasers and the moving hazards: laser, prism, mirror, portal pair, beam
segment, laser flame, mirror glow, swinging axe, path saw, point platform, side-swap platform, wheels
of two and four platforms, kill trigger, simple saw and spikes. Run from the repository root."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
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
    {"name": "Carrier", "id": 2, "components": [sprite(3, "laser_beam.svg", 0.14, 1, 6)]}]}}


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
            {"name": "Beam", "id": 21, "components": [sprite(22, "laser_beam.svg", 0.14, 1, 6)]}]},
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


def wheel(name, platforms, radius):
    """A wheel turned by a touch: its hub, spokes "Palki01".. that turn with it, and platforms held
    level at the spokes' ends."""
    kids, refs = [], []
    for i in range(platforms):
        ang = 360.0 / platforms * i
        kids.append({"name": "Palki0%d" % (i + 1), "rotation": ang - 90, "children": [
            {"name": "Spoke", "position": [0, radius / 2, 0],
             "components": [sprite(None, "wheel_spoke.svg", 0.16, radius, 3)]}]})
    for i in range(platforms):
        ang = math.radians(360.0 / platforms * i)
        x, y = round(radius * math.cos(ang), 4), round(radius * math.sin(ang), 4)
        kids.append(platform_node("Platform %d" % (i + 1), 100 + i, 1.4, x, y, body=False))
        refs.append({"ref": 100 + i})
    return {"root": {"name": name, "components": [
        {"type": "CircleCollider2D", "radius": 0.35},
        sprite(None, "wheel_hub.svg", 0.8, 0.8, 5),
        {"type": "EnvirontmentRotareOnZPlatform", "id": 5, "speed": 6, "m_PlatformBehavior": 1, "delayOnPointPath": 0.2,
         "rotationDeegres": 90, "clearPlatformTransform": refs, "overlapSize": [1.2, 1.0],
         "overlapMask": (1 << 12) | (1 << 23), "checkObstacleTime": 0.1, "obstaclesMask": (1 << 18) | (1 << 25)}],
        "children": kids + [touch_area({"type": "CircleCollider2D", "radius": 0.6, "isTrigger": True}, 5)]}}


SPIKES = {"root": {"name": "Spikes", "components": [
    {"type": "DeathSpikeWithButton", "Spikes": {"ref": 2}, "EndPosition": 0.7, "Effect": {"ref": 3}}], "children": [
    {"name": "Spike Row", "id": 2, "components": [sprite(None, "spikes.svg", 1.6, 0.6, 4)], "children": [
        kill_zone("Points", 1.5, 0.4, (0, 0.05))]},
    {"name": "Dust", "components": [{"type": "ParticleSystem", "id": 3, "looping": False, "playOnAwake": False,
                                     "duration": 0.3, "burstCount": 10, "emissionRate": 0, "startLifetime": 0.5,
                                     "startSpeed": 0.8, "startSize": 0.1, "endSizeScale": 1.5,
                                     "gravityModifier": 0.05, "shapeRadius": 0.3, "sprite": "art/props/rock_dust.svg",
                                     "startColor": [1, 1, 1, 0.8], "endColor": [1, 1, 1, 0], "sortingOrder": 5}]}]}}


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


if __name__ == "__main__":
    main()
