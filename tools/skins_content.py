#!/usr/bin/env python3
"""Writes the content of creature skins and the advertisement chest: the three skin panels, the
chest's popup, reward panel and progress bar, the chest's skeleton, the change-skin effect, the
badge and lock art, and the words in every language.

The castle scene places them through tools/castle_hub_content.py (add_skins_content).
Run from the repository root: python3 tools/skins_content.py
"""
import json
import os

from castle_hub_content import ROOT, ref, write

INK = "#2a1b12"
CREAM = "#FFF8EA"


def write_text(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def image(sprite=None, color=None, raycast=False, **extra):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c.update(extra)
    return c


def label(name, pos, size, text, font, term=None, color=CREAM, ident=None, bold=True, shadow=True):
    comps = [rect(pos, size),
             {"type": "Text", "text": text, "fontSize": font, "fontStyle": 1 if bold else 0, "alignment": 4, "color": color,
              "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": 16, "resizeTextMaxSize": font}]
    if ident is not None:
        comps[1]["id"] = ident
    if shadow:
        comps.append({"type": "Shadow", "effectColor": "#2A1B12B0", "effectDistance": [0, -3]})
    if term:
        comps.append({"type": "Localize", "term": term})
    return {"name": name, "layer": "UI", "components": comps}


def node(name, comps, children=None, ident=None, active=True):
    n = {"name": name, "layer": "UI", "components": comps}
    if children:
        n["children"] = children
    if ident is not None:
        n["id"] = ident
    if not active:
        n["active"] = False
    return n


def button(name, pos, size, color, calls, text, term, font=44, ident=None, image_id=None):
    sprite = "art/ui/button_%s_small.svg" % color
    img = image(sprite, raycast=True, id=image_id)
    return node(name, [rect(pos, size), img,
                       {"type": "Button", "transition": 2, "targetGraphic": ref(image_id),
                        "spriteState": {"pressedSprite": "art/ui/button_%s_small_pressed.svg" % color,
                                        "disabledSprite": "art/ui/button_grey_small.svg"},
                        "onClick": calls, **({"id": ident} if ident is not None else {})}],
                [label("Label", (0, 4), (size[0] - 40, size[1] - 30), text, font, term)])


def canvas_root(name, sorting, comps, children, active=False):
    return {"root": {"name": name, "layer": "UI", "active": active, "components": [
        rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        {"type": "Canvas", "sortingOrder": sorting},
        {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"}] + comps, "children": children}}


# ---------------------------------------------------------------- skin panels
KNIGHT = ["default", "gold", "dark", "2", "3"]
PRINCESS = ["default", "rose", "royal"]
FROG = ["default", "crown"]

PANEL_ID = 10
CLOSE = [{"target": ref(PANEL_ID), "method": "Hide", "component": "UI_Panel"}]


def skin_cell(k, skin, creature, pos, skeleton, scale, component, anim):
    base = 100 + 10 * k
    preview = node("Preview", [rect((0, -20), (200, 200)),
                               {"type": "CanvasSkeletonAnimation", "skeletonData": skeleton, "initialSkinName": skin,
                                "animationName": anim, "loop": True, "pixelsPerUnit": scale}])
    calls = [{"target": ref(1), "method": "OnCanChangeSkin", "component": "UI_CanChangeSkinEvent"},
             {"target": ref(PANEL_ID + 1), "method": "WearSkin", "component": component, "arg": skin}]
    wearer = []
    if creature == "Knight":
        # The knight's cells wear their armour through the cell's own skin button (holder 0 is the
        # knight's), then redraw the panel's marks.
        wearer = [{"type": "SelectSkin", "id": base + 6, "owner": "Knight", "skin": skin}]
        calls[1:] = [{"target": ref(base + 6), "method": "SetSkin", "component": "SelectSkin"},
                     {"target": ref(PANEL_ID + 1), "method": "CheckCurrentSkin", "component": component}]
    children = [
        node("Chosen", [rect((0, 0), (262, 342)), image("art/ui/skin_chosen.svg")], ident=base + 3, active=False),
        node("Back", [rect((0, 0), (240, 320)), image("art/ui/tile.svg")]),
        preview,
        label("Name", (0, -130), (220, 50), skin.upper(), 30, "Skins/" + creature + "_" + skin, color="#6B4423", shadow=False),
        node("Lock", [rect((0, 0), (232, 312)), image(color="#2A1B1299")],
             [node("Padlock", [rect((0, 0), (110, 130)), image("art/ui/padlock.svg")])], ident=base + 4),
        node("Tick", [rect((85, 125), (64, 64)), image("art/ui/skin_tick.svg")], ident=base + 5, active=False),
    ]
    cell = node("Skin_" + skin, [rect(pos, (250, 330)), image(color="#00000000", raycast=True),
                                 {"type": "Animator", "id": base + 1},
                                 {"type": "SkinCellLook", "animator": ref(base + 1), "lockMark": ref(base + 4),
                                  "chosenMark": ref(base + 3), "tickMark": ref(base + 5)},
                                 {"type": "Button", "transition": 0, "onClick": calls}] + wearer, children, ident=base)
    data = {"skinName": skin, "animator": ref(base + 1), "disabledObject": ref(base + 4)}
    return cell, data


def skin_panel(name, creature, title_term, title, skins, skeleton, scale, component, anim, extra=None):
    positions = {5: [(-280, 200), (0, 200), (280, 200), (-140, -160), (140, -160)],
                 3: [(-280, 0), (0, 0), (280, 0)],
                 2: [(-150, 0), (150, 0)]}[len(skins)]
    cells, datas = [], []
    for k, skin in enumerate(skins):
        c, d = skin_cell(k, skin, creature, positions[k], skeleton, scale, component, anim)
        cells.append(c)
        datas.append(d)
    comp = {"type": component, "id": PANEL_ID + 1, "skinUIDatas": datas}
    body_children = [
        node("Header", [rect((0, 560), (820, 190)), image("art/ui/header_blue.svg")],
             [label("Title", (0, 10), (700, 110), title, 56, title_term)]),
        node("Grid", [rect((0, 60), (860, 760))], cells),
        label("Hint", (0, -450), (780, 60), "Tap a skin you own to wear it", 32, "Skins/hint", color="#6B4423", shadow=False),
        button("Close", (0, -555), (300, 110), "red", CLOSE, "CLOSE", "NotReady/close", ident=20, image_id=21),
    ]
    if extra:
        body_children += extra(comp)
    children = [
        node("Backdrop", [rect((0, 0), (1080, 1920)), image(color="#120A06B8", raycast=True),
                          {"type": "Button", "transition": 0, "onClick": CLOSE}]),
        node("Body", [rect((0, 0), (940, 1300)), image("art/ui/panel_gifts.svg")], body_children),
    ]
    return canvas_root(name, 40, [{"type": "UI_Panel", "id": PANEL_ID, "isBlockPanel": True}, comp,
                                  {"type": "UI_CanChangeSkinEvent", "id": 1}], children)


def knight_extra(comp):
    comp["buyButton"] = ref(30)
    return [button("NoAds", (0, -360), (420, 100), "green",
                   [{"target": ref(PANEL_ID + 1), "method": "ShowNoAdsPacks", "component": "UIKnightUpgradePanel"}],
                   "MORE ARMOUR", "Skins/morePacks", 36, ident=31, image_id=32)]


def knight_panel():
    p = skin_panel("KnightSkinsPanel", "Knight", "Skins/knightTitle", "KNIGHT'S ARMOUR", KNIGHT, "Skeletons/Knight", 95,
                   "UIKnightUpgradePanel", "idle", knight_extra)
    # The offer button is the one the no-ads purchase hides.
    # Without purchases in the store its offers cannot be bought: the button is dimmed and takes no taps.
    for c in p["root"]["children"][1]["children"]:
        if c["name"] == "NoAds":
            c["id"] = 30
            c["components"] += [{"type": "CanvasGroup", "id": 33}, {"type": "WithoutIAPsChecker", "cG": ref(33)}]
    return p


# ---------------------------------------------------------------- the advertisement chest
AD_CHEST_SKELETON = {
    "type": "SkeletonData", "defaultMix": 0.15,
    "bones": [{"name": "root", "x": 0, "y": 0, "rotation": 0, "length": 0},
              {"name": "base", "x": 0, "y": 0.25, "rotation": 0, "length": 0, "parent": "root"},
              {"name": "lid", "x": -0.4, "y": 0.25, "rotation": 0, "length": 0.8, "parent": "base"},
              {"name": "lock", "x": 0, "y": 0.16, "rotation": 0, "length": 0, "parent": "base"}],
    "slots": [{"name": "glow", "bone": "base", "attachment": "glow", "color": [1, 1, 1, 0]},
              {"name": "body", "bone": "base", "attachment": "body"},
              {"name": "shade", "bone": "base", "attachment": "shade"},
              {"name": "band", "bone": "base", "attachment": "band"},
              {"name": "lid", "bone": "lid", "attachment": "lid"},
              {"name": "lidBand", "bone": "lid", "attachment": "lidBand"},
              {"name": "lock", "bone": "lock", "attachment": "lock"},
              {"name": "play", "bone": "lock", "attachment": "play"}],
    "skins": {"default": {
        "glow": {"glow": {"shape": "circle", "size": [0.55, 0.55], "offset": [0, 0.4], "color": "#FFF2A0"}},
        "body": {"body": {"shape": "rect", "size": [0.84, 0.52], "offset": [0, 0], "rotation": 0, "color": "#3F6FB8"}},
        "shade": {"shade": {"shape": "rect", "size": [0.84, 0.14], "offset": [0, -0.19], "rotation": 0, "color": "#2C5290"}},
        "band": {"band": {"shape": "rect", "size": [0.88, 0.08], "offset": [0, 0.12], "rotation": 0, "color": "#FFCF3F"}},
        "lid": {"lid": {"shape": "polygon", "points": [[0, 0], [0.84, 0], [0.82, 0.15], [0.66, 0.25], [0.42, 0.28], [0.18, 0.25], [0.02, 0.15]],
                        "color": "#345EA3"}},
        "lidBand": {"lidBand": {"shape": "rect", "size": [0.08, 0.27], "offset": [0.42, 0.13], "rotation": 0, "color": "#FFCF3F"}},
        "lock": {"lock": {"shape": "circle", "size": [0.2, 0.2], "offset": [0, 0], "color": "#FFCF3F"}},
        "play": {"play": {"shape": "polygon", "points": [[-0.035, -0.05], [0.055, 0], [-0.035, 0.05]], "color": "#C0392B"}}}},
    "animations": {
        "close": {"duration": 1.0, "bones": {"lid": {"rotate": [[0, 0], [1.0, 0]]},
                                             "base": {"scale": [[0, 1, 1], [0.5, 1.02, 0.98], [1.0, 1, 1]]}}},
        "open": {"duration": 0.5, "bones": {"lid": {"rotate": [[0, 0], [0.3, 75], [0.5, 62]]},
                                            "lock": {"translate": [[0, 0, 0], [0.2, 0, 0.08], [0.5, 0, 0.08]]}},
                 "slots": {"glow": {"color": [[0, [1, 1, 1, 0]], [0.5, [1, 1, 1, 0.5]]]}}},
        "idle": {"duration": 1.2, "bones": {"lid": {"rotate": [[0, 62], [0.6, 58], [1.2, 62]]},
                                            "lock": {"translate": [[0, 0, 0.08], [1.2, 0, 0.08]]}},
                 "slots": {"glow": {"color": [[0, [1, 1, 1, 0.5]], [0.6, [1, 1, 1, 0.3]], [1.2, [1, 1, 1, 0.5]]]}}}},
}

POPUP_ID = 10


def ad_chest_popup():
    children = [
        node("Card", [rect((0, 0), (620, 300)), image("art/ui/panel_notice.svg")], [
            node("Chest", [rect((-190, -20), (200, 200)),
                           {"type": "CanvasSkeletonAnimation", "id": 12, "skeletonData": "Skeletons/AdChest",
                            "animationName": "close", "loop": True, "pixelsPerUnit": 190}]),
            label("Title", (90, 80), (360, 60), "AD CHEST", 40, "AdChest/title", color="#6B4423", shadow=False),
            node("Bar", [rect((90, -10), (360, 48)), image("art/castle/bar_back.svg")], [
                node("Fill", [rect((0, 0), (340, 32)), image("art/castle/bar_fill.svg", imageType=3, fillMethod=0,
                                                                fillOrigin=0, fillAmount=0, id=13)])]),
            label("Counter", (90, -75), (300, 56), "0 / 5", 40, None, ident=14),
        ])]
    return canvas_root("AdChestPopup", 45, [
        {"type": "UI_Panel", "id": POPUP_ID, "sendDeactivateAnyPanel": False},
        {"type": "PopUp_AdChest", "popupPanel": ref(POPUP_ID), "counter": ref(14), "filler": ref(13), "skeleton": ref(12),
         "openAnim": "Animations/AdChest/open"}],
        [dict(node("Anchor", [rect((0, 560), (620, 300))], children))])


def ad_chest_panel():
    collect = [{"target": ref(PANEL_ID), "method": "Collect", "component": "UI_Panel_AdChest"}]
    tile = node("Tile", [rect((0, 0), (180, 200)), image("art/ui/tile.svg"), {"type": "ResourceTile", "icon": ref(41), "quantity": ref(42)}], [
        node("Icon", [rect((0, 25), (110, 110)), image("art/ui/coin.svg", id=41)]),
        label("Quantity", (0, -65), (160, 56), "0", 40, None, color="#6B4423", ident=42, shadow=False)], ident=40, active=False)
    body_children = [
        node("Header", [rect((0, 420), (820, 190)), image("art/ui/header_green.svg")],
             [label("Title", (0, 10), (700, 110), "AD CHEST", 56, "AdChest/title")]),
        node("Chest", [rect((0, 60), (320, 320)),
                       {"type": "CanvasSkeletonAnimation", "id": 43, "skeletonData": "Skeletons/AdChest",
                        "animationName": "idle", "loop": True, "pixelsPerUnit": 230}]),
        label("Thanks", (0, -30), (760, 60), "Thank you for watching!", 34, "AdChest/thanks", color="#6B4423", shadow=False),
        node("Resources", [rect((0, -170), (800, 210)),
                           {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": 4,
                            "childControlWidth": False, "childControlHeight": False,
                            "childForceExpandWidth": False, "childForceExpandHeight": False}], [tile], ident=44),
        button("Collect", (0, -350), (380, 120), "green", collect, "COLLECT", "AdChest/collect", ident=45, image_id=46),
    ]
    children = [
        node("Backdrop", [rect((0, 0), (1080, 1920)), image(color="#120A06B8", raycast=True)]),
        node("Body", [rect((0, 0), (900, 1000)), image("art/ui/panel_gifts.svg")], body_children),
    ]
    return canvas_root("AdChestPanel", 44, [
        {"type": "UI_Panel_AdChest", "id": PANEL_ID, "isBlockPanel": True, "resourcesParent": ref(44), "tileExample": ref(40),
         "collectButton": ref(45), "skeleton": ref(43), "openAnim": "Animations/AdChest/open"}], children)


def ad_chest_bar():
    # The follower moves its own rectangle, placed from the canvas's lower left corner.
    return {"root": {"name": "AdChestProgressBar", "layer": "UI", "components": [
        dict(rect((0, 0), (170, 34), (0, 0)), id=1), {"type": "WorldToCanvasUpdater", "holder": ref(1), "offset": [0, 150]},
        {"type": "ProgressBar", "filler": ref(2), "fillSpeed": 1}, image("art/castle/bar_back.svg")],
        "children": [node("Fill", [rect((0, 0), (156, 22)), image("art/castle/bar_fill.svg", imageType=3, fillMethod=0,
                                                                  fillOrigin=0, fillAmount=0, id=2)])]}}


# ---------------------------------------------------------------- the change-skin effect
def change_skin_effect():
    path = os.path.join(ROOT, "resources/Templates/ChangeSkinEffect.json")
    with open(path) as f:
        data = json.load(f)
    root = data["root"]
    root["components"] = [c for c in root["components"] if c["type"] not in ("ChangeSkinEffect",)]
    root["components"].append({"type": "ChangeSkinEffect", "animator": ref(3)})
    # The panels' signal enables the animator, whose first step shows the ring of light.
    root["children"] = [{"name": "Flash", "components": [
        {"type": "Animator", "id": 3, "enabled": False, "defaultState": "Flash",
         "states": [{"name": "Flash", "duration": 0.05, "next": "Shown", "events": [{"time": 0.0, "function": "SetActiveObject"}]},
                    {"name": "Shown"}]},
        {"type": "PublicSetActive", "objectToActive": ref(4)}],
        "children": [{"name": "Ring", "id": 4, "active": False, "components": [
            {"type": "SpriteRenderer", "shape": 2, "sprite": "art/props/skin_ring.svg", "size": [1.1, 1.1], "sortingOrder": 13}]}]}]
    return data


# ---------------------------------------------------------------- art
ART = {
    "ui/padlock.svg": """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 110 130">
<path d="M27 58 V38 a28 28 0 0 1 56 0 V58" fill="none" stroke="#2a1b12" stroke-width="16" stroke-linecap="round"/>
<path d="M27 58 V38 a28 28 0 0 1 56 0 V58" fill="none" stroke="#9aa1ad" stroke-width="9" stroke-linecap="round"/>
<rect x="9" y="56" width="92" height="66" rx="12" fill="#d9a441" stroke="#2a1b12" stroke-width="4"/>
<rect x="11" y="96" width="88" height="24" rx="10" fill="#a8782a"/>
<circle cx="55" cy="82" r="10" fill="#2a1b12"/><rect x="51" y="84" width="8" height="20" rx="3" fill="#2a1b12"/>
</svg>
""",
    "ui/skin_chosen.svg": """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 262 342">
<rect x="4" y="4" width="254" height="334" rx="26" fill="#ffcf3f" stroke="#2a1b12" stroke-width="4"/>
<rect x="14" y="14" width="234" height="314" rx="20" fill="#d19a12"/>
</svg>
""",
    "ui/skin_tick.svg": """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<circle cx="32" cy="32" r="29" fill="#5fb548" stroke="#2a1b12" stroke-width="4"/>
<path d="M32 58 a26 26 0 0 1 -25 -19 h50 a26 26 0 0 1 -25 19z" fill="#47883a"/>
<path d="M17 33 L28 44 L48 21" fill="none" stroke="#f3e3c3" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
""",
    "ui/badge_dot.svg": """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<circle cx="24" cy="24" r="21" fill="#d9534f" stroke="#2a1b12" stroke-width="4"/>
<path d="M24 45 a21 21 0 0 1 -19 -13 h38 a21 21 0 0 1 -19 13z" fill="#a33e3b"/>
<rect x="20" y="10" width="8" height="18" rx="4" fill="#f3e3c3"/><circle cx="24" cy="35" r="4.5" fill="#f3e3c3"/>
</svg>
""",
    "props/skin_ring.svg": """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<defs><radialGradient id="g" cx="50%" cy="50%" r="50%">
<stop offset="0.55" stop-color="#fff2a0" stop-opacity="0"/><stop offset="0.8" stop-color="#ffcf3f" stop-opacity="0.85"/>
<stop offset="1" stop-color="#ffcf3f" stop-opacity="0"/></radialGradient></defs>
<circle cx="50" cy="50" r="48" fill="url(#g)"/>
</svg>
""",
}

# ---------------------------------------------------------------- words
TERMS = {
    "en": {"knightTitle": "KNIGHT'S ARMOUR", "princessTitle": "OLIVIA'S GOWNS", "frogTitle": "FROG'S LOOKS",
           "hint": "Tap a skin you own to wear it", "morePacks": "MORE ARMOUR",
           "Knight_default": "PLATE", "Knight_gold": "GOLD", "Knight_dark": "DARK", "Knight_2": "RANGER", "Knight_3": "CRYSTAL",
           "Princess_default": "TRAVEL", "Princess_rose": "ROSE", "Princess_royal": "ROYAL",
           "Frog_default": "PLAIN", "Frog_crown": "CROWN",
           "title": "AD CHEST", "collect": "COLLECT", "thanks": "Thank you for watching!"},
    "de": {"knightTitle": "RÜSTUNG DES RITTERS", "princessTitle": "OLIVIAS KLEIDER", "frogTitle": "FROSCH-LOOKS",
           "hint": "Tippe auf einen eigenen Look", "morePacks": "MEHR RÜSTUNG",
           "Knight_default": "PLATTE", "Knight_gold": "GOLD", "Knight_dark": "DUNKEL", "Knight_2": "WALDLÄUFER", "Knight_3": "KRISTALL",
           "Princess_default": "REISE", "Princess_rose": "ROSE", "Princess_royal": "KÖNIGLICH",
           "Frog_default": "SCHLICHT", "Frog_crown": "KRONE",
           "title": "WERBETRUHE", "collect": "EINSAMMELN", "thanks": "Danke fürs Zuschauen!"},
    "es": {"knightTitle": "ARMADURA DEL CABALLERO", "princessTitle": "VESTIDOS DE OLIVIA", "frogTitle": "ASPECTOS DE LA RANA",
           "hint": "Toca un aspecto tuyo para usarlo", "morePacks": "MÁS ARMADURAS",
           "Knight_default": "PLACAS", "Knight_gold": "ORO", "Knight_dark": "OSCURA", "Knight_2": "GUARDABOSQUES", "Knight_3": "CRISTAL",
           "Princess_default": "VIAJE", "Princess_rose": "ROSA", "Princess_royal": "REAL",
           "Frog_default": "SENCILLA", "Frog_crown": "CORONA",
           "title": "COFRE DE ANUNCIOS", "collect": "RECOGER", "thanks": "¡Gracias por mirar!"},
    "fr": {"knightTitle": "ARMURES DU CHEVALIER", "princessTitle": "ROBES D'OLIVIA", "frogTitle": "TENUES DE LA GRENOUILLE",
           "hint": "Touche une tenue à toi pour la porter", "morePacks": "PLUS D'ARMURES",
           "Knight_default": "PLATES", "Knight_gold": "OR", "Knight_dark": "SOMBRE", "Knight_2": "RÔDEUR", "Knight_3": "CRISTAL",
           "Princess_default": "VOYAGE", "Princess_rose": "ROSE", "Princess_royal": "ROYALE",
           "Frog_default": "SIMPLE", "Frog_crown": "COURONNE",
           "title": "COFFRE PUB", "collect": "RÉCUPÉRER", "thanks": "Merci d'avoir regardé !"},
    "it": {"knightTitle": "ARMATURE DEL CAVALIERE", "princessTitle": "ABITI DI OLIVIA", "frogTitle": "LOOK DELLA RANA",
           "hint": "Tocca un look tuo per indossarlo", "morePacks": "ALTRE ARMATURE",
           "Knight_default": "PIASTRE", "Knight_gold": "ORO", "Knight_dark": "SCURA", "Knight_2": "RANGER", "Knight_3": "CRISTALLO",
           "Princess_default": "VIAGGIO", "Princess_rose": "ROSA", "Princess_royal": "REALE",
           "Frog_default": "SEMPLICE", "Frog_crown": "CORONA",
           "title": "FORZIERE PUBBLICITÀ", "collect": "RACCOGLI", "thanks": "Grazie per la visione!"},
    "ja": {"knightTitle": "騎士のよろい", "princessTitle": "オリビアのドレス", "frogTitle": "カエルの衣装",
           "hint": "持っている衣装をタップして着よう", "morePacks": "よろいをもっと",
           "Knight_default": "プレート", "Knight_gold": "ゴールド", "Knight_dark": "ダーク", "Knight_2": "レンジャー", "Knight_3": "クリスタル",
           "Princess_default": "旅装", "Princess_rose": "ローズ", "Princess_royal": "ロイヤル",
           "Frog_default": "ふつう", "Frog_crown": "王冠",
           "title": "広告の宝箱", "collect": "受け取る", "thanks": "ご視聴ありがとう！"},
    "ko": {"knightTitle": "기사의 갑옷", "princessTitle": "올리비아의 드레스", "frogTitle": "개구리 의상",
           "hint": "가진 의상을 눌러 입히세요", "morePacks": "갑옷 더 보기",
           "Knight_default": "판금", "Knight_gold": "황금", "Knight_dark": "어둠", "Knight_2": "레인저", "Knight_3": "수정",
           "Princess_default": "여행복", "Princess_rose": "장미", "Princess_royal": "왕실",
           "Frog_default": "기본", "Frog_crown": "왕관",
           "title": "광고 상자", "collect": "받기", "thanks": "시청해 주셔서 감사합니다!"},
    "pt": {"knightTitle": "ARMADURAS DO CAVALEIRO", "princessTitle": "VESTIDOS DA OLIVIA", "frogTitle": "VISUAIS DO SAPO",
           "hint": "Toque num visual seu para usar", "morePacks": "MAIS ARMADURAS",
           "Knight_default": "PLACAS", "Knight_gold": "OURO", "Knight_dark": "SOMBRIA", "Knight_2": "PATRULHEIRO", "Knight_3": "CRISTAL",
           "Princess_default": "VIAGEM", "Princess_rose": "ROSA", "Princess_royal": "REAL",
           "Frog_default": "SIMPLES", "Frog_crown": "COROA",
           "title": "BAÚ DE ANÚNCIOS", "collect": "COLETAR", "thanks": "Obrigado por assistir!"},
    "ru": {"knightTitle": "ДОСПЕХИ РЫЦАРЯ", "princessTitle": "ПЛАТЬЯ ОЛИВИИ", "frogTitle": "НАРЯДЫ ЛЯГУШКИ",
           "hint": "Нажми на свой наряд, чтобы надеть", "morePacks": "ЕЩЁ ДОСПЕХИ",
           "Knight_default": "ЛАТЫ", "Knight_gold": "ЗОЛОТО", "Knight_dark": "ТЬМА", "Knight_2": "СЛЕДОПЫТ", "Knight_3": "КРИСТАЛЛ",
           "Princess_default": "ДОРОЖНОЕ", "Princess_rose": "РОЗА", "Princess_royal": "КОРОЛЕВСКОЕ",
           "Frog_default": "ПРОСТОЙ", "Frog_crown": "КОРОНА",
           "title": "СУНДУК РЕКЛАМЫ", "collect": "ЗАБРАТЬ", "thanks": "Спасибо за просмотр!"},
    "tr": {"knightTitle": "ŞÖVALYE ZIRHLARI", "princessTitle": "OLIVIA'NIN ELBİSELERİ", "frogTitle": "KURBAĞA GÖRÜNÜMLERİ",
           "hint": "Giymek için sahip olduğun görünüme dokun", "morePacks": "DAHA FAZLA ZIRH",
           "Knight_default": "PLAKA", "Knight_gold": "ALTIN", "Knight_dark": "KARA", "Knight_2": "KORUCU", "Knight_3": "KRİSTAL",
           "Princess_default": "YOLCULUK", "Princess_rose": "GÜL", "Princess_royal": "KRALİYET",
           "Frog_default": "SADE", "Frog_crown": "TAÇ",
           "title": "REKLAM SANDIĞI", "collect": "TOPLA", "thanks": "İzlediğin için teşekkürler!"},
    "zh-CN": {"knightTitle": "骑士盔甲", "princessTitle": "奥利维亚的礼服", "frogTitle": "青蛙装扮",
              "hint": "点击已拥有的装扮即可穿上", "morePacks": "更多盔甲",
              "Knight_default": "板甲", "Knight_gold": "黄金", "Knight_dark": "暗影", "Knight_2": "游侠", "Knight_3": "水晶",
              "Princess_default": "旅装", "Princess_rose": "玫瑰", "Princess_royal": "皇家",
              "Frog_default": "朴素", "Frog_crown": "王冠",
              "title": "广告宝箱", "collect": "领取", "thanks": "感谢观看！"},
}
AD_KEYS = ("title", "collect", "thanks")


def terms(lang):
    t = TERMS[lang]
    out = {}
    for k, v in t.items():
        out[("AdChest/" if k in AD_KEYS else "Skins/") + k] = v
    return {"terms": out}


def main():
    write("resources/UI/KnightSkinsPanel.json", knight_panel())
    write("resources/UI/PrincessSkinsPanel.json",
          skin_panel("PrincessSkinsPanel", "Princess", "Skins/princessTitle", "OLIVIA'S GOWNS", PRINCESS, "Skeletons/Princess", 80,
                     "UIPrincessesUprgadePanel", "idle_a"))
    write("resources/UI/FrogSkinsPanel.json",
          skin_panel("FrogSkinsPanel", "Frog", "Skins/frogTitle", "FROG'S LOOKS", FROG, "Skeletons/Frog", 150,
                     "UIFrogUpgradePanel", "idle"))
    write("resources/Skeletons/AdChest.json", AD_CHEST_SKELETON)
    for a in ("open", "close", "idle"):
        write("resources/Animations/AdChest/%s.json" % a,
              {"type": "AnimationReference", "skeletonData": "Skeletons/AdChest", "animationName": a})
    write("resources/UI/AdChestPopup.json", ad_chest_popup())
    write("resources/UI/AdChestPanel.json", ad_chest_panel())
    write("resources/UI/AdChestProgressBar.json", ad_chest_bar())
    write("resources/Templates/ChangeSkinEffect.json", change_skin_effect())
    for path, text in ART.items():
        write_text("art/" + path, text)
    for lang in TERMS:
        write("lang/%s/skins.json" % lang, terms(lang))


if __name__ == "__main__":
    main()
