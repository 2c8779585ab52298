#!/usr/bin/env python3
"""The castle's hall panels and marriage panel: the templates "UI/HallPanel" and "UI/MarriagePanel",
and what the castle scene places of them (tools/castle_hub_content.py calls castle_halls).

Each floor's hall panel is the template's tree laid into the scene with ids of its own, so that its
items can name their cells. Run the castle generator to write both the templates and the scene."""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_services_ui import image, node, rect, text  # noqa: E402

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources")
DARK = "#6B4423"
LIGHT = "#F3E3C3"
GOLD = "#FFCF3F"
CELL_X = (-330, -110, 110, 330)

# Item types, states and buy types as the hall panel reads them.
DRESS, DECORATION, FLOOR, RING, ARMOR = 0, 1, 2, 3, 4
LOCKED, AVAILABLE = 0, 2
BASE, TIME, INAPP = 0, 1, 2


def ref(i):
    return {"ref": i}


class Ids:
    def __init__(self, base):
        self.next = base

    def __call__(self):
        self.next += 1
        return self.next


def call(target, method, component, arg=None):
    c = {"target": ref(target), "method": method, "component": component}
    if arg is not None:
        c["arg"] = arg
    return c


def label(name, pos, size, value, font, color=DARK, term=None, cid=None, params=None, bold=True):
    comps = [rect(pos=pos, size=size)] + text(value, font, color, bold, term, cid=cid)
    comps[1].update({"resizeTextForBestFit": True, "resizeTextMinSize": 28, "resizeTextMaxSize": font})
    if params is not None:
        comps.append({"type": "LocalizationParams", "id": params[0], "parameters": params[1]})
    return node(name, comps)


def pic(name, pos, size, sprite, cid=None, color="#FFFFFF", active=True, oid=None, children=None):
    return node(name, [rect(pos=pos, size=size), image(sprite, color, cid=cid)], children, active=active, oid=oid)


# ---------------------------------------------------------------- items
def item(name, key, kind, sprite, price=250, buy=BASE, value="", item_id=None, default=LOCKED, tint=None,
         required="", required_sprite="", gives="", description=None):
    return {"itemName": name, "itemNameKey": key, "itemType": kind, "itemDescription": description or key + "Description",
            "itemSprite": {"upgradeValue": value, "sprite": sprite}, "itemBuyType": buy,
            "itemRequiredDescription": required, "itemRequiredSprite": required_sprite, "itemGivesSprite": gives,
            "price": price, "defaultItemState": default, "itemID": item_id if item_id is not None else name,
            "_tint": tint}


def floor_item(level, price):
    return item("FloorLevel%d" % level, "Hall/floorLevel%d" % level, FLOOR, "art/ui/hall_level.svg", price,
                TIME if level > 1 else BASE, "%d" % level, required="Hall/floorLevel%d" % (level - 1) if level > 1 else "",
                required_sprite="art/ui/hall_level.svg" if level > 1 else "", description="Hall/floorLevelDescription")


def outfit(creature, skin, sprite, tint, price):
    return item("%s_%s" % (creature, skin), "Hall/outfit_%s_%s" % (creature, skin), DRESS, sprite, price, value="",
                item_id=skin, tint=tint, description="Hall/outfitDescription")


def rings(creature):
    # Every creature's last level offers the three wedding goods; only one creature wears one.
    return [item(creature + "SapphireRing", "Hall/sapphireRing", RING, "props/hall_ring_sapphire.svg", 300,
                 value="+2", item_id="SAPPHIRE RING", default=AVAILABLE),
            item(creature + "EmeraldRing", "Hall/emeraldRing", RING, "props/hall_ring_emerald.svg", 400,
                 value="+3", item_id="EMERALD RING", default=AVAILABLE),
            item(creature + "GoldenCrown", "Hall/goldenCrown", RING, "princess/crown.svg", 500,
                 value="+1", item_id="GOLDEN CROWN", default=AVAILABLE)]


def art(items):
    for it in items:
        s = it["itemSprite"]["sprite"]
        if not s.startswith("art/"):
            it["itemSprite"]["sprite"] = "art/" + s
    return items


KNIGHT_PLATE = {"default": "#C9CED6", "gold": "#FFCF3F", "dark": "#5A5F6E"}
OLIVIA_GOWN = {"default": "#D95F8C", "rose": "#F2A7C0", "royal": "#9A5FC4"}

# The halls in the floors' order: 0 the knight's, 1 Olivia's, 2 Sofia's, 3 the frog's.
HALLS = [
    {"name": "KnightHallPanel", "key": "Knight", "owner": 0, "title": "Hall/titleKnight", "message": "KnightHallPanel",
     "levels": [
         [outfit("Knight", "default", "props/hall_plate.svg", KNIGHT_PLATE["default"], 0), floor_item(1, 0),
          item("armchair", "Hall/armchair", DECORATION, "props/hall_armchair.svg", 100, value="+1")],
         [floor_item(2, 100), outfit("Knight", "gold", "props/hall_plate.svg", KNIGHT_PLATE["gold"], 200),
          item("drink", "Hall/drink", DECORATION, "props/hall_drink.svg", 150, value="+2", required="Hall/armchair",
               required_sprite="art/props/hall_armchair.svg")],
         [floor_item(3, 250), outfit("Knight", "dark", "props/hall_plate.svg", KNIGHT_PLATE["dark"], 300),
          item("carpet", "Hall/carpet", DECORATION, "props/hall_carpet.svg", 200)],
         [item("shields", "Hall/shields", DECORATION, "props/hall_shields.svg", 250),
          item("AD CHEST", "Hall/adChest", DECORATION, "ui/goal_chest.svg", 50, item_id="adChest", default=AVAILABLE)],
         []],
     "decorations": [("armchair", "props/hall_armchair.svg", (0.95, 0.3), (0.62, 0.62)),
                     ("drink", "props/hall_drink.svg", (0.42, 0.24), (0.4, 0.48)),
                     ("carpet", "props/hall_carpet.svg", (0.1, 0.06), (1.3, 0.34)),
                     ("shields", "props/hall_shields.svg", (-1.55, 1.05), (0.8, 0.5))],
     "rack": ("props/hall_plate.svg", KNIGHT_PLATE, (-1.95, 0.34))},
    {"name": "OliviaHallPanel", "key": "Princess", "owner": 1, "title": "Hall/titleOlivia", "message": "OliviaHallPanel",
     "levels": [
         [outfit("Princess", "default", "props/hall_gown.svg", OLIVIA_GOWN["default"], 0), floor_item(1, 0)],
         [floor_item(2, 100), outfit("Princess", "rose", "props/hall_gown.svg", OLIVIA_GOWN["rose"], 200),
          item("mirror", "Hall/mirror", DECORATION, "props/hall_mirror.svg", 100)],
         [floor_item(3, 250), outfit("Princess", "royal", "props/hall_gown.svg", OLIVIA_GOWN["royal"], 300),
          item("vase", "Hall/vase", DECORATION, "props/hall_vase.svg", 150)],
         [item("bookshelf", "Hall/bookshelf", DECORATION, "props/hall_bookshelf.svg", 250)],
         rings("Olivia")],
     "decorations": [("mirror", "props/hall_mirror.svg", (1.2, 0.45), (0.5, 0.78)),
                     ("vase", "props/hall_vase.svg", (-0.9, 0.35), (0.4, 0.58)),
                     ("bookshelf", "props/hall_bookshelf.svg", (0.15, 0.5), (0.7, 0.8))],
     "rack": ("props/hall_gown.svg", OLIVIA_GOWN, (1.95, 0.34))},
    {"name": "SofiaHallPanel", "key": "Princess2", "owner": 1, "title": "Hall/titleSofia", "message": "",
     "levels": [
         # The creatures' skin records hold no outfit of Sofia's: her first level is her hall's first level alone.
         [floor_item(1, 0)],
         [floor_item(2, 100), item("flowers", "Hall/flowers", DECORATION, "props/hall_flowers.svg", 100),
          item("lute", "Hall/lute", DECORATION, "props/hall_lute.svg", 150)],
         [floor_item(3, 250), item("rug", "Hall/rug", DECORATION, "props/hall_rug_blue.svg", 200)],
         [item("tapestry", "Hall/tapestry", DECORATION, "castle/banner.svg", 250)],
         rings("Sofia")],
     "decorations": [("flowers", "props/hall_flowers.svg", (-1.0, 0.35), (0.4, 0.58)),
                     ("lute", "props/hall_lute.svg", (1.1, 0.4), (0.36, 0.62)),
                     ("rug", "props/hall_rug_blue.svg", (0.1, 0.06), (1.3, 0.34)),
                     ("tapestry", "castle/banner.svg", (-1.9, 1.1), (0.34, 0.62))],
     "rack": None},
    {"name": "FrogHallPanel", "key": "Frog", "owner": 1, "title": "Hall/titleFrog", "message": "FrogHallPanel",
     "levels": [
         [item("Frog_default", "Hall/outfit_Frog_default", DRESS, "ui/frog.svg", 0, item_id="default",
               description="Hall/outfitDescription"), floor_item(1, 0)],
         [floor_item(2, 100), outfit("Frog", "crown", "princess/crown.svg", None, 200),
          item("lilypad", "Hall/lilypad", DECORATION, "props/hall_lilypad.svg", 100)],
         [floor_item(3, 250), item("pond", "Hall/pond", DECORATION, "props/hall_pond.svg", 200)],
         [item("frogShelf", "Hall/bookshelf", DECORATION, "props/hall_bookshelf.svg", 250, item_id="frogShelf")],
         rings("Frog")],
     "decorations": [("lilypad", "props/hall_lilypad.svg", (0.9, 0.16), (0.7, 0.35)),
                     ("pond", "props/hall_pond.svg", (0.1, 0.1), (1.3, 0.45)),
                     ("frogShelf", "props/hall_bookshelf.svg", (-1.1, 0.5), (0.7, 0.8))],
     "rack": ("princess/crown.svg", {"crown": None}, (1.95, 0.3))},
]


# ---------------------------------------------------------------- the hall panel
def cell(ids, panel_id, name, pos, it, square, on_click):
    """An item cell: its look by state (lock, glow, clock, tick), the selection frame, the icon."""
    anim = ids()
    marks = {k: ids() for k in ("locked", "available", "upgrading", "bought", "selected")}
    bg = ids()
    icon = pic("Icon", (0, 0), (112, 112), it["itemSprite"]["sprite"] if it else "", color=(it or {}).get("_tint") or "#FFFFFF")
    children = [
        pic("Glow", (0, 0), (196, 196), "art/ui/hall_glow.svg", active=False, oid=marks["available"]),
        icon,
        pic("Lock", (52, -52), (58, 68), "art/ui/hall_lock.svg", oid=marks["locked"]),
        pic("Clock", (52, -52), (64, 64), "art/ui/hall_clock.svg", active=False, oid=marks["upgrading"]),
        pic("Tick", (52, -52), (64, 64), "art/ui/hall_tick.svg", active=False, oid=marks["bought"]),
        pic("Selected", (0, 0), (200, 200), "art/ui/hall_selected.svg", active=False, oid=marks["selected"]),
    ]
    if it and it["itemSprite"]["upgradeValue"] and it["itemType"] != FLOOR:
        children.append(label("Value", (0, -56), (140, 44), it["itemSprite"]["upgradeValue"], 32, GOLD))
    if it and it["itemType"] == FLOOR:
        children.append(label("Level", (0, -6), (80, 50), it["itemSprite"]["upgradeValue"], 40, LIGHT))
    comps = [rect(pos=pos, size=(170, 170)),
             image("art/ui/hall_cell_square.svg" if square else "art/ui/hall_cell_round.svg", ray=True, cid=bg),
             {"type": "Button", "targetGraphic": ref(bg), "onClick": on_click},
             {"type": "Animator", "id": anim},
             {"type": "UI_HallPanelCell", "animator": ref(anim), "lockedMark": ref(marks["locked"]),
              "availableMark": ref(marks["available"]), "upgradingMark": ref(marks["upgrading"]),
              "boughtMark": ref(marks["bought"]), "selectedMark": ref(marks["selected"])}]
    return node(name, comps, children), anim


def clean(it, anim):
    out = {k: v for k, v in it.items() if not k.startswith("_")}
    if anim is not None:
        out["animator"] = ref(anim)
    return out


def hall_panel(hall, base, panel_id, extra_fields=None):
    """The tree of one hall panel (inactive until its hall's button opens it); ids from base."""
    ids = Ids(base)
    ui_panel = ids()
    knight = hall["owner"] == 0
    f = {}  # the hall panel's references

    def ident(key):
        f[key] = ids()
        return f[key]

    def cid(key):
        return ident(key)

    levels, pages, tab_images = [], [], []
    for lv, items in enumerate(art(level) for level in copy.deepcopy(hall["levels"])):
        cells, kept = [], []
        for n, it in enumerate(items):
            c, anim = cell(ids, panel_id, "Cell%d" % n, (CELL_X[n], 0), it, it["itemType"] == FLOOR,
                           [call(panel_id, "ItemPressed", "UI_HallPanel2", n)])
            cells.append(c)
            kept.append(clean(it, anim))
        if knight and lv == len(hall["levels"]) - 1:
            # The knight's two armours and the ring his creatures wear, each with a cell of its own.
            royal = art([item("RoyalArmor", "Hall/royalArmor", ARMOR, "props/hall_plate.svg", 0, INAPP, item_id="2",
                              tint="#2F6DB5", description="Hall/royalArmorDescription")])[0]
            diamond = art([item("DiamondArmor", "Hall/diamondArmor", ARMOR, "props/hall_plate.svg", 0, INAPP, item_id="3",
                                tint="#7FD3F0", description="Hall/diamondArmorDescription")])[0]
            c, anim = cell(ids, panel_id, "RoyalArmor", (CELL_X[0], 0), royal, False, [call(panel_id, "ArmorItemPressed", "UI_HallPanel2", 0)])
            cells.append(c)
            f["royalArmor"] = clean(royal, anim)
            c, anim = cell(ids, panel_id, "DiamondArmor", (CELL_X[1], 0), diamond, False, [call(panel_id, "ArmorItemPressed", "UI_HallPanel2", 1)])
            cells.append(c)
            f["diamondArmor"] = clean(diamond, anim)
            ring = item("Ring", "Hall/noRing", RING, "art/props/hall_ring_sapphire.svg", 0)
            c, anim = cell(ids, panel_id, "WornRing", (CELL_X[2], 0), ring, False, [call(panel_id, "RingAndCrowItemPressed", "UI_HallPanel2", 0)])
            # The worn ring's picture is set when one is bought.
            icon_id = ids()
            c["children"][1]["components"][1]["id"] = icon_id
            f["ringImage"] = ref(icon_id)
            f["ringAnimator"] = ref(anim)
            cells.append(c)
        page = ids()
        pages.append(ref(page))
        tab = ids()
        tab_images.append(ref(tab))
        levels.append({"floorName": "%d" % (lv + 1), "floorItems": kept})
        cells_node = node("Level%d" % (lv + 1), [rect(pos=(0, 0), size=(900, 200))], cells, active=lv == 0, oid=page)
        levels[-1]["_page"] = cells_node
        levels[-1]["_tab"] = tab
    pages_id = ids()
    tabs = []
    for lv, level in enumerate(levels):
        tabs.append(node("Tab%d" % (lv + 1), [
            rect(pos=(-360 + 180 * lv, 0), size=(160, 96)), image("art/ui/hall_tab.svg", ray=True, cid=level["_tab"]),
            {"type": "Button", "targetGraphic": ref(level["_tab"]),
             "onClick": [call(panel_id, "SelectLevel", "UI_HallPanel2", lv), call(pages_id, "ShowPage", "UI_HallLevelPages", lv)]}],
            [label("Number", (0, 0), (100, 70), "%d" % (lv + 1), 48, LIGHT, bold=True)]))
    page_nodes = [lv.pop("_page") for lv in levels]
    for lv in levels:
        lv.pop("_tab")

    close = [call(ui_panel, "Hide", "UI_Panel")]
    # Header: the hall's name and level, then its figures.
    level_params = ident("curLevelLocalize")
    header = node("Header", [rect((0.5, 1), (0.5, 1), (0, -40), (820, 150)), image("art/ui/header_green.svg")], [
        label("Title", (0, 8), (720, 100), hall["key"], 60, LIGHT, term=hall["title"])])
    level = label("FloorLevel", (0, 0), (420, 64), "Level 1", 44, DARK, term="Hall/level",
                  params=(level_params, [{"name": "num", "value": "1"}]))
    level["components"][0].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -190]})
    figures = []
    if knight:
        figures.append(node("Lives", [rect(pos=(0, 0), size=(520, 90))], [
            pic("Heart", (-200, 0), (70, 64), "art/ui/heart.svg"),
            label("Label", (-20, 0), (260, 60), "Max lives", 36, DARK, term="Hall/maxLives"),
            label("Value", (170, 0), (120, 70), "5", 48, "#D9534F", cid=cid("UI_KnightMaxLifes"))]))
    else:
        cooldown = ident("coinCooldownLocal")
        figures += [
            node("Capacity", [rect(pos=(-300, 0), size=(300, 120))], [
                label("Label", (0, 30), (280, 50), "Capacity", 32, DARK, term="Hall/capacity"),
                pic("Coin", (-50, -25), (52, 52), "art/ui/coin.svg"),
                label("Value", (30, -25), (120, 56), "0", 44, "#A8782A", cid=cid("UI_PrincessMaxCoins"))]),
            node("Income", [rect(pos=(0, 0), size=(300, 120))], [
                label("Label", (0, 30), (280, 50), "Income", 32, DARK, term="Hall/income"),
                pic("Coin", (-50, -25), (52, 52), "art/ui/coin.svg"),
                label("Value", (30, -25), (120, 56), "+0", 44, "#A8782A", cid=cid("UI_PrincessAddCoins"))]),
            node("Cooldown", [rect(pos=(300, 0), size=(300, 120))], [
                pic("Clock", (0, 30), (52, 52), "art/ui/hall_clock.svg"),
                label("Value", (0, -25), (280, 56), "Every 5 min", 32, DARK, term="Hall/cooldown",
                      params=(cooldown, [{"name": "quant", "value": "5"}]))])]
    figures_node = node("Figures", [rect((0.5, 1), (0.5, 1), (0, -300), (900, 130))], figures)
    tabs_node = node("Tabs", [rect((0.5, 1), (0.5, 1), (0, -440), (900, 100))], tabs)
    pages_node = node("Levels", [rect((0.5, 1), (0.5, 1), (0, -610), (900, 200)),
                                 {"type": "UI_HallLevelPages", "id": pages_id, "panel": ref(panel_id), "pages": pages, "tabs": tab_images,
                                  "tabSprite": "art/ui/hall_tab.svg", "tabSelectedSprite": "art/ui/hall_tab_selected.svg"}],
                      page_nodes)

    # The selected item: ribbon and name, icon, description, what it gives and opens, requirement.
    lenta, name_loc, name_text = ident("Lenta"), ident("itemNameLocalize"), ids()
    icon_frame, icon, value = ident("UI_ItemIconContainer"), ident("UI_ItemIcon"), ident("UI_ItemValue")
    # A wooden plate carries the name; a floor level's ribbon lies over it.
    plate = node("NamePlate", [rect((0.5, 1), (0.5, 1), (0, -785), (620, 100)), image("art/ui/plate_level.svg")])
    ribbon = node("Ribbon", [rect((0.5, 1), (0.5, 1), (0, -790), (760, 120)), image("art/ui/hall_ribbon_green.svg", cid=lenta)])
    name = node("ItemName", [rect((0.5, 1), (0.5, 1), (0, -780), (600, 80))] + text("", 46, LIGHT, True, cid=name_text))
    name["components"][1].update({"resizeTextForBestFit": True, "resizeTextMinSize": 28, "resizeTextMaxSize": 46})
    name["components"].append({"type": "Localize", "id": name_loc, "term": "Hall/armchair"})
    icon_node = node("ItemIcon", [rect((0.5, 1), (0.5, 1), (-300, -990), (200, 200))], [
        node("Frame", [rect(size=(80, 80)), image("art/ui/hall_cell_round.svg", cid=icon_frame)], [
            node("Icon", [rect(size=(80, 80)), image("", cid=icon)])]),
        label("Value", (0, -120), (200, 56), "", 44, "#A8782A", cid=value)])
    # The frame is drawn 2.4 times its size; the icon inside at 0.8 of the frame.
    icon_node["children"][0]["scale"] = 2.4
    icon_node["children"][0]["children"][0]["scale"] = 0.8

    desc_loc, desc_text = ident("itemDescriptionLocalize"), ids()
    desc_icon, desc_value = ident("UI_DescriptionItemIcon"), ident("UI_DescriptionItemValue")
    give, give2, nxt = ident("giveImage"), ident("secondgiveImage"), ident("unlockNextImage")
    description = node("Description", [rect((0.5, 1), (0.5, 1), (80, -970), (600, 240))], [
        node("Text", [rect(pos=(0, 50), size=(600, 130))] + text("", 34, DARK, False, cid=desc_text) +
             [{"type": "Localize", "id": desc_loc, "term": "Hall/armchairDescription"}]),
        node("Second", [rect(pos=(-200, -60), size=(180, 70))], [
            pic("Icon", (-50, 0), (60, 60), "", cid=desc_icon),
            label("Value", (40, 0), (110, 60), "", 40, "#A8782A", cid=desc_value)]),
        node("Gives", [rect(pos=(20, -60), size=(80, 80))], [pic("Icon", (0, 0), (70, 70), "", cid=give)], active=False),
        node("GivesSecond", [rect(pos=(110, -60), size=(80, 80))], [pic("Icon", (0, 0), (70, 70), "", cid=give2)], active=False),
        node("Next", [rect(pos=(250, -60), size=(200, 90))], [
            label("Label", (-40, 0), (120, 50), "Next", 28, DARK, term="Hall/next"),
            pic("Icon", (60, 0), (70, 70), "", cid=nxt)], active=False)], oid=ident("DescriptionContainer"))
    second_text = node("Description2", [rect((0.5, 1), (0.5, 1), (120, -1090), (600, 60))] + text("", 30, DARK, cid=ident("UI_ItemDescription2")),
                       active=False)

    req_params, req_icon = ident("requiredParamsLocalize"), ident("UI_RequiredIcon")
    required = node("Requirement", [rect((0.5, 1), (0.5, 1), (0, -1190), (900, 100)), image(color="#D9534F33")], [
        node("Text", [rect(pos=(-60, 0), size=(640, 80))] + text("Requires", 36, "#A33E3B", True, term="Hall/requires") +
             [{"type": "LocalizationParams", "id": req_params, "parameters": [{"name": "item", "value": "", "localize": True}]}]),
        node("IconHolder", [rect(pos=(330, 0), size=(80, 80))], [pic("Icon", (0, 0), (80, 80), "", cid=req_icon)],
             oid=ident("UI_RequitedIconHolder"))], active=False, oid=ident("RequiredDescriptionContainer"))

    buy_loc, buy_text, coin_count, button_img = ident("buyButtonLocalize"), ids(), ident("coinCountText"), ids()
    timer_text = ident("timerText")
    buttons = node("Buttons", [rect((0.5, 1), (0.5, 1), (0, -1330), (900, 170))], [
        node("Timer", [rect(pos=(-330, 0), size=(220, 80)), image("art/castle/bar_back.svg")], [
            pic("Clock", (-80, 0), (56, 56), "art/ui/hall_clock.svg"),
            label("Time", (25, 0), (150, 56), "", 36, LIGHT, cid=timer_text)], active=False, oid=ident("timerFrame")),
        label("TimeDescription", (330, 0), (220, 80), "Built in time", 28, DARK, term="Hall/timeDescription"),
        node("Buy", [rect(pos=(0, 0), size=(440, 150)), image("art/ui/button_green.svg", ray=True, cid=button_img),
                     {"type": "Button", "targetGraphic": ref(button_img),
                      "spriteState": {"pressedSprite": "art/ui/button_green_pressed.svg"},
                      "onClick": [call(panel_id, "BuyItem", "UI_HallPanel2")]}], [
            node("Content", [rect(pos=(0, 6), size=(400, 130))], [
                node("Label", [rect(pos=(0, 28), size=(380, 64))] + text("BUY", 46, LIGHT, True, cid=buy_text) +
                     [{"type": "Localize", "id": buy_loc, "term": "Menu/buy"}]),
                pic("Coin", (-60, -30), (50, 50), "art/ui/coin.svg", oid=ident("coinImg")),
                label("Price", (40, -30), (150, 56), "", 42, GOLD, cid=coin_count)], oid=None),
            label("Free", (0, 100), (240, 56), "FREE", 40, "#5FB548", term="Hall/free")], oid=ident("buyButton"))],
        active=False, oid=ident("ButtonsContainer"))
    buttons["children"][1]["id"] = ident("UI_TimeDescription")
    buttons["children"][1]["active"] = False
    free = buttons["children"][2]["children"][1]
    free["id"] = ident("freeActivate")
    free["active"] = False
    content = buttons["children"][2]["children"][0]
    content["components"][0]["id"] = ident("buyButtonTextContainer")
    description["components"][0]["id"] = ident("itemDescription")

    close_img = ids()
    close_button = node("Close", [rect((1, 1), (1, 1), (-40, -40), (110, 110)), image("art/ui/hall_close.svg", ray=True, cid=close_img),
                                  {"type": "Button", "targetGraphic": ref(close_img), "onClick": close}])
    card = node("Card", [rect(pos=(0, 0), size=(1000, 1520)), image("art/ui/panel_offer.svg", ray=True)],
                [header, level, figures_node, tabs_node, pages_node, plate, ribbon, name, icon_node, description, second_text,
                 required, buttons, close_button])
    dim_img = ids()
    dim = node("Dim", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image(color="#1B1410B3", ray=True, cid=dim_img),
                       {"type": "Button", "targetGraphic": ref(dim_img), "transition": 0, "onClick": close}])

    refs = {k: ref(v) for k, v in f.items() if isinstance(v, int)}
    panel = {"type": "UI_HallPanel2", "id": panel_id, "creatureKeyName": hall["key"], "panelOwner": hall["owner"],
             "floorLevels": levels, "GreenLenta": "art/ui/hall_ribbon_green.svg", "RedLenta": "art/ui/hall_ribbon_red.svg",
             "PurpleLenta": "art/ui/hall_ribbon_purple.svg", "ItemIconContainer_Circle": "art/ui/hall_cell_round.svg",
             "ItemIconContainer_Square": "art/ui/hall_cell_square.svg"}
    panel.update(refs)
    for k in ("royalArmor", "diamondArmor", "ringImage", "ringAnimator"):
        if k in f:
            panel[k] = f[k]
    panel.update(extra_fields or {})
    ui = {"type": "UI_Panel", "id": ui_panel, "isBlockPanel": True}
    if hall["message"]:
        ui.update({"sendEvents": True, "eventMessage": hall["message"]})
    root = node(hall["name"], [rect((0, 0), (1, 1), (0, 0), (0, 0)), ui, panel], [dim, card], active=False)
    return root, ui_panel


# ---------------------------------------------------------------- the marriage panel
def marriage_panel(base):
    ids = Ids(base)
    ui_panel, marrage = ids(), ids()
    buy_loc, bonus_loc, icon, cost, buy_img, dim_img, close_img = (ids() for _ in range(7))
    figures, entries = [], []
    for name, sprite, term in (("Princess", "art/ui/hall_portrait_olivia.svg", "Hall/ringOlivia"),
                               ("Princess2", "art/ui/hall_portrait_sofia.svg", "Hall/ringSofia"),
                               ("Frog", "art/ui/frog.svg", "Hall/ringFrog")):
        oid = ids()
        figures.append(pic(name, (-220, 0), (300, 320), sprite, active=False, oid=oid))
        entries.append({"name": name, "skeletonObject": ref(oid), "weddingItem": term})
    close = [call(ui_panel, "Hide", "UI_Panel")]
    card = node("Card", [rect(pos=(0, 0), size=(940, 1040)), image("art/ui/panel_offer.svg", ray=True)], [
        node("Header", [rect((0.5, 1), (0.5, 1), (0, -40), (820, 150)), image("art/ui/header_red.svg")], [
            label("Title", (0, 8), (720, 100), "A royal wedding", 56, LIGHT, term="Hall/marriageTitle")]),
        label("Offer", (0, 300), (820, 80), "", 44, DARK, term="Hall/ringOlivia", cid=None),
        node("Figure", [rect(pos=(0, 40), size=(900, 360))], figures + [
            pic("Ring", (220, 0), (240, 240), "art/props/hall_ring_sapphire.svg", cid=icon)]),
        node("Bonus", [rect(pos=(0, -200), size=(820, 100))] + text("", 36, DARK) + [{"type": "Localize", "id": bonus_loc, "term": ""}]),
        node("Buy", [rect(pos=(0, -380), size=(440, 150)), image("art/ui/button_green.svg", ray=True, cid=buy_img),
                     {"type": "Button", "targetGraphic": ref(buy_img), "spriteState": {"pressedSprite": "art/ui/button_green_pressed.svg"},
                      "onClick": [call(marrage, "Buy", "UI_MarragePanel")]}], [
            label("Label", (0, 28), (380, 64), "BUY", 46, LIGHT, term="Menu/buy"),
            pic("Coin", (-60, -30), (50, 50), "art/ui/coin.svg"),
            label("Price", (40, -30), (150, 56), "", 42, GOLD, cid=cost)]),
        node("Close", [rect((1, 1), (1, 1), (-40, -40), (110, 110)), image("art/ui/hall_close.svg", ray=True, cid=close_img),
                       {"type": "Button", "targetGraphic": ref(close_img), "onClick": close}])])
    card["children"][1]["components"][-1]["id"] = buy_loc
    dim = node("Dim", [rect((0, 0), (1, 1), (0, 0), (0, 0)), image(color="#1B1410B3", ray=True, cid=dim_img),
                       {"type": "Button", "targetGraphic": ref(dim_img), "transition": 0, "onClick": close}])
    comp = {"type": "UI_MarragePanel", "id": marrage, "panel": ref(ui_panel), "buyWeddingItem": ref(buy_loc),
            "bonusDescription": ref(bonus_loc), "weddingItemIcon": ref(icon), "cost": ref(cost), "princesses": entries}
    root = node("MarriagePanel", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "UI_Panel", "id": ui_panel, "isBlockPanel": True}, comp],
                [dim, card], active=False)
    return root


def write_template(name, root):
    with open(os.path.join(RES, "UI", name + ".json"), "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def templates():
    root, _ = hall_panel(HALLS[0], 100, 100)
    root["active"] = True
    write_template("HallPanel", root)
    root = marriage_panel(100)
    root["active"] = True
    write_template("MarriagePanel", root)
