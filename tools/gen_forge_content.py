#!/usr/bin/env python3
"""Writes the crystal armour forge and the strange chest: their pictures (content/art/castle/forge),
the chest's skeleton and animation references, the parts' animators, the templates
"UI/CrystalArmorPanel", "UI/StrangeChestPanel" and "UI/StrangeChestFrame", and their terms in the
eleven languages (content/lang/<code>/forge.json). tools/castle_hub_content.py places them in the
castle.

Run from the repository root: python3 tools/gen_forge_content.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = "art/castle/forge"
OUTLINE = "#2a1b12"

# The armour parts in forging order: name, picture, place on the card and size (reference pixels).
PARTS = [
    ("Helmet", "helmet", (0, 270), (170, 170)),
    ("Breastplate", "breastplate", (0, 70), (220, 220)),
    ("Gauntlets", "gauntlet", (-210, 90), (140, 140)),
    ("Shield", "shield", (210, 90), (160, 180)),
    ("Greaves", "greaves", (0, -110), (190, 150)),
]


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        if isinstance(data, str):
            f.write(data)
        else:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")


def ref(i):
    return {"ref": i}


# ---------------------------------------------------------------- pictures
def svg(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h) +
            ("<defs>%s</defs>\n" % defs if defs else "") + body + "</svg>\n")


def grad(ident, top, bottom):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (ident, top, bottom))


def path(d, fill, width=3):
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>\n' % (
        d, fill, OUTLINE, width)


CRYSTAL = grad("c", "#bfeeff", "#4aa3c8")
FACET = "#e8f9ff"


def art():
    pics = {}
    pics["helmet"] = svg(120, 120, path("M20 70 Q20 18 60 14 Q100 18 100 70 L100 100 L74 106 L74 76 L46 76 L46 106 L20 100 Z", "url(#c)") +
                         path("M60 16 L60 74", "none", 2) + path("M30 46 Q60 30 90 46", "none", 2) +
                         path("M40 26 Q50 20 58 20", "none", 3).replace(OUTLINE, FACET), CRYSTAL)
    pics["breastplate"] = svg(140, 140, path("M24 20 L54 12 Q70 26 86 12 L116 20 L124 60 L108 66 L104 122 Q70 134 36 122 L32 66 L16 60 Z", "url(#c)") +
                              path("M70 28 L70 124", "none", 2) + path("M40 70 Q70 84 100 70", "none", 2) +
                              path("M44 34 L56 30 L50 58", "none", 3).replace(OUTLINE, FACET), CRYSTAL)
    pics["gauntlet"] = svg(100, 100, path("M22 92 L22 52 Q22 36 34 34 L34 18 Q42 12 48 18 L48 30 L56 14 Q64 10 68 18 L66 34 L76 26 Q84 26 84 36 L72 60 L76 92 Z", "url(#c)") +
                           path("M22 70 L76 70", "none", 2) +
                           path("M32 50 L40 44", "none", 3).replace(OUTLINE, FACET), CRYSTAL)
    pics["shield"] = svg(110, 124, path("M55 8 L100 22 Q100 84 55 116 Q10 84 10 22 Z", "url(#c)") +
                         path("M55 20 L55 104 M24 46 L86 46", "none", 2) +
                         path("M22 28 L44 20", "none", 3).replace(OUTLINE, FACET), CRYSTAL)
    pics["greaves"] = svg(130, 100, path("M14 10 L54 10 L52 60 L60 74 L60 92 L10 92 L14 64 Z", "url(#c)") +
                          path("M76 10 L116 10 L120 64 L124 92 L74 92 L74 74 L82 60 Z", "url(#c)") +
                          path("M18 40 L50 40 M80 40 L114 40", "none", 2), CRYSTAL)
    pics["lock"] = svg(80, 96, path("M22 42 L22 28 Q22 8 40 8 Q58 8 58 28 L58 42", "none", 7) +
                       path("M22 42 L22 28 Q22 8 40 8 Q58 8 58 28 L58 42", "none", 3).replace(OUTLINE, "#8a8f96") +
                       path("M10 42 L70 42 L70 88 L10 88 Z", "url(#b)") + path("M40 58 L40 72", "none", 5),
                       grad("b", "#d9a441", "#a8782a"))
    pics["ring"] = svg(200, 200, '<circle cx="100" cy="100" r="86" fill="none" stroke="url(#g)" stroke-width="14"/>\n'
                       '<circle cx="100" cy="100" r="70" fill="none" stroke="#d6f4ff" stroke-width="3" stroke-dasharray="10 14"/>\n',
                       '<radialGradient id="g"><stop offset="0.7" stop-color="#7fd3f0"/><stop offset="1" stop-color="#4aa3c8" stop-opacity="0.4"/></radialGradient>')
    pics["anvil"] = svg(120, 120, path("M14 34 L96 34 Q110 34 112 46 L84 52 L78 70 L92 92 L28 92 L42 70 L36 52 L14 48 Z", "url(#a)") +
                        path("M36 34 L44 48 L78 48 L82 34", "none", 2) +
                        path("M62 8 L90 20 L84 30 L56 18 Z", "#9a6b3f", 3) + path("M70 24 L48 60", "#9a6b3f", 6),
                        grad("a", "#8a8f96", "#54585e"))
    pics["hammer"] = svg(100, 100, path("M44 44 L84 88", "none", 12) + path("M44 44 L84 88", "none", 7).replace(OUTLINE, "#9a6b3f") +
                         path("M12 36 L44 10 L64 30 L32 56 Z", "url(#h)"), grad("h", "#c9ced6", "#6a6e74"))
    pics["scroll"] = svg(100, 100, path("M20 20 L74 20 Q84 20 84 30 L84 80 L30 80 Q20 80 20 70 Z", "url(#p)") +
                         path("M14 20 Q14 10 24 10 L70 10 Q80 10 80 20 Q80 30 70 30 L24 30 Q14 30 14 20 Z", "#d9c39d") +
                         path("M34 46 L70 46 M34 58 L70 58 M34 70 L58 70", "none", 3).replace(OUTLINE, "#6b4423"),
                         grad("p", "#f3e3c3", "#d9c39d"))
    pics["bar_back"] = svg(600, 60, '<rect x="3" y="3" width="594" height="54" rx="27" fill="#3d2a1a" stroke="%s" stroke-width="4"/>\n' % OUTLINE)
    pics["bar_fill"] = svg(600, 60, '<rect x="3" y="3" width="594" height="54" rx="27" fill="url(#c)" stroke="%s" stroke-width="3"/>\n'
                           '<rect x="20" y="12" width="560" height="10" rx="5" fill="#e8f9ff" opacity="0.8"/>\n' % OUTLINE, CRYSTAL)
    pics["bar_glow"] = svg(200, 80, '<rect x="4" y="4" width="192" height="72" rx="36" fill="#d6f4ff" opacity="0.5"/>\n')
    # The strange chest: body, lid (drawn from its hinge at the lower left), coins inside, glow.
    wood = grad("w", "#9a6b3f", "#774f2c")
    pics["chest_body"] = svg(200, 120, path("M8 8 L192 8 L186 112 L14 112 Z", "url(#w)", 4) +
                             path("M8 30 L192 30 M100 8 L100 112", "none", 3).replace(OUTLINE, "#a8782a") +
                             path("M84 10 L116 10 L116 44 L84 44 Z", "#d9a441", 3) +
                             '<circle cx="100" cy="30" r="6" fill="%s"/>\n' % OUTLINE, wood)
    pics["chest_lid"] = svg(200, 90, path("M8 82 Q10 12 100 8 Q190 12 192 82 Z", "url(#l)", 4) +
                            path("M30 82 Q34 24 100 20 Q166 24 170 82", "none", 3).replace(OUTLINE, "#d9a441"), grad("l", "#7a4fa0", "#4e2f6e"))
    pics["chest_coins"] = svg(180, 60, "".join('<ellipse cx="%d" cy="%d" rx="22" ry="12" fill="#ffcf3f" stroke="%s" stroke-width="3"/>\n' % (x, y, OUTLINE)
                                                for x, y in ((30, 40), (70, 34), (110, 38), (150, 42), (50, 22), (92, 18), (130, 24))))
    pics["chest_glow"] = svg(200, 200, '<circle cx="100" cy="100" r="96" fill="url(#r)"/>\n',
                             '<radialGradient id="r"><stop offset="0" stop-color="#fff2a0" stop-opacity="0.9"/>'
                             '<stop offset="1" stop-color="#ffcf3f" stop-opacity="0"/></radialGradient>')
    pics["chest_icon"] = svg(120, 120, path("M14 58 L106 58 L102 108 L18 108 Z", "url(#w)", 4) +
                             path("M14 58 Q16 20 60 18 Q104 20 106 58 Z", "url(#l)", 4) +
                             path("M50 50 L70 50 L70 76 L50 76 Z", "#d9a441", 3) +
                             path("M60 4 L64 12 M88 10 L84 18 M32 10 L36 18", "none", 4).replace(OUTLINE, "#ffcf3f"),
                             wood + grad("l", "#7a4fa0", "#4e2f6e"))
    for name, body in pics.items():
        write("%s/%s.svg" % (ART, name), body)


# ---------------------------------------------------------------- skeleton and animators
def chest_skeleton():
    def image(name, size, offset, color=None):
        a = {"shape": "image", "image": "%s/%s.svg" % (ART, name), "size": size, "offset": offset}
        return a

    lid = lambda *keys: {"lid": {"rotate": [list(k) for k in keys]}}
    glow = lambda *keys: {"glow": {"color": [[t, [1, 1, 1, a]] for t, a in keys]}}
    coins = lambda *keys: {"coins": {"color": [[t, [1, 1, 1, a]] for t, a in keys]}}
    return {"type": "SkeletonData", "defaultMix": 0.1,
            "bones": [{"name": "root"}, {"name": "base", "parent": "root", "y": 0.6},
                      {"name": "lid", "parent": "base", "x": -1.0, "y": 0.6, "length": 2.0}],
            "slots": [{"name": "glow", "bone": "base", "attachment": "glow", "color": [1, 1, 1, 0]},
                      {"name": "coins", "bone": "base", "attachment": "coins", "color": [1, 1, 1, 0]},
                      {"name": "body", "bone": "base", "attachment": "body"},
                      {"name": "lid", "bone": "lid", "attachment": "lid"}],
            "skins": {"default": {
                "glow": {"glow": image("chest_glow", [2.6, 2.6], [0, 0.7])},
                "coins": {"coins": image("chest_coins", [1.7, 0.56], [0, 0.72])},
                "body": {"body": image("chest_body", [2.0, 1.2], [0, 0])},
                "lid": {"lid": image("chest_lid", [2.0, 0.9], [1.0, 0.45])}}},
            "animations": {
                "closed": {"duration": 1.0, "bones": lid((0, 0), (1.0, 0)), "slots": {**glow((0, 0)), **coins((0, 0))}},
                "shake": {"duration": 0.5, "bones": {"base": {"rotate": [[0, 0], [0.1, 4], [0.2, -4], [0.3, 4], [0.4, -4], [0.5, 0]]}}},
                "open": {"duration": 0.4, "bones": lid((0, 0), (0.25, 18), (0.4, 15)),
                         "slots": {**glow((0, 0), (0.4, 0.9)), **coins((0, 0), (0.2, 1))}},
                "idle": {"duration": 1.2, "bones": lid((0, 15), (0.6, 13), (1.2, 15)),
                         "slots": {**glow((0, 0.9), (0.6, 0.6), (1.2, 0.9)), **coins((0, 1), (1.2, 1))}},
                "close": {"duration": 0.3, "bones": lid((0, 15), (0.3, 0)), "slots": {**glow((0, 0.6), (0.3, 0)), **coins((0, 1), (0.3, 0))}}}}


CHEST_ANIMS = ["closed", "shake", "open", "idle", "close"]


def animators():
    # A part's crystal: dim while locked, pulsing while it is being forged, bright when finished.
    write("resources/UI/ArmorPartAnimator.json", {"type": "AnimatorController", "defaultState": "Locked", "states": [
        {"name": "Locked"}, {"name": "Available", "duration": 1.2, "loop": True}, {"name": "Unlocked", "duration": 0.4}],
        "transitions": [{"from": "Locked", "to": "Available", "bool": "Available", "value": True},
                        {"from": "Available", "to": "Locked", "bool": "Available", "value": False},
                        {"from": "Locked", "to": "Unlocked", "bool": "Locked", "value": False},
                        {"from": "Available", "to": "Unlocked", "bool": "Locked", "value": False},
                        {"from": "Unlocked", "to": "Locked", "bool": "Locked", "value": True}]})
    # A part's lock: shown while the part is locked.
    write("resources/UI/ArmorLockAnimator.json", {"type": "AnimatorController", "defaultState": "Locked", "states": [
        {"name": "Locked"}, {"name": "Open", "duration": 0.3}],
        "transitions": [{"from": "Locked", "to": "Open", "bool": "Locked", "value": False},
                        {"from": "Open", "to": "Locked", "bool": "Locked", "value": True}]})
    # The chest's coin amount: a bump for each counted coin and for the collection.
    write("resources/UI/ChestCoinsAnimator.json", {"type": "AnimatorController", "defaultState": "Idle", "states": [
        {"name": "Idle"}, {"name": "Take", "duration": 0.15, "next": "Idle"}, {"name": "Collect", "duration": 0.4, "next": "Idle"}]})
    write("resources/UI/ChestFlyCoinAnimator.json", {"type": "AnimatorController", "defaultState": "Fly", "states": [
        {"name": "Fly", "duration": 0.7}]})
    write("resources/UI/GlowAnimator.json", {"type": "AnimatorController", "defaultState": "Off", "states": [
        {"name": "Off"}, {"name": "On", "duration": 0.6, "loop": True}],
        "transitions": [{"from": "Off", "to": "On", "bool": "Glow", "value": True},
                        {"from": "On", "to": "Off", "bool": "Glow", "value": False}]})


# ---------------------------------------------------------------- widgets
def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


STRETCH = rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def node(name, components, children=None, ident=None, active=True):
    n = {"name": name, "layer": "UI", "components": components}
    if ident is not None:
        n["id"] = ident
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite, ident=None, color=None, raycast=False, **extra):
    i = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if ident is not None:
        i["id"] = ident
    if color:
        i["color"] = color
    i.update(extra)
    return i


def label(value, size, color="#6B4423", term=None, ident=None, params=None, bold=True, params_id=None):
    t = {"type": "Text", "text": value, "fontSize": size, "fontStyle": 1 if bold else 0, "alignment": 4, "color": color,
         "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": 28, "resizeTextMaxSize": size}
    if ident is not None:
        t["id"] = ident
    out = [t]
    if term:
        out.append({"type": "Localize", "term": term})
    if params is not None:
        p = {"type": "LocalizationParams", "parameters": [{"name": k, "value": v} for k, v in params.items()]}
        if params_id is not None:
            p["id"] = params_id
        out.append(p)
    return out


def shadowed(components):
    return components + [{"type": "Shadow", "effectColor": "#2A1B12B0", "effectDistance": [0, -3]}]


def button(name, pos, size, colour, on_click, children, ident=None, image_id=None, small=False):
    base = "art/ui/button_%s%s" % (colour, "_small" if small else "")
    return node(name, [rect((0.5, 0.5), pos, size),
                       image(base + ".svg", image_id, raycast=True),
                       {"type": "Button", "transition": 2, "targetGraphic": ref(image_id),
                        "spriteState": {"pressedSprite": base + "_pressed.svg",
                                        "disabledSprite": "art/ui/button_grey%s.svg" % ("_small" if small else "")},
                        "onClick": on_click}], children, ident)


def call(target, method, component, arg=None):
    c = {"target": ref(target), "method": method, "component": component}
    if arg is not None:
        c["arg"] = arg
    return c


def card(title_term, title, children, size=(940, 1400)):
    return node("Card", [rect((0.5, 0.5), (0, 0), size), image("art/ui/panel_notice.svg")], [
        node("Header", [rect((0.5, 1), (0, -95), (780, 150)), image("art/ui/header_blue.svg")], [
            node("Title", shadowed([rect((0, 0), (0, 8), (-60, 0), anchor_max=(1, 1))] + label(title, 60, "#F3E3C3", term=title_term)))])] + children)


def dim(close_calls):
    return node("Dim", [STRETCH, image("", color="#1B1410B8", raycast=True), {"type": "Button", "transition": 0, "onClick": close_calls}])


def close_button(pos, calls):
    return button("Close", pos, (320, 110), "red", calls, [
        node("Label", shadowed([rect((0, 0), (0, 4), (-30, -16), anchor_max=(1, 1))] + label("CLOSE", 44, "#FFF8EA", term="NotReady/close")))],
        image_id=990, small=True)


# ---------------------------------------------------------------- the forge panel
FORGE = 1          # UI_CrystalArmorPanel and UI_Panel on the root
FORGE_PANEL = 2


def part_ids(k):
    """A part's crystal animator and lock animator."""
    return 100 + 10 * k, 105 + 10 * k


def forge_panel():
    hide = [call(FORGE_PANEL, "Hide", "UI_Panel")]
    parts = []
    for k, (name, pic, pos, size) in enumerate(PARTS):
        crystal_anim, lock_anim = part_ids(k)
        parts.append(node(name, [rect((0.5, 0.5), pos, size)], [
            node("Crystal", [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), image("%s/%s.svg" % (ART, pic), preserveAspect=True),
                             {"type": "CanvasGroup", "id": crystal_anim + 1, "alpha": 0.3},
                             {"type": "Animator", "id": crystal_anim, "controller": "UI/ArmorPartAnimator"},
                             {"type": "AnimatorPose", "group": ref(crystal_anim + 1), "poses": [
                                 {"state": "Locked", "fromAlpha": 0.3, "toAlpha": 0.3},
                                 {"state": "Available", "fromAlpha": 0.55, "toAlpha": 0.85, "fromScale": 1.0, "toScale": 1.06},
                                 {"state": "Unlocked", "fromAlpha": 0.6, "toAlpha": 1, "fromScale": 1.2, "toScale": 1}]}]),
            node("Lock", [rect((1, 0), (-18, 22), (56, 68)), image("%s/lock.svg" % ART),
                          {"type": "CanvasGroup", "id": lock_anim + 1},
                          {"type": "Animator", "id": lock_anim, "controller": "UI/ArmorLockAnimator"},
                          {"type": "AnimatorPose", "group": ref(lock_anim + 1), "poses": [
                              {"state": "Locked", "fromAlpha": 1, "toAlpha": 1},
                              {"state": "Open", "fromAlpha": 1, "toAlpha": 0, "fromScale": 1, "toScale": 1.5}]}])]))
    armour = node("Armour", [rect((0.5, 0.5), (0, 200), (820, 620))], [
        node("MagicRing", [rect((0.5, 0.5), (0, 100), (500, 500)), image("%s/ring.svg" % ART),
                           {"type": "Animator", "controller": "UI/PulseAnimator"}], ident=30, active=False)] + parts)
    bar = node("Progress", [rect((0.5, 0.5), (0, -130), (640, 64)), image("%s/bar_back.svg" % ART)], [
        node("Fill", [STRETCH, image("%s/bar_fill.svg" % ART, 20, imageType=3, fillMethod=0, fillOrigin=0, fillAmount=0)]),
        node("Glow", [rect((0.5, 0.5), (0, 0), (200, 80)), image("%s/bar_glow.svg" % ART),
                      {"type": "CanvasGroup", "id": 34, "alpha": 0},
                      {"type": "ScaleGlow", "id": 22, "ScaleImage": ref(20), "animator": ref(23), "Oversize": [20, 16]},
                      {"type": "Animator", "id": 23, "controller": "UI/GlowAnimator"},
                      {"type": "AnimatorPose", "group": ref(34), "target": ref(35), "poses": [
                          {"state": "Off", "fromAlpha": 0, "toAlpha": 0}, {"state": "On", "fromAlpha": 0.9, "toAlpha": 0.5}]}],
             [node("Anchor", [rect((0.5, 0.5), (0, 0), (0, 0))], ident=35)]),
        node("Percent", shadowed([rect((0, 0), (0, 2), (0, 0), anchor_max=(1, 1))] + label("", 40, "#FFF8EA", ident=21)))])
    steps = node("StepsLeft", [rect((0.5, 0.5), (0, -215), (760, 60))] +
                 label("{quant} steps to go", 40, term="Forge/stepsLeft", params={"quant": "10"}, params_id=24))
    hammer = button("Hammer", (-205, -370), (380, 190), "green", [call(FORGE, "UseHammer", "UI_CrystalArmorPanel")], [
        node("Icon", [rect((0, 0.5), (62, 12), (96, 96)), image("%s/hammer.svg" % ART)]),
        node("Label", shadowed([rect((0.5, 1), (40, -50), (250, 60))] + label("FORGE", 42, "#FFF8EA", term="Forge/hammer"))),
        node("Price", [rect((0.5, 0), (40, 50), (250, 64))], [
            node("Coin", [rect((0, 0.5), (26, 0), (52, 52)), image("art/ui/coin.svg")]),
            node("Amount", shadowed([rect((0, 0), (30, 0), (-60, 0), anchor_max=(1, 1))] + label("3000", 42, "#FFE07A", ident=25)))])],
        image_id=26)
    scroll = button("Scroll", (205, -370), (380, 190), "blue", [call(FORGE, "UseScrollAD", "UI_CrystalArmorPanel")], [
        node("Icon", [rect((0, 0.5), (62, 12), (96, 96)), image("%s/scroll.svg" % ART)]),
        node("Video", [rect((0, 0), (40, 40), (56, 56)), image("art/ui/icon_video.svg")]),
        node("Label", shadowed([rect((0.5, 1), (40, -50), (250, 60))] + label("MAGIC", 42, "#FFF8EA", term="Forge/scroll"))),
        node("Remain", shadowed([rect((0.5, 0), (40, 50), (250, 60))] +
                                label("{quant} left", 38, "#FFF8EA", term="Forge/adLeft", params={"quant": "2"}, params_id=28)), ident=29),
        node("Timer", shadowed([rect((0.5, 0), (40, 50), (250, 60))] + label("", 34, "#FFF8EA", ident=31)), active=False)],
        ident=32, image_id=27)
    body = card("Forge/title", "CRYSTAL ARMOUR", [armour, bar, steps, hammer, scroll, close_button((0, -575), hide)])
    panel = {"type": "UI_CrystalArmorPanel", "id": FORGE, "adFiller": ref(20), "scaleGlow": ref(22), "percentText": ref(21),
             "changeSpeed": 1.5, "magicRing": ref(30), "priceText": ref(25), "aDObjects": [ref(32)],
             "upgradeRemainLocalize": ref(24), "adRemainLocalize": ref(28), "timer": ref(31), "viewADButton": ref(33),
             "hammerUseCost": 600, "uiPanel": ref(FORGE_PANEL)}
    # The scroll's button component is the one the forge makes inactive.
    scroll["components"][2]["id"] = 33
    # The forge sits on the panel's last child: when the panel opens, the parts' pictures above it
    # are already active as the forge draws them.
    root = node("CrystalArmorPanel", [STRETCH, {"type": "UI_Panel", "id": FORGE_PANEL, "isBlockPanel": True}],
                [dim(hide), body, node("Forge", [STRETCH, panel])], active=False)
    return {"root": root}


def forge_parts():
    """The castle's list of armour parts, in forging order, with their animators in the forge panel."""
    out = []
    for k, (name, _, _, _) in enumerate(PARTS):
        crystal_anim, lock_anim = part_ids(k)
        out.append({"armorName": name, "animator1": ref(crystal_anim), "animator2": ref(lock_anim),
                    "state": 0, "progress": 0, "locked": True})
    return out


# ---------------------------------------------------------------- the strange chest
CHEST = 1
CHEST_PANEL = 2


def anim_ref(n):
    return "Animations/StrangeChest/%s" % n


def chest_panel():
    hide = [call(CHEST_PANEL, "Hide", "UI_Panel")]
    chest = node("Chest", [rect((0.5, 0.5), (0, 0), (420, 420)),
                           {"type": "CanvasSkeletonAnimation", "id": 10, "skeletonData": "Skeletons/StrangeChest",
                            "animationName": "closed", "loop": True, "pixelsPerUnit": 170},
                           {"type": "SkeletonAnimator", "id": 11, "ui_SkeletonAnimation": ref(10)}])
    fly = node("FlyCoin", [rect((0.5, 0.5), (0, 220), (90, 90)), image("art/ui/coin.svg"), {"type": "CanvasGroup", "id": 16},
                           {"type": "Animator", "id": 17, "controller": "UI/ChestFlyCoinAnimator"},
                           {"type": "AnimatorPose", "group": ref(16), "poses": [
                               {"state": "Fly", "fromAlpha": 1, "toAlpha": 0, "fromScale": 0.6, "toScale": 1.8}]},
                           {"type": "SelfDestroy", "delay": 0.8}], ident=15, active=False)
    coins = node("Coins", [rect((0.5, 0.5), (0, -130), (360, 100)), {"type": "Animator", "id": 14, "controller": "UI/ChestCoinsAnimator"},
                           {"type": "AnimatorPose", "poses": [{"state": "Take", "fromScale": 1.12, "toScale": 1},
                                                              {"state": "Collect", "fromScale": 1.3, "toScale": 1}]},
                           {"type": "UI_PublicClone", "id": 18, "clone": ref(15), "count": 6, "delay": 0.06}], [
        node("Coin", [rect((0, 0.5), (40, 0), (80, 80)), image("art/ui/coin.svg")]),
        node("Amount", shadowed([rect((0, 0), (40, 0), (-80, 0), anchor_max=(1, 1))] + label("?", 64, "#FFE07A", ident=12)))])
    hint = node("Hint", [rect((0.5, 0.5), (0, -240), (780, 70))] +
                label("30 to 60 coins inside!", 40, term="Chest/strangeHint", bold=False))
    watch = button("Watch", (0, -380), (480, 150), "green", [call(CHEST, "AdsWatched", "UI_StrangeChestPanel")], [
        node("Video", [rect((0, 0.5), (70, 4), (72, 72)), image("art/ui/icon_video.svg")], ident=40),
        node("Label", shadowed([rect((0, 0), (50, 4), (-140, -20), anchor_max=(1, 1))] + label("OPEN", 50, "#FFF8EA", term="Chest/watch")
                               ), ident=41)], image_id=19)
    watch["components"][2]["id"] = 13
    # The label's term object, which becomes "Store/open" without advertisements.
    watch["children"][1]["components"][2]["id"] = 42
    body = card("Chest/strangeTitle", "STRANGE CHEST", [chest, fly, coins, hint, watch, close_button((0, -540), hide)], size=(900, 1260))
    panel = {"type": "UI_StrangeChestPanel", "id": CHEST, "sa": ref(11),
             "closed": anim_ref("closed"), "close": anim_ref("close"), "idle": anim_ref("idle"),
             "open": {"chainName": "open", "chainAnimations": [
                 {"animationReference": anim_ref("shake")}, {"animationReference": anim_ref("open")},
                 {"animationReference": anim_ref("idle"), "isLoop": True}], "endless": False},
             "collectGoldButtonAnimator": ref(14), "publicClone": ref(18), "coinsText": ref(12),
             "watchButton": ref(13), "T_button": ref(42), "uiPanel": ref(CHEST_PANEL)}
    root = node("StrangeChestPanel", [STRETCH, {"type": "UI_Panel", "id": CHEST_PANEL, "isBlockPanel": True}, panel],
                [dim(hide), body], active=False)
    return {"root": root}


FRAME = 1


def chest_frame():
    """The chest's button on the castle HUD, and under it a plate that reads free or shows the
    charge's time left."""
    def line(name, text, size, colour, ident, term=None, active=True):
        return node(name, shadowed([rect((0, 0), (0, 2), (-20, -8), anchor_max=(1, 1))] + label(text, size, colour, term=term, ident=ident)),
                    active=active)
    frame = node("StrangeChestFrame", [rect((1, 0), (-100, 1060), (200, 210)),
                                       {"type": "UI_Frame_StrangeChest", "id": FRAME, "button": ref(3), "free": ref(4), "timer": ref(5)}], [
        node("Button", [rect((0.5, 1), (0, -75), (150, 150)), image("art/ui/round_wood.svg", 2, raycast=True),
                        {"type": "Button", "id": 3, "transition": 2, "targetGraphic": ref(2),
                         "spriteState": {"pressedSprite": "art/ui/round_wood_pressed.svg", "disabledSprite": "art/ui/round_grey.svg"},
                         "onClick": []}], [
            node("Icon", [rect((0.5, 0.5), (0, 4), (100, 100)), image("%s/chest_icon.svg" % ART)])]),
        node("Plate", [rect((0.5, 0), (0, 28), (196, 56)), image("art/ui/plate_counter.svg")], [
            line("Free", "FREE", 40, "#FFE07A", 4, term="Chest/free"),
            line("Timer", "", 30, "#FFF8EA", 5, active=False)])])
    return {"root": frame}


# ---------------------------------------------------------------- terms
TERMS = {
    "en": {"Chest/free": "FREE", "Forge/title": "CRYSTAL ARMOUR", "Forge/stepsLeft": "{quant} steps to go", "Forge/hammer": "FORGE",
           "Forge/scroll": "MAGIC", "Forge/adLeft": "{quant} left", "Forge/open": "ARMOUR",
           "Chest/strangeTitle": "STRANGE CHEST", "Chest/strangeHint": "30 to 60 coins inside!", "Chest/watch": "OPEN"},
    "de": {"Chest/free": "GRATIS", "Forge/title": "KRISTALLRÜSTUNG", "Forge/stepsLeft": "Noch {quant} Schritte", "Forge/hammer": "SCHMIEDEN",
           "Forge/scroll": "MAGIE", "Forge/adLeft": "Noch {quant}", "Forge/open": "RÜSTUNG",
           "Chest/strangeTitle": "SELTSAME TRUHE", "Chest/strangeHint": "30 bis 60 Münzen darin!", "Chest/watch": "ÖFFNEN"},
    "es": {"Chest/free": "GRATIS", "Forge/title": "ARMADURA DE CRISTAL", "Forge/stepsLeft": "Faltan {quant} pasos", "Forge/hammer": "FORJAR",
           "Forge/scroll": "MAGIA", "Forge/adLeft": "Quedan {quant}", "Forge/open": "ARMADURA",
           "Chest/strangeTitle": "COFRE EXTRAÑO", "Chest/strangeHint": "¡De 30 a 60 monedas dentro!", "Chest/watch": "ABRIR"},
    "fr": {"Chest/free": "GRATUIT", "Forge/title": "ARMURE DE CRISTAL", "Forge/stepsLeft": "Encore {quant} étapes", "Forge/hammer": "FORGER",
           "Forge/scroll": "MAGIE", "Forge/adLeft": "Encore {quant}", "Forge/open": "ARMURE",
           "Chest/strangeTitle": "COFFRE ÉTRANGE", "Chest/strangeHint": "De 30 à 60 pièces à l'intérieur !", "Chest/watch": "OUVRIR"},
    "it": {"Chest/free": "GRATIS", "Forge/title": "ARMATURA DI CRISTALLO", "Forge/stepsLeft": "Mancano {quant} passi", "Forge/hammer": "FORGIA",
           "Forge/scroll": "MAGIA", "Forge/adLeft": "Ne restano {quant}", "Forge/open": "ARMATURA",
           "Chest/strangeTitle": "FORZIERE STRANO", "Chest/strangeHint": "Da 30 a 60 monete dentro!", "Chest/watch": "APRI"},
    "ja": {"Chest/free": "無料", "Forge/title": "クリスタルのよろい", "Forge/stepsLeft": "あと{quant}回", "Forge/hammer": "きたえる",
           "Forge/scroll": "まほう", "Forge/adLeft": "のこり{quant}", "Forge/open": "よろい",
           "Chest/strangeTitle": "ふしぎな宝箱", "Chest/strangeHint": "コイン30〜60枚入り！", "Chest/watch": "あける"},
    "ko": {"Chest/free": "무료", "Forge/title": "수정 갑옷", "Forge/stepsLeft": "{quant}단계 남음", "Forge/hammer": "단조",
           "Forge/scroll": "마법", "Forge/adLeft": "{quant}회 남음", "Forge/open": "갑옷",
           "Chest/strangeTitle": "이상한 상자", "Chest/strangeHint": "코인 30~60개가 들어 있어요!", "Chest/watch": "열기"},
    "pt": {"Chest/free": "GRÁTIS", "Forge/title": "ARMADURA DE CRISTAL", "Forge/stepsLeft": "Faltam {quant} passos", "Forge/hammer": "FORJAR",
           "Forge/scroll": "MAGIA", "Forge/adLeft": "Restam {quant}", "Forge/open": "ARMADURA",
           "Chest/strangeTitle": "BAÚ ESTRANHO", "Chest/strangeHint": "De 30 a 60 moedas dentro!", "Chest/watch": "ABRIR"},
    "ru": {"Chest/free": "ДАРОМ", "Forge/title": "ХРУСТАЛЬНЫЕ ДОСПЕХИ", "Forge/stepsLeft": "Осталось шагов: {quant}", "Forge/hammer": "КОВАТЬ",
           "Forge/scroll": "МАГИЯ", "Forge/adLeft": "Осталось {quant}", "Forge/open": "ДОСПЕХИ",
           "Chest/strangeTitle": "СТРАННЫЙ СУНДУК", "Chest/strangeHint": "Внутри от 30 до 60 монет!", "Chest/watch": "ОТКРЫТЬ"},
    "tr": {"Chest/free": "ÜCRETSİZ", "Forge/title": "KRİSTAL ZIRH", "Forge/stepsLeft": "{quant} adım kaldı", "Forge/hammer": "DÖV",
           "Forge/scroll": "BÜYÜ", "Forge/adLeft": "{quant} kaldı", "Forge/open": "ZIRH",
           "Chest/strangeTitle": "TUHAF SANDIK", "Chest/strangeHint": "İçinde 30-60 altın!", "Chest/watch": "AÇ"},
    "zh-CN": {"Chest/free": "免费", "Forge/title": "水晶盔甲", "Forge/stepsLeft": "还差{quant}步", "Forge/hammer": "锻造",
              "Forge/scroll": "魔法", "Forge/adLeft": "剩余{quant}次", "Forge/open": "盔甲",
              "Chest/strangeTitle": "奇怪的宝箱", "Chest/strangeHint": "内含30到60枚金币！", "Chest/watch": "打开"},
}


def main():
    art()
    write("resources/Skeletons/StrangeChest.json", chest_skeleton())
    for n in CHEST_ANIMS:
        write("resources/Animations/StrangeChest/%s.json" % n,
              {"type": "AnimationReference", "skeletonData": "Skeletons/StrangeChest", "animationName": n})
    animators()
    write("resources/UI/CrystalArmorPanel.json", forge_panel())
    write("resources/UI/StrangeChestPanel.json", chest_panel())
    write("resources/UI/StrangeChestFrame.json", chest_frame())
    for code, terms in TERMS.items():
        write("lang/%s/forge.json" % code, {"terms": terms})


if __name__ == "__main__":
    main()
