#!/usr/bin/env python3
"""Writes the last two levels of the standard run on the rules of the first levels
(tools/gen_levels.py), with their level data and winning and losing scripts. Run from the
repository root after tools/gen_levels.py and tools/gen_ambience_templates.py.

  Level_022, the darkness level: the darkness comes for the knight with its defaults (the hand
    reaches him 26 s after the play begins). A stone on a pin over a pit before the chest, the gate
    before the pit. Right: the stone (it fills the pit), then the gate; wrong: the gate alone (the
    knight drops into the pit and waits there until the hand takes him).
  Level_023, the flask level: a pit on the way holding lava, with a stuck zone at its bottom; the
    flask controls offer lava and water. Right: a water flask into the pit (its rocks fill it),
    then the gate; wrong: a lava flask there, then the gate (the knight sinks into the pit).

Both levels stand against the camera-pinned backdrop (which greys with the darkness) with crows
on its ledges."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_levels import (FLOOR, along, box, entrance, pin, placed, puzzle, screen, swipe,  # noqa: E402
                        write_puzzles, write_script_files)
from gen_levels_lasers import kill_zone  # noqa: E402
from gen_levels_liquids import placeholder, solid, walled  # noqa: E402

GATE_DRAG = along(-90, 0.6)
SKULL_ID = 7201


def ambience(scene):
    """The backdrop and the crow field in place of the plain far wall."""
    scene["objects"] = [o for o in scene["objects"] if o.get("name") != "FarWall"]
    scene["objects"][2:2] = [{"name": "Backdrop", "template": "Templates/Backdrop"},
                             {"name": "CrowField", "template": "Templates/CrowField"}]
    return scene


def darkness_level():
    """The gate, then a pit the stone on its pin fills, then the chest; the skull by the chest.
    A low kerb on the pit's far edge hides the finish from a knight down in the empty pit, so that
    there he gives up his walk and waits."""
    pit0, pit1, depth = -0.2, 0.8, 1.2
    mid = (pit0 + pit1) / 2
    shelf = FLOOR + 1.75
    pieces = [box("FloorLeft", -2.75, -5, pit0, FLOOR), box("PitBottom", pit0, -5, pit1, FLOOR - depth, 2),
              box("FloorRight", pit1, -5, 2.75, FLOOR), box("Kerb", pit1, FLOOR, pit1 + 0.15, FLOOR + 0.12, 6),
              box("StoneWallLeft", mid - 0.6, shelf + 0.1, mid - 0.42, shelf + 1.5),
              box("StoneWallRight", mid + 0.42, shelf + 0.1, mid + 0.6, shelf + 1.5)]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Pit", mid, FLOOR + 0.5, 0), ("Finish", 1.6, FLOOR + 0.5, 2)]
    # The stone stands as tall as the pit is deep.
    stone = placed("Stone", "Rock", mid, round(shelf + 0.1 + depth / 2 + 0.02, 3))
    stone["fields"] = [{"type": "BoxCollider2D", "size": [0.8, depth + 0.02]},
                       {"type": "SpriteRenderer", "size": [0.9, depth + 0.06]}]
    skull = placed("Skull", "Skull", 1.9, FLOOR + 4.6)
    skull["id"] = SKULL_ID
    darkness = {"name": "Darkness", "template": "Templates/Darkness",
                "fields": [{"type": "DarknessController", "skull": {"ref": SKULL_ID}, "startPosition": [0, 13, 0]}]}
    objects = [entrance(-2.2), pin("Gate", "Pin", -1.3, FLOOR + 2.5, -90, 2.2, 1),
               pin("StoneFloor", "Pin", pit0 - 0.25, shelf, 0, 1.3, 0), stone,
               placed("Chest", "Chest", 2.1, FLOOR), skull, darkness]
    return with_tunnel(ambience(puzzle("Level_022", pieces, points, objects))), [[0, 1]]


TUNNEL_ID = 7300
OFF_SCREEN = [0, 4000]


def light_tunnel():
    """The result screen's light tunnel behind the level's panels: a beam for a win, a paler one and
    the ghost's bubble for a loss, waiting off screen until a result places them."""
    def beam(name, id_, color):
        return {"name": name, "layer": "UI", "components": [
            {"type": "RectTransform", "id": id_, "sizeDelta": [760, 1900], "anchoredPosition": OFF_SCREEN},
            {"type": "Image", "sprite": "art/ui/light_tunnel.svg", "color": color, "raycastTarget": False}]}
    return {"name": "LightTunnel", "layer": "UI", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 9},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "LightTunnelActivator", "id": TUNNEL_ID, "winTunnel": {"ref": TUNNEL_ID + 1},
         "looseTunnel": {"ref": TUNNEL_ID + 2}, "bigBubble": {"ref": TUNNEL_ID + 3},
         "tunnelOffsetWin": [0, 0], "tunnelOffset": [0, 0], "bubbleOffset": [0, 640],
         "tunnelOffsetGhost": [0, 160], "bubbleOffsetGhost": [0, 700]}], "children": [
        beam("WinTunnel", TUNNEL_ID + 1, "#FFFFFF"),
        beam("LooseTunnel", TUNNEL_ID + 2, "#C9D6E6"),
        {"name": "BigBubble", "layer": "UI", "components": [
            {"type": "RectTransform", "id": TUNNEL_ID + 3, "sizeDelta": [300, 300], "anchoredPosition": OFF_SCREEN},
            {"type": "Image", "sprite": "art/ui/ghost_bubble.svg", "raycastTarget": False}]}]}


def with_tunnel(scene):
    """The light tunnel, handed to the level canvas."""
    for o in scene["objects"]:
        if o.get("name") == "GameCanvas":
            o["fields"] = [{"type": "UI_GameCanvas", "lightTunnel": {"ref": TUNNEL_ID}}]
    scene["objects"].insert(len(scene["objects"]) - 1, light_tunnel())
    return scene


def slice_surface():
    """The full-screen surface the flask controls aim through; it takes the pointer only while a
    bottle is aimed, below the bottle buttons."""
    return {"name": "SliceCanvas", "layer": "UI", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 14},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}], "children": [
        {"name": "SliceRect", "layer": "UI", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": "#FFFFFF00", "raycastTarget": False},
            {"type": "SliceRect", "sliceLogic": 1}]}]}


PIT0, PIT1, PIT_DEPTH = -0.45, 1.05, 0.5


def flask_level():
    """The gate, then the lava pit with its stuck zone at the bottom, then the chest."""
    mid = (PIT0 + PIT1) / 2
    pieces = [solid(box("FloorLeft", -2.75, -5, PIT0, FLOOR)),
              solid(box("PitBottom", PIT0, -5, PIT1, FLOOR - PIT_DEPTH, 2)),
              solid(box("FloorRight", PIT1, -5, 2.75, FLOOR)),
              # A low kerb before the chest keeps an overflowing pit from the coins.
              solid(box("Kerb", PIT1 + 0.1, FLOOR, PIT1 + 0.25, FLOOR + 0.12, 6))]
    points = [("Start", -2.2, FLOOR + 0.5, 1), ("Pit", mid, FLOOR + 0.5, 0), ("Finish", 1.8, FLOOR + 0.5, 2)]
    # A knight who steps into the lava before rocks fill the pit dies in it at once.
    burn = kill_zone("LavaDeath", PIT1 - PIT0 - 0.1, 0.25, (mid, FLOOR - PIT_DEPTH + 0.12))
    objects = [entrance(-2.2), pin("Gate", "Pin", -1.3, FLOOR + 2.5, -90, 2.2, 0), burn,
               placeholder("Lava", "Lava", mid, FLOOR - 0.3, 0), placed("Chest", "Chest", 2.3, FLOOR),
               {"name": "Liquid Rig", "template": "Templates/Liquid Rig"},
               slice_surface(), {"name": "FlaskPanel", "template": "UI/FlaskPanel"}]
    return with_tunnel(ambience(walled(puzzle("Level_023", pieces, points, objects)))), [[0]]


# The bottle buttons of the flask controls, in screen pixels: a row under the HUD's top bar (the
# panel's reference is 1080 x 1920, twice the headless screen).
BOTTLE = {"Lava": (135, 765), "Water": (225, 765)}


def throw(frame, kind, x, y):
    """Press and release the bottle button, then drag the aim to (x, y) in the world and let go."""
    bx, by = BOTTLE[kind]
    sx, sy = screen(x, y)
    return ["%d down %d %d" % (frame, bx, by), "%d up %d %d" % (frame + 2, bx, by),
            "%d down %d %d" % (frame + 10, sx, sy + 40), "%d move %d %d" % (frame + 12, sx, sy + 20),
            "%d move %d %d" % (frame + 14, sx, sy), "%d up %d %d" % (frame + 16, sx, sy)]


def write_scripts():
    pit_mid = (PIT0 + PIT1) / 2
    scripts = {
        "Level_022_win": ["# drop the stone into the pit, then pull the gate"]
                         + swipe(330, 0.55, FLOOR + 1.75, *along(0, 0.6)) + swipe(420, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_022_lose": ["# the gate alone: the knight drops into the pit and the darkness takes him"]
                          + swipe(330, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_023_win": ["# a water flask into the lava pit: its rocks fill the pit; then the gate"]
                         + throw(330, "Water", pit_mid, FLOOR - 0.1) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_023_lose": ["# a lava flask into the near end of the pit, then the gate: the knight sinks into the pit"]
                          + throw(330, "Lava", PIT0 + 0.35, FLOOR - 0.1) + swipe(700, -1.3, FLOOR + 1.1, *GATE_DRAG),
        # The wrong choices of the flask level: none of them wins.
        "Level_023_wrong_1": ["# a lava flask into the middle of the pit, then the gate"]
                             + throw(330, "Lava", pit_mid, FLOOR - 0.1) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
        "Level_023_wrong_2": ["# a water flask on the knight behind the gate, then the gate"]
                             + throw(330, "Water", -2.2, FLOOR + 0.8) + swipe(900, -1.3, FLOOR + 1.1, *GATE_DRAG),
    }
    write_script_files(scripts)


def main():
    write_puzzles([darkness_level, flask_level])
    write_scripts()


if __name__ == "__main__":
    main()
