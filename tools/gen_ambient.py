#!/usr/bin/env python3
"""Writes the ambient creatures' templates and the AmbientYard fixture scene.

Run from the repository root:  python3 tools/gen_ambient.py
It rewrites content/resources/Templates/Cow.json and Crow.json, and content/scenes/AmbientYard.json:
a cow that drops onto the floor, one hanging on a rope with a button "Release", a crow on its
perch, and a bar with its fader and a button "Fill" (to half). The scene's creatures are built by the
same functions as the templates. The output is deterministic.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
RES = os.path.join(ROOT, "content", "resources")


def write_json(path, data):
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=1) + "\n")


def anims(creature, names):
    return {field: "Animations/%s/%s" % (creature, anim) for field, anim in names.items()}


def visual(creature, skel, animator, start, order):
    """The child that carries a creature's skeleton, looping `start`, and its animator."""
    return {"name": "Visual", "components": [
        {"type": "SkeletonAnimation", "id": skel, "skeletonData": "Skeletons/" + creature, "animationName": start,
         "loop": True, "sortingOrder": order},
        {"type": "SkeletonAnimator", "id": animator, "skeletonAnimation": {"ref": skel}},
    ]}


def cow(name, base_id, position=(0, 0), in_rope=False, rope_id=None):
    """A cow: a dynamic body with its origin at the feet, its skeleton on a child. Its Cow component
    has the id base_id + 4, its body base_id + 2."""
    skel, animator, body, box = base_id, base_id + 1, base_id + 2, base_id + 3
    cow_fields = {"type": "Cow", "id": base_id + 4, "m_skeletonAnimator": {"ref": animator}, "m_rigidbody": {"ref": body},
                  "singleUseIdles": ["Animations/Cow/idleGraze", "Animations/Cow/idleMoo"], "isInRope": in_rope}
    cow_fields.update(anims("Cow", {"idle_air": "idle_air", "idleGrounded": "idleGrounded", "fall": "fall",
                                    "grounded": "grounded"}))
    if rope_id is not None:
        cow_fields["rope"] = {"ref": rope_id}
    return {
        "name": name, "position": [position[0], position[1], 0],
        "components": [
            {"type": "Rigidbody2D", "id": body, "fixedRotation": True, "sleepingAllowed": False},
            {"type": "BoxCollider2D", "id": box, "size": [1.2, 1.18], "offset": [0, 0.59], "friction": 0.8},
            cow_fields,
        ],
        "children": [visual("Cow", skel, animator, "idle_air", 6)],
    }


def crow(name, base_id, position=(0, 0), perch=None):
    """A crow: no body, its origin at the feet; `perch` is (point, object id) of its first perch."""
    skel, animator = base_id, base_id + 1
    fields = {"type": "CrownAI", "m_skeletonAnimator": {"ref": animator}}
    fields.update(anims("Crow", {"idle": "idle", "Up": "Up", "Fly": "Fly", "down": "down", "caar": "caar"}))
    if perch:
        fields["lastGoodPoint"] = {"point": [perch[0][0], perch[0][1], 0], "gameObject": {"ref": perch[1]}}
        fields["hasGoodPoint"] = True
    return {
        "name": name, "position": [position[0], position[1], 0],
        "children": [visual("Crow", skel, animator, "idle", 7)],
        "components": [fields],
    }


def rect(name, pos, size, color, order, children=None, components=None, **extra):
    n = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [dict({"type": "SpriteRenderer", "size": list(size), "color": color, "sortingOrder": order},
                             **extra)] + (components or [])}
    if children:
        n["children"] = children
    return n


def ground(name, pos, size):
    """Solid ground: darker stone with a shadowed lower half and a lit top edge."""
    w, h = size
    return {"name": name, "layer": "Floor", "position": [pos[0], pos[1], 0],
            "components": [{"type": "BoxCollider2D", "size": [w, h], "friction": 1.0},
                           {"type": "SpriteRenderer", "size": [w, h], "color": "#6B5A4A", "sortingOrder": 3}],
            "children": [rect("Shade", (0, -h / 4), (w, h / 2), "#54463A", 4),
                         rect("Edge", (0, h / 2 - 0.04), (w, 0.08), "#8C7A62", 5)]}


def button(name, x, label, color, edge, target, method, arg=None, image_id=None):
    call = {"target": {"ref": target}, "method": method}
    if arg is not None:
        call["arg"] = arg
    return {
        "name": name, "layer": "UI",
        "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [x, 120],
             "sizeDelta": [360, 130], "pivot": [0.5, 0.5]},
            {"type": "Image", "id": image_id, "color": color},
            {"type": "Button", "targetGraphic": {"ref": image_id}, "onClick": [call]},
        ],
        "children": [
            {"name": "Edge", "layer": "UI", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "anchoredPosition": [0, 14],
                 "sizeDelta": [0, 28], "pivot": [0.5, 0.5]},
                {"type": "Image", "color": edge, "raycastTarget": False}]},
            {"name": "Label", "layer": "UI", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": label, "fontSize": 56, "alignment": 4, "color": "#F3E3C3",
                 "raycastTarget": False}]},
        ],
    }


FLOOR_TOP = -3.5
PERCH = (-1.8, 1.6)
ROPE_ANCHOR = (1.6, 3.1)
HANG_FEET = (1.6, 0.6)
BAR = (-0.3, 4.0)
BAR_W = 2.4


def scene():
    rope_len = ROPE_ANCHOR[1] - (HANG_FEET[1] + 1.2)
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5.5, "backgroundColor": "#3D4A5C"}]},
        {"name": "Title", "position": [0, 4.75, 0],
         "components": [{"type": "TextMesh", "text": "Ambient yard", "fontSize": 0.42, "color": "#F3E3C3",
                         "sortingOrder": 20}]},
        ground("Floor", (0, FLOOR_TOP - 1.0), (6.4, 2.0)),
        # The crow's perch: a wooden ledge on a bracket.
        rect("Perch", (PERCH[0], PERCH[1] - 0.1), (1.3, 0.2), "#9A6B3F", 4, children=[
            rect("Shade", (0, -0.05), (1.3, 0.1), "#774F2C", 5),
            rect("Bracket", (0.35, -0.45), (0.12, 0.7), "#774F2C", 3)]),
        # The rope's beam and the rope: a static anchor holding the cow by a hinge, its line drawn.
        rect("Beam", (1.7, ROPE_ANCHOR[1] + 0.12), (2.6, 0.24), "#9A6B3F", 4, children=[
            rect("Shade", (0, -0.06), (2.6, 0.12), "#774F2C", 5)]),
        {"name": "Rope", "id": 500, "position": [ROPE_ANCHOR[0], ROPE_ANCHOR[1], 0],
         "components": [{"type": "Rigidbody2D", "bodyType": 2},
                        {"type": "HingeJoint2D", "connectedBody": {"ref": 212}}],
         "children": [rect("Line", (0, -rope_len / 2), (0.06, rope_len), "#D9A441", 5)]},
        cow("CowDrop", 100, (-1.1, -1.0)),
        cow("CowRope", 210, HANG_FEET, in_rope=True, rope_id=500),
        crow("Crow", 300, PERCH, perch=(PERCH, 400)),
        # The bar: a dark back, the fill (its scale and shift set by the bar), and a frame that the
        # fader shows while the bar changes.
        {"name": "Bar", "position": [BAR[0], BAR[1], 0],
         "components": [{"type": "BarFiller", "fillerMask": {"ref": 601}, "changePercentSpeed": 1.0, "curPercent": 0,
                         "appearController": {"ref": 602}, "maxScale": 1, "maxOffset": -BAR_W / 2, "id": 600},
                        {"type": "SpritesAppearController", "id": 602, "sprites": [{"ref": 603}, {"ref": 604}],
                         "maxAlpha": 1, "appearSpeed": 4, "disappearSpeed": 2, "disappearDelay": 0.5}],
         "children": [
             rect("Back", (0, 0), (BAR_W, 0.26), "#2A1B12", 10),
             {"name": "Fill", "id": 601, "components": [
                 {"type": "SpriteRenderer", "size": [BAR_W, 0.2], "color": "#5FB548", "sortingOrder": 11}]},
             {"name": "Frame", "components": [
                 {"type": "SpriteRenderer", "id": 603, "size": [BAR_W + 0.16, 0.4], "color": [0.85, 0.64, 0.25, 0],
                  "sortingOrder": 9}]},
             {"name": "Glow", "components": [
                 {"type": "SpriteRenderer", "id": 604, "size": [BAR_W + 0.3, 0.52], "color": [1.0, 0.81, 0.25, 0],
                  "sortingOrder": 8}]},
         ]},
        {"name": "Canvas", "layer": "UI",
         "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": 0, "sortingOrder": 10},
                        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920],
                         "matchWidthOrHeight": 0},
                        {"type": "GraphicRaycaster"}],
         "children": [
             button("ReleaseButton", -230, "Release", "#4A8FD6", "#386CA1", 214, "ReleaseCowFromRope", image_id=900),
             button("FillButton", 230, "Fill", "#5FB548", "#478736", 600, "NewPercentSet", 0.5, image_id=901),
         ]},
    ]
    # The perch object is referred to by id (the crow's first perch belongs to it).
    objects[3]["id"] = 400
    return {"name": "AmbientYard", "objects": objects}


def main():
    def root(node):
        node = dict(node)
        node.pop("position", None)
        return {"root": node}
    write_json(os.path.join(RES, "Templates", "Cow.json"), root(cow("Cow", 1)))
    write_json(os.path.join(RES, "Templates", "Crow.json"), root(crow("Crow", 1)))
    write_json(os.path.join(ROOT, "content", "scenes", "AmbientYard.json"), scene())


if __name__ == "__main__":
    main()
