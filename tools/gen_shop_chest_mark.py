#!/usr/bin/env python3
"""Adds the strange chest's mark to the shop panel (content/resources/UI/ShopPanel.json): in the
header's row of counters, between the hints and the coins, the chest with its lid lifted and light
spilling out under a pulsing badge, shown while the chest in the castle can be opened
(ShopNotificationsCantainer on the header). Also draws the chest picture,
content/art/ui/shop_chest_mark.svg.

Run from anywhere: python3 tools/gen_shop_chest_mark.py (it replaces its own node and component,
so running it again changes nothing).
"""
import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PANEL = os.path.join(CONTENT, "resources", "UI", "ShopPanel.json")
ART = os.path.join(CONTENT, "art", "ui", "shop_chest_mark.svg")
MARK_ID = 98000
MARK_NAME = "StrangeChestMark"

# The strange chest of the castle (purple lid, wooden body, brass lock), its lid lifted on a gold glow.
SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff2a0"/><stop offset="1" stop-color="#ffcf3f" stop-opacity="0"/></radialGradient>
<linearGradient id="w" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9a6b3f"/><stop offset="1" stop-color="#774f2c"/></linearGradient>
<linearGradient id="l" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7a4fa0"/><stop offset="1" stop-color="#4e2f6e"/></linearGradient></defs>
<ellipse cx="60" cy="58" rx="52" ry="34" fill="url(#g)"/>
<path d="M22 62 L98 62 L94 54 L26 54 Z" fill="#ffcf3f" stroke="#2a1b12" stroke-width="3" stroke-linejoin="round"/>
<path d="M16 62 L104 62 L100 110 L20 110 Z" fill="url(#w)" stroke="#2a1b12" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>
<path d="M20 96 L100 96 L100 110 L20 110 Z" fill="#774f2c" stroke="none"/>
<path d="M16 62 L104 62 L100 110 L20 110 Z" fill="none" stroke="#2a1b12" stroke-width="4" stroke-linejoin="round"/>
<path d="M18 50 Q22 16 64 14 Q100 16 106 40 L98 46 Q90 28 62 28 Q30 30 26 54 Z" fill="url(#l)" stroke="#2a1b12" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>
<path d="M50 66 L70 66 L70 88 L50 88 Z" fill="#d9a441" stroke="#2a1b12" stroke-width="3" stroke-linejoin="round"/>
<circle cx="60" cy="76" r="3.5" fill="#2a1b12"/>
<path d="M60 2 L63 10 M88 8 L84 15 M30 8 L34 15 M12 34 L19 37 M108 30 L101 34" fill="none" stroke="#ffcf3f" stroke-width="4" stroke-linecap="round"/>
</svg>
"""


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def mark():
    return {"name": MARK_NAME, "layer": "UI", "id": MARK_ID, "active": False, "components": [
        rect((300, 18), (104, 104), anchor=(0, 0), pivot=(0, 0))], "children": [
        {"name": "Chest", "layer": "UI", "components": [
            rect((0, 0), (104, 104)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/shop_chest_mark.svg"}]},
        {"name": "Badge", "layer": "UI", "components": [
            rect((38, 36), (44, 44)), {"type": "Image", "raycastTarget": False, "sprite": "art/ui/hall_badge.svg"},
            {"type": "Animator", "controller": "UI/PulseAnimator"}]}]}


def main():
    with open(ART, "w") as f:
        f.write(SVG)
    with open(PANEL) as f:
        panel = json.load(f)
    header = next(c for c in panel["root"]["children"] if c["name"] == "Header")
    header["children"] = [c for c in header["children"] if c["name"] != MARK_NAME] + [mark()]
    header["components"] = [c for c in header["components"] if c["type"] != "ShopNotificationsCantainer"] + [
        {"type": "ShopNotificationsCantainer", "ChestNotofocation": {"ref": MARK_ID}}]
    with open(PANEL, "w") as f:
        json.dump(panel, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
