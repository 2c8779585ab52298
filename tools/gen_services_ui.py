#!/usr/bin/env python3
"""Writes the services' screens: the update panel, the offline notice (a panel each, placed under a
canvas: content/resources/UI/UpdatePanel.json, NoInternetNotice.json) and the castle's services block
(CastleServices.json, a canvas holding both)."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "resources", "UI")
_next = [100]


def nid():
    _next[0] += 1
    return _next[0]


def rect(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": [0.5, 0.5]}


def node(name, comps, children=None, active=True, oid=None):
    n = {"name": name, "layer": "UI", "components": comps}
    if oid is not None:
        n["id"] = oid
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite=None, color="#FFFFFF", ray=False, cid=None):
    c = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        c["sprite"] = sprite
    if cid is not None:
        c["id"] = cid
    return c


def text(t, size, color, bold=False, term=None, rich=True, cid=None):
    c = [{"type": "Text", "text": t, "fontSize": size, "fontStyle": 1 if bold else 0, "alignment": 4,
          "color": color, "raycastTarget": False, "supportRichText": rich}]
    if cid is not None:
        c[0]["id"] = cid
    if term:
        c.append({"type": "Localize", "term": term})
    return c


def button(name, sprite, pos, size, label, term, target, method, component, oid=None):
    img = nid()
    return node(name, [rect(pos=pos, size=size), image(sprite, ray=True, cid=img),
                       {"type": "Button", "targetGraphic": {"ref": img},
                        "onClick": [{"target": {"ref": target}, "method": method, "component": component}]}],
                [node("Label", [rect((0, 0), (1, 1), (0, 8), (0, 0))] + text(label, 52, "#F3E3C3", True, term))], oid=oid)


def panel_body(title, title_term, header_sprite, children):
    """A dimmed backdrop and a framed card with a header band."""
    return [
        node("Dim", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image(color="#1B1410B3", ray=True), {"type": "UI_TapSink"}]),
        node("Card", [rect(size=(900, 1000)), image("art/ui/panel_notice.svg")], [
            node("Header", [rect((0.5, 1), (0.5, 1), (0, -110), (760, 150)), image(header_sprite)], [
                node("Title", [rect((0, 0), (1, 1), (0, 6), (-40, 0))] + text(title, 64, "#F3E3C3", True, title_term))]),
        ] + children),
    ]


def write(name, root):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def canvas(name, order, comps, children):
    return node(name, [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": 0, "sortingOrder": order},
                       {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                       {"type": "GraphicRaycaster"}] + comps, children)


def update_panel():
    _next[0] = 100
    ctrl, panel, close, cur, act = 1, 2, 3, 4, 5
    card_children = [
        node("Text", [rect(pos=(0, 170), size=(760, 200))] + text("A new version of Lornfield is ready.", 46, "#6B4423", False, "Services/updateText")),
        node("CurrentVersion", [rect(pos=(0, 20), size=(760, 70))] + text("Your version: {ver}", 42, "#6B4423", False, "Services/updateCurrent", rich=False)
             + [{"type": "LocalizationParams", "id": cur, "parameters": [{"name": "ver", "value": ""}]}]),
        node("ActualVersion", [rect(pos=(0, -60), size=(760, 70))] + text("New version: {ver}", 42, "#6B4423", True, "Services/updateNew", rich=False)
             + [{"type": "LocalizationParams", "id": act, "parameters": [{"name": "ver", "value": ""}]}]),
        button("UpdateButton", "art/ui/button_green.svg", (0, -230), (520, 170), "Update", "Services/updateButton", ctrl, "GoToUpdate",
               "UpdateGameVersionController"),
        button("LaterButton", "art/ui/button_grey_small.svg", (0, -400), (380, 130), "Later", "Services/later", ctrl, "Skip",
               "UpdateGameVersionController", oid=close),
    ]
    panel_node = node("UpdatePanel", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "UI_Panel", "id": panel}],
                      panel_body("Update available", "Services/updateTitle", "art/ui/header_green.svg", card_children), active=False)
    root = node("UpdatePanel", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "UpdateGameVersionController", "id": ctrl, "uiPanel": {"ref": panel},
                                       "currentVersion": {"ref": cur}, "actualVersion": {"ref": act}, "closeObject": {"ref": close}}],
                [panel_node])
    write("UpdatePanel", root)


def no_internet(name, with_container, with_inform):
    _next[0] = 100
    panel, holder = 2, 1
    children = [
        node("Text", [rect(pos=(0, 60), size=(760, 260))] + text("Check your connection and try again.", 48, "#6B4423", False, "Services/noInternetText")),
        button("OkButton", "art/ui/button_blue.svg", (0, -250), (460, 170), "OK", "Services/ok",
               holder if with_inform else panel, "ClosePanel" if with_inform else "Hide",
               "NoInternetInformPanel" if with_inform else "UI_Panel"),
    ]
    comps = [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "UI_Panel", "id": panel}]
    if with_inform:
        comps.append({"type": "NoInternetInformPanel", "id": holder, "panel": {"ref": panel}})
    panel_node = node("NoInternetPanel", comps, panel_body("No internet", "Services/noInternetTitle", "art/ui/header_red.svg", children),
                      active=False)
    extra = [{"type": "NoInternetPanelContainer", "NoInternetPanel": {"ref": panel}}] if with_container else []
    return node(name, [rect((0, 0), (1, 1), (0, 0), (0, 0))] + extra, [panel_node])


def main():
    update_panel()
    write("NoInternetNotice", no_internet("NoInternetNotice", with_container=True, with_inform=True))
    castle = canvas("CastleServices", 60, [], [{"name": "UpdatePanel", "template": "UI/UpdatePanel"},
                                                {"name": "NoInternet", "template": "UI/NoInternetNotice"}])
    write("CastleServices", castle)


if __name__ == "__main__":
    main()
