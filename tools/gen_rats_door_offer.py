#!/usr/bin/env python3
"""Adds the rats dungeon offer to the level screens' canvas (content/resources/UI/GameCanvas.json):
after the reward of certain standard levels it opens the dungeon door's unlock, free the first
time, later for coins or a rewarded advertisement, and enters the next rats level.

Run from the repository root after the canvas is written: python3 tools/gen_rats_door_offer.py
(it replaces its own node, so running it again changes nothing).
"""
import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources", "UI", "GameCanvas.json")
ART = "art/ui/"
LIGHT, DARK = "#FFF8EA", "#4A3526"
BASE_ID = 97000  # this node's ids, apart from the canvas's own


def ref(i):
    return {"ref": i}


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": [0.5, 0.5]}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def node(name, components, children=(), active=True, id=None):
    n = {"name": name, "layer": "UI"}
    if id is not None:
        n["id"] = id
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = list(children)
    return n


def label(name, value, size, pos, box, color=LIGHT, term=None, fit=20, wrap=False, id=None):
    t = {"type": "Text", "text": value, "fontSize": size, "fontStyle": 0 if wrap else 1, "alignment": 4, "color": color,
         "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": fit, "resizeTextMaxSize": size,
         "horizontalOverflow": 0 if wrap else 1, "verticalOverflow": 1}
    if id is not None:
        t["id"] = id
    comps = [rect(pos, box), t]
    if not wrap:
        comps.append({"type": "Shadow", "effectColor": "#2A1B12B0", "effectDistance": [0, -4]})
    if term:
        comps.append({"type": "Localize", "term": term})
    return node(name, comps)


def call(target, method, component, arg=None):
    c = {"target": ref(target), "method": method, "component": component}
    if arg is not None:
        c["arg"] = arg
    return c


class Ids:
    n = BASE_ID

    def __call__(self):
        Ids.n += 1
        return Ids.n


ids = Ids()


def button(name, colour, pos, size, children, on_click, small=False, id=None):
    graphic = ids()
    base = "button_%s%s" % (colour, "_small" if small else "")
    return node(name, [rect(pos, size), {"type": "Image", "raycastTarget": True, "sprite": ART + base + ".svg", "id": graphic},
                       {"type": "Button", "transition": 2, "targetGraphic": ref(graphic),
                        "spriteState": {"pressedSprite": ART + base + "_pressed.svg",
                                        "disabledSprite": ART + ("button_grey_small" if small else "button_grey") + ".svg"},
                        "onClick": on_click}], children, id=id)


def with_icon(icon, term, value, box, id=None):
    w, h = box
    return [node("Icon", [rect((-w / 2 + 62, 4), (76, 76)), {"type": "Image", "raycastTarget": False, "sprite": ART + icon}]),
            label("Label", value, 44, (40, 6), (w - 130, h - 30), term=term, id=id)]


def modal(name, ident, body_children):
    """A panel over a dimmed backdrop: a framed body with its header, popping in and out."""
    content, body = ids(), ids()
    w, h = 860, 720
    header = node("Header", [rect((0, h / 2 - 20), (w - 40, (w - 40) * 95 / 410)),
                             {"type": "Image", "raycastTarget": False, "sprite": ART + "header_blue.svg"}],
                  [label("Title", "DUNGEON DOOR", 60, (0, 16), (w - 240, 100), term="RatDoor/title", fit=32)])
    door = node("Door", [rect((0, 160), (150, 200)), {"type": "Image", "raycastTarget": False,
                                                      "sprite": "art/props/dungeon_door_leaf.svg", "preserveAspect": True}])
    close = button("Close", "red", (0, -h / 2 - 70), (300, 100), [label("Label", "CLOSE", 40, (0, 6), (260, 80), term="NotReady/close")],
                   [call(ident, "Hide", "UI_Panel")], small=True)
    tree = node("Content", [stretch(), {"type": "CanvasGroup", "id": content}], [
        node("Backdrop", [stretch(), {"type": "Image", "raycastTarget": True, "color": "#120A06B8"}]),
        node("Body", [rect((0, 0), (w, h)), {"type": "Image", "raycastTarget": True, "sprite": ART + "panel_notice.svg"}],
             [door] + list(body_children) + [header, close], id=body)])
    pose = {"type": "AnimatorPose", "group": ref(content), "target": ref(body), "poses": [
        {"state": "Idle"}, {"state": "Shown"},
        {"state": "Show", "fromAlpha": 0, "toAlpha": 1, "fromScale": 0.82, "toScale": 1},
        {"state": "Hide", "fromAlpha": 1, "toAlpha": 0, "fromScale": 1, "toScale": 0.9}]}
    return node(name, [stretch(), {"type": "UI_Panel", "id": ident, "isBlockPanel": True},
                       {"type": "Animator", "controller": "UI/PanelAnimator"}, pose], [tree], active=False)


def offer():
    container, tutor, locked, price, row, ad = (ids() for _ in range(6))
    component = "RatsTutorsContainer"
    free = modal("RatDoorTutorPanel", tutor, [
        label("Message", "", 40, (0, -20), (720, 170), color=DARK, term="RatDoor/tutorText", fit=24, wrap=True),
        button("OpenFree", "green", (0, -210), (420, 120), [label("Label", "OPEN", 44, (0, 6), (380, 90), term="RatDoor/open")],
               [call(container, "TutorUnlockDungeonDoor", component)])])
    paid = modal("RatDoorLockedPanel", locked, [
        label("Message", "", 40, (0, -20), (720, 170), color=DARK, term="RatDoor/lockedText", fit=24, wrap=True),
        node("Buttons", [rect((0, -210), (860, 130))], [
            button("BuyCoins", "green", (-205, 0), (390, 120), with_icon("coin.svg", None, "250", (390, 120), id=price),
                   [call(container, "UnlockDungeonDoor", component, False)]),
            button("WatchAd", "blue", (205, 0), (390, 120), with_icon("icon_video.svg", "RatDoor/free", "FREE", (390, 120)),
                   [call(container, "UnlockDungeonDoor", component, True)], id=ad)], id=row)])
    return node("RatsTutors", [stretch(), {"type": component, "id": container, "sofiDungeonUnlockDoorPanel": ref(locked),
                                           "tutorSofiDungeonUnlockDoorPanel": ref(tutor), "price": ref(price),
                                           "rtToRebuild": ref(row), "adObjects": [ref(ad)]}], [free, paid])


def main():
    with open(PATH) as f:
        canvas = json.load(f)
    root = canvas["root"]
    root["children"] = [c for c in root["children"] if c.get("name") != "RatsTutors"] + [offer()]
    with open(PATH, "w") as f:
        json.dump(canvas, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
