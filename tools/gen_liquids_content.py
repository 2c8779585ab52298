#!/usr/bin/env python3
"""Writes the liquids' hazard and rendering content: the gas clouds (green, frozen, empty), the
burning-oil cloud, a fire that hurts, a torch (a fire source), a fire collider, a dragon-fire rig,
the graphics quality presets (best first; index 2 is the default), and the liquid rig's sounds,
render set-up, backdrop plane and per-step snapshots; and the liquids' sound clips under content/audio.
Run from the repository root. The output is deterministic."""
import json
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_levels import ROOT, write  # noqa: E402

RATE = 22050


def puff(name, sprite, color, seed, count=3, rate=9, burst=6, life=2.2, speed=0.12, size=0.35, radius=0.45,
         maxp=40, children=(), extra=()):
    return {"name": name, "components": [
        {"type": "ParticleSystem", "id": 1, "looping": True, "playOnAwake": True, "duration": 1, "burstCount": burst,
         "emissionRate": rate, "startLifetime": life, "startSpeed": speed, "startSize": size, "endSizeScale": 1.7,
         "gravityModifier": -0.01, "shapeRadius": radius, "maxParticles": maxp, "sprite": sprite,
         "startColor": color, "endColor": color[:3] + [0], "sortingOrder": 5, "seed": seed,
         "collision": True, "collidesWith": 0xFFFFFFFF, "sendCollisionMessages": True,
         "subEmitters": [{"system": {"ref": 3}, "type": 2, "properties": 0, "emitProbability": 1}]},
        *extra], "children": list(children)}


def explosion_child(ref, color):
    return {"name": "Explosion", "active": True, "components": [
        {"type": "ParticleSystem", "id": ref, "looping": False, "playOnAwake": True, "duration": 0.3, "burstCount": 14,
         "emissionRate": 0, "startLifetime": 0.6, "startSpeed": 1.6, "startSize": 0.3, "endSizeScale": 2.2,
         "shapeRadius": 0.1, "maxParticles": 20, "sprite": "art/props/fire.svg", "startColor": color,
         "endColor": [1, 0.3, 0.05, 0], "sortingOrder": 7, "seed": 5}]}


def trail_child(ref, sprite, color):
    return {"name": "Wisps", "components": [
        {"type": "ParticleSystem", "id": ref, "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 0,
         "startLifetime": 0.8, "startSpeed": 0.05, "startSize": 0.2, "endSizeScale": 0.4, "maxParticles": 40,
         "sprite": sprite, "startColor": color, "endColor": color[:3] + [0], "sortingOrder": 5, "seed": 7}]}


def cloud(name, kind, color, seed, extra_fields=None):
    fields = {"type": kind, "subSubParticleSystem": {"ref": 2}, "CountBoom": 3, "TimeBetweenBoom": 0.1,
              "ShakePower": 1, "ShakingTimer": 1}
    fields.update(extra_fields or {})
    root = puff(name, "art/props/gas_puff.svg", color, seed,
                children=[explosion_child(2, [1, 0.85, 0.4, 1]), trail_child(3, "art/props/gas_puff.svg", color)],
                extra=[fields])
    root["layer"] = 19
    return {"root": root}


def fire_effect(name, seed, damager=True, loop=True):
    comps = [{"type": "ParticleSystem", "looping": loop, "playOnAwake": True, "duration": 1, "burstCount": 4,
              "emissionRate": 14, "startLifetime": 0.6, "startSpeed": 0.5, "startSize": 0.22, "endSizeScale": 0.3,
              "gravityModifier": -0.06, "shapeRadius": 0.12, "maxParticles": 40, "sprite": "art/props/fire.svg",
              "startColor": [1, 0.85, 0.35, 1], "endColor": [1, 0.25, 0.05, 0], "sortingOrder": 6, "seed": seed,
              "collision": damager, "collidesWith": 0xFFFFFFFF, "sendCollisionMessages": damager}]
    if damager:
        comps.append({"type": "FireDamager"})
    return {"name": name, "components": comps}


def presets():
    # Best first. The curves take the rendered screen height in pixels.
    table = [
        # name, foam, thick1, thick2, cutoff (low h, high h), radius (low h, high h), size, spheres
        ("0 Best", 2, 3, 3, (0.30, 0.34), (1.0, 1.1), 1.0, False),
        ("1 High", 2, 2, 3, (0.32, 0.35), (1.0, 1.05), 1.0, False),
        ("2 Normal", 1, 2, 2, (0.34, 0.36), (1.0, 1.0), 1.0, False),
        ("3 Low", 1, 2, 1, (0.36, 0.38), (0.95, 1.0), 0.8, False),
        ("4 Lowest", 0, 1, 1, (0.38, 0.40), (0.9, 0.95), 0.6, True),
    ]
    for name, foam, t1, t2, cut, rad, mult, spheres in table:
        write("resources/QualitySettingsSO/AndroidQual/%s.json" % name, {
            "type": "QualitySettings", "foamS": foam, "thickness1S": t1, "thickness2S": t2,
            "thicknessCutoff": {"keys": [[480, cut[0]], [2400, cut[1]]]},
            "radiusScale": {"keys": [[480, rad[0]], [2400, rad[1]]]},
            "ZhizhaParticles": True, "ScreenSizeMult": mult, "colorMaterial": "", "SimpleSpheresRenderer": spheres})


HINTS = ("HintCoins", "HintHero", "HintEmitters", "HintRocksAndVapors", "HintRope")


def liquid_rig():
    path = os.path.join(ROOT, "resources/Templates/Liquid Rig.json")
    with open(path) as f:
        rig = json.load(f)
    root = rig["root"]
    kids = [c for c in root.get("children", []) if c["name"] not in ("Liquid Sounds", "Render Set-up", "Background", "PlaneBack")]
    kids += [
        {"name": "Liquid Sounds", "components": [
            {"type": "AudioSource", "id": 21, "clip": "audio/vapor_hiss", "loop": True, "volume": 0},
            {"type": "AudioSource", "id": 22, "loop": True, "volume": 0},
            {"type": "AudioSource", "id": 25, "volume": 0.6},
            {"type": "RandomPlaySound", "id": 23, "playSound": {"ref": 24}, "MinIndex": 0, "MaxIndex": 0},
            {"type": "PlaySound", "id": 24, "AS": {"ref": 25}, "Sounds": [{"AC": "audio/oil_fire", "Volume": 0.6, "Pich": 1}]},
            {"type": "LiquidAudioManager", "lavaAudioClips": ["audio/lava_loop"], "waterAudioClips": ["audio/water_loop"],
             "acidAudioClips": ["audio/acid_loop"], "oilAudioClips": ["audio/oil_loop"], "gasAudioClips": [],
             "RockLoop": "audio/rock_rumble", "RockEnding": "audio/rock_rumble_end", "RockAS": {"ref": 22},
             "oilFireRandomPlay": {"ref": 23}, "VaporAS": {"ref": 21}, "startVolume": 0.2}]},
        {"name": "Render Set-up", "components": [{"type": "OptimizationController"}]},
        # The back wall the liquids are drawn against, behind everything else of the level.
        {"name": "Background", "position": [0, 0, 0.1], "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/backgrounds/far_wall.svg", "size": [6, 10.5],
             "sortingOrder": -30}]},
        {"name": "PlaneBack", "id": 30, "active": False, "components": [
            {"type": "MeshRenderer", "shape": 1, "size": [1, 1], "color": [1, 1, 1, 0], "sortingOrder": -20}]},
    ]
    root["children"] = kids
    # Every liquid level keeps per-step records of its coins, knight, liquids, rocks and vapour, and
    # of one rope: a level with a rope names it in the rig's "HintRope" fields.
    comps = [c for c in root["components"] if c["type"] not in HINTS]
    root["components"] = comps + [{"type": t} for t in HINTS]
    for c in root["components"]:
        if c["type"] == "FluidInteraction":
            c["PlaneBack"] = {"ref": 30}
    write("resources/Templates/Liquid Rig.json", rig)


def emitter_spheres():
    """Each emitter template's plain-spheres switch, in its particle renderer's colour."""
    folder = os.path.join(ROOT, "resources/Templates")
    for name in sorted(os.listdir(folder)):
        if not name.startswith("Emitter "):
            continue
        with open(os.path.join(folder, name)) as f:
            data = json.load(f)
        comps = data["root"]["components"]
        renderer = next((c for c in comps if c["type"] == "FluidParticleRenderer"), None)
        if renderer is None:
            continue
        comps[:] = [c for c in comps if c["type"] != "SpheresColor"]
        comps.append({"type": "SpheresColor", "color": renderer.get("color", [1, 1, 1, 1])})
        write("resources/Templates/" + name, data)


def wav(name, samples):
    path = os.path.join(ROOT, "audio", name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def noise_loop(seconds, cutoff, vol, seed, wobble=0.0, wobble_hz=1.0):
    rnd = random.Random(seed)
    out, y, total = [], 0.0, int(seconds * RATE)
    a = math.exp(-2 * math.pi * cutoff / RATE)
    for i in range(total):
        y = a * y + (1 - a) * (rnd.random() * 2 - 1)
        m = 1 + wobble * math.sin(2 * math.pi * wobble_hz * i / RATE)
        out.append(y * vol * m)
    # Seamless loop: cross-fade the last tenth into the start.
    fade = total // 10
    for i in range(fade):
        t = i / fade
        out[i] = out[i] * t + out[total - fade + i] * (1 - t)
    return out[:total - fade]


def sounds():
    wav("lava_loop", noise_loop(2.0, 180, 2.2, 11, 0.3, 0.7))
    wav("water_loop", noise_loop(2.0, 900, 1.2, 12, 0.2, 2.3))
    wav("acid_loop", [s + 0.05 * math.sin(2 * math.pi * 620 * i / RATE) * (1 + math.sin(i / 900.0))
                      for i, s in enumerate(noise_loop(2.0, 1400, 0.9, 13, 0.3, 5.0))])
    wav("oil_loop", noise_loop(2.0, 120, 2.0, 14, 0.1, 0.4))
    wav("rock_rumble", noise_loop(1.5, 70, 3.5, 15, 0.5, 3.0))
    end = noise_loop(1.2, 70, 3.5, 16)
    wav("rock_rumble_end", [s * (1 - i / len(end)) ** 2 for i, s in enumerate(end)])
    hiss = noise_loop(1.0, 5000, 0.6, 17)
    wav("vapor_hiss", [s * min(1, i / 800) * (1 - i / len(hiss)) for i, s in enumerate(hiss)])
    fire = noise_loop(1.6, 400, 1.6, 18, 0.6, 7.0)
    wav("oil_fire", [s * min(1, i / 300) * (1 - i / len(fire)) ** 0.5 for i, s in enumerate(fire)])


def main():
    write("resources/Templates/Acid Gas Cloud.json", cloud("Acid Gas Cloud", "GreenGaz", [0.75, 1, 0.45, 0.85], 19))
    write("resources/Templates/Frozen Gas Cloud.json", cloud("Frozen Gas Cloud", "FrozenGaz", [0.7, 0.9, 1, 0.85], 23))
    write("resources/Templates/Empty Gas Cloud.json", cloud("Empty Gas Cloud", "EmptyGaz", [1, 0.8, 0.6, 0.8], 29))
    oil = puff("Burning Oil Cloud", "art/props/fire.svg", [1, 0.6, 0.2, 0.9], 31, rate=14, burst=10, life=1.2,
               speed=0.4, size=0.3, radius=0.5,
               children=[dict(fire_effect("Flames", 37, damager=False, loop=False), name="Flames"),
                         trail_child(3, "art/props/ember.svg", [1, 0.5, 0.1, 1])],
               extra=[{"type": "ExplodeOil", "CountBoom": 3, "TimeBetweenBoom": 0.1, "delayBeforeDeath": 0.2,
                       "deathTime": 0.5}])
    write("resources/Templates/Burning Oil Cloud.json", {"root": oil})
    write("resources/Templates/Fire.json", {"root": fire_effect("Fire", 41)})
    write("resources/Templates/Torch.json", {"root": {"name": "Torch", "tag": "Fire", "components": [
        {"type": "SpriteRenderer", "shape": 1, "size": [0.08, 0.5], "color": "#6B4A2E", "sortingOrder": 4}],
        "children": [
            {"name": "Flame", "position": [0, 0.3, 0], "components": [
                {"type": "CircleCollider2D", "radius": 0.14, "fluidCollider": True},
                {"type": "SpriteRenderer", "shape": 2, "sprite": "art/props/fire.svg", "size": [0.2, 0.3],
                 "sortingOrder": 5}]}]}})
    write("resources/Templates/Fire Collider.json", {"root": {"name": "Fire Collider", "components": [
        {"type": "BoxCollider2D", "id": 1, "size": [1.2, 0.3]},
        {"type": "FireCollider", "collider": {"ref": 1}, "particle": "Templates/Fire"}]}})

    def way(name, pts):
        return {"name": name, "components": [{"type": "WayDragonFire", "wayFire": [{"ref": r} for r, _, _ in pts]}],
                "children": [{"name": "Point %d" % r, "position": [x, y, 0], "components": [
                    {"type": "SpriteRenderer", "shape": 2, "sprite": "art/props/ember.svg", "size": [0.2, 0.2]},
                    {"type": "PointDragonFire", "id": r, "weight": w}]} for (r, (x, y), w) in
                    [(r, xy, i) for i, (r, xy) in enumerate((p[0], (p[1], p[2])) for p in pts)]]}
    write("resources/Templates/Dragon Fire.json", {"root": {"name": "Dragon Fire", "components": [
        {"type": "DragonFireController", "fire": "Templates/Fire", "timeToBurn": 10, "timeBetweenBoom": 0.15}],
        "children": [way("Upper Way", [(101, 0, 0), (102, 1, 0.2), (103, 2, 0.2), (104, 3, 0)]),
                     way("Lower Way", [(111, 0, -0.6), (112, 1, -0.8), (113, 2, -0.8)])]}})
    presets()
    liquid_rig()
    emitter_spheres()
    sounds()


if __name__ == "__main__":
    main()
