#!/usr/bin/env python3
"""Draws the hall panels' sprites (content/art/ui/hall_*.svg) and the hall goods seen in the castle
(content/art/props/hall_*.svg): item cells and their marks, ribbons, tabs, the badge, the creatures'
portraits, rings, furniture and racks. Run from anywhere: python3 tools/gen_hall_art.py"""
import os

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art")
OUTLINE = "#2a1b12"


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>\n" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s%s\n</svg>\n'
            % (w, h, w, h, d, body))


def grad(gid, top, bottom):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, top, bottom))


def cell(square, base, shade):
    if square:
        shape = '<rect x="4" y="4" width="112" height="112" rx="14" fill="url(#c)" stroke="%s" stroke-width="4"/>' % OUTLINE
        inner = '<rect x="14" y="14" width="92" height="92" rx="9" fill="none" stroke="#f3e3c3" stroke-width="2" opacity="0.5"/>'
    else:
        shape = '<circle cx="60" cy="60" r="56" fill="url(#c)" stroke="%s" stroke-width="4"/>' % OUTLINE
        inner = '<circle cx="60" cy="60" r="45" fill="none" stroke="#f3e3c3" stroke-width="2" opacity="0.5"/>'
    return svg(120, 120, shape + inner, grad("c", base, shade))


def ribbon(base, shade):
    body = ('<path d="M4 14 L40 14 L40 62 L4 62 L18 38 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M356 14 L320 14 L320 62 L356 62 L342 38 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            '<rect x="30" y="4" width="300" height="52" rx="6" fill="url(#r)" stroke="%s" stroke-width="3"/>'
            '<rect x="38" y="10" width="284" height="10" rx="4" fill="#ffffff" opacity="0.2"/>') % (
        shade, OUTLINE, shade, OUTLINE, OUTLINE)
    return svg(360, 66, body, grad("r", base, shade))


def ring(stone, stone_shade):
    body = ('<ellipse cx="50" cy="62" rx="32" ry="30" fill="none" stroke="%s" stroke-width="13"/>'
            '<ellipse cx="50" cy="62" rx="32" ry="30" fill="none" stroke="url(#g)" stroke-width="8"/>'
            '<path d="M34 30 L50 8 L66 30 L50 44 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M41 28 L50 15 L55 26 Z" fill="#ffffff" opacity="0.45"/>'
            '<path d="M50 44 L66 30 L50 32 Z" fill="%s"/>') % (OUTLINE, stone, OUTLINE, stone_shade)
    return svg(100, 100, body, grad("g", "#ffcf3f", "#d19a12"))


def portrait(hair, hair_shade, dress, extra=""):
    body = ('<path d="M20 150 Q20 104 70 100 Q120 104 120 150 Z" fill="%s" stroke="%s" stroke-width="3"/>'
            '<path d="M28 62 Q26 16 70 14 Q114 16 112 62 L112 112 L28 112 Z" fill="%s" stroke="%s" stroke-width="3"/>'
            '<ellipse cx="70" cy="66" rx="32" ry="36" fill="#f6d2b4" stroke="%s" stroke-width="3"/>'
            '<path d="M38 52 Q52 26 70 28 Q92 26 104 52 Q86 40 70 42 Q52 40 38 52 Z" fill="%s"/>'
            '<circle cx="58" cy="68" r="4" fill="%s"/><circle cx="82" cy="68" r="4" fill="%s"/>'
            '<path d="M60 86 Q70 94 80 86" fill="none" stroke="#a8483a" stroke-width="3" stroke-linecap="round"/>'
            '<circle cx="50" cy="80" r="6" fill="#e89a8a" opacity="0.6"/><circle cx="90" cy="80" r="6" fill="#e89a8a" opacity="0.6"/>%s'
            ) % (dress, OUTLINE, hair, OUTLINE, OUTLINE, hair_shade, OUTLINE, OUTLINE, extra)
    return svg(140, 150, body)


def mark_lock():
    return svg(60, 70, '<path d="M16 32 L16 22 Q16 6 30 6 Q44 6 44 22 L44 32" fill="none" stroke="%s" stroke-width="9"/>'
                       '<path d="M16 32 L16 22 Q16 6 30 6 Q44 6 44 22 L44 32" fill="none" stroke="#9aa1ad" stroke-width="5"/>'
                       '<rect x="6" y="30" width="48" height="36" rx="7" fill="url(#l)" stroke="%s" stroke-width="3"/>'
                       '<circle cx="30" cy="46" r="5" fill="%s"/><rect x="28" y="46" width="4" height="11" fill="%s"/>'
               % (OUTLINE, OUTLINE, OUTLINE, OUTLINE), grad("l", "#d9a441", "#a8782a"))


def token(size, top, bottom, symbol):
    """A round coloured token with a light symbol on it (tick, clock, badge, close)."""
    c = size / 2
    return svg(size, size, '<circle cx="%g" cy="%g" r="%g" fill="url(#t)" stroke="%s" stroke-width="3"/>%s'
               % (c, c, c - 4, OUTLINE, symbol), grad("t", top, bottom))


def mark_tick():
    return token(64, "#5fb548", "#47883a",
                 '<path d="M18 33 L28 43 L47 22" fill="none" stroke="#f3e3c3" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')


def mark_clock():
    return token(64, "#4a8fd6", "#376ba0",
                 '<circle cx="32" cy="32" r="20" fill="#f3e3c3" stroke="%s" stroke-width="2"/>'
                 '<path d="M32 18 L32 32 L42 38" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (OUTLINE, OUTLINE))


def mark_glow():
    return svg(130, 130, '<circle cx="65" cy="65" r="60" fill="none" stroke="#ffcf3f" stroke-width="6" opacity="0.9"/>'
                         '<circle cx="65" cy="65" r="53" fill="none" stroke="#fff1b8" stroke-width="3" opacity="0.7"/>')


def mark_selected():
    return svg(140, 140, '<rect x="5" y="5" width="130" height="130" rx="20" fill="none" stroke="%s" stroke-width="4"/>'
                         '<rect x="8" y="8" width="124" height="124" rx="18" fill="none" stroke="#ffcf3f" stroke-width="6"/>' % OUTLINE)


def tab(base, shade):
    return svg(150, 90, '<path d="M6 86 L14 12 Q16 4 26 4 L124 4 Q134 4 136 12 L144 86 Z" fill="url(#b)" stroke="%s" stroke-width="3"/>'
                        '<rect x="22" y="10" width="106" height="10" rx="4" fill="#ffffff" opacity="0.2"/>' % OUTLINE,
               grad("b", base, shade))


def badge():
    return token(60, "#e8645f", "#b33d39", '<rect x="26" y="13" width="8" height="22" rx="3" fill="#f3e3c3"/><circle cx="30" cy="44" r="4.5" fill="#f3e3c3"/>')


def close_button():
    return token(90, "#d9534f", "#a33e3b", '<path d="M30 30 L60 60 M60 30 L30 60" stroke="#f3e3c3" stroke-width="9" stroke-linecap="round"/>')


def hall_level():
    return svg(100, 100, '<rect x="18" y="34" width="64" height="58" fill="url(#s)" stroke="%s" stroke-width="3"/>'
                         '<path d="M12 36 L12 18 L24 18 L24 26 L36 26 L36 18 L50 18 L50 26 L64 26 L64 18 L76 18 L76 26 L88 26 L88 36 Z" fill="#8a8f96" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                         '<path d="M40 92 L40 66 Q50 54 60 66 L60 92 Z" fill="#774f2c" stroke="%s" stroke-width="3"/>'
                         '<rect x="26" y="44" width="12" height="14" rx="3" fill="#ffcf3f" stroke="%s" stroke-width="2"/>'
                         '<rect x="62" y="44" width="12" height="14" rx="3" fill="#ffcf3f" stroke="%s" stroke-width="2"/>'
               % (OUTLINE, OUTLINE, OUTLINE, OUTLINE, OUTLINE), grad("s", "#a7adb4", "#6a6e74"))


def armchair():
    return svg(120, 120, '<rect x="22" y="10" width="76" height="70" rx="16" fill="url(#a)" stroke="%s" stroke-width="3"/>'
                         '<rect x="12" y="58" width="96" height="34" rx="10" fill="#9e3b3b" stroke="%s" stroke-width="3"/>'
                         '<rect x="6" y="46" width="22" height="50" rx="9" fill="#8a2f2f" stroke="%s" stroke-width="3"/>'
                         '<rect x="92" y="46" width="22" height="50" rx="9" fill="#8a2f2f" stroke="%s" stroke-width="3"/>'
                         '<rect x="16" y="92" width="10" height="22" fill="#774f2c" stroke="%s" stroke-width="3"/>'
                         '<rect x="94" y="92" width="10" height="22" fill="#774f2c" stroke="%s" stroke-width="3"/>'
                         '<circle cx="44" cy="34" r="3" fill="#ffcf3f"/><circle cx="60" cy="30" r="3" fill="#ffcf3f"/><circle cx="76" cy="34" r="3" fill="#ffcf3f"/>'
               % ((OUTLINE,) * 6), grad("a", "#c0504d", "#8a2f2f"))


def drink():
    return svg(100, 120, '<rect x="10" y="88" width="80" height="10" rx="4" fill="#9a6b3f" stroke="%s" stroke-width="3"/>'
                         '<rect x="46" y="98" width="8" height="18" fill="#774f2c" stroke="%s" stroke-width="3"/>'
                         '<path d="M30 30 L70 30 Q70 66 50 70 Q30 66 30 30 Z" fill="url(#w)" stroke="%s" stroke-width="3"/>'
                         '<path d="M33 40 L67 40 Q65 62 50 64 Q35 62 33 40 Z" fill="#8e1f3a"/>'
                         '<rect x="47" y="70" width="6" height="12" fill="#d9a441" stroke="%s" stroke-width="2"/>'
                         '<rect x="36" y="80" width="28" height="8" rx="3" fill="#d9a441" stroke="%s" stroke-width="2"/>'
               % ((OUTLINE,) * 5), grad("w", "#ffcf3f", "#d19a12"))


def carpet(base, shade, trim):
    return svg(200, 60, '<ellipse cx="100" cy="30" rx="96" ry="26" fill="url(#p)" stroke="%s" stroke-width="3"/>'
                        '<ellipse cx="100" cy="30" rx="74" ry="17" fill="none" stroke="%s" stroke-width="4"/>'
                        '<ellipse cx="100" cy="30" rx="30" ry="8" fill="%s"/>' % (OUTLINE, trim, trim), grad("p", base, shade))


def mirror():
    return svg(90, 140, '<ellipse cx="45" cy="58" rx="36" ry="50" fill="url(#f)" stroke="%s" stroke-width="4"/>'
                        '<ellipse cx="45" cy="58" rx="27" ry="40" fill="#b9d6e6" stroke="%s" stroke-width="2"/>'
                        '<path d="M30 40 Q36 28 48 26" stroke="#ffffff" stroke-width="5" fill="none" opacity="0.6" stroke-linecap="round"/>'
                        '<rect x="38" y="106" width="14" height="22" fill="#a8782a" stroke="%s" stroke-width="3"/>'
                        '<rect x="22" y="126" width="46" height="10" rx="4" fill="#a8782a" stroke="%s" stroke-width="3"/>'
               % ((OUTLINE,) * 4), grad("f", "#ffcf3f", "#a8782a"))


def vase(flower):
    return svg(90, 130, '<path d="M45 60 L30 20 M45 60 L45 12 M45 60 L62 22" stroke="#47883a" stroke-width="4"/>'
                        '<circle cx="30" cy="20" r="10" fill="%s" stroke="%s" stroke-width="2"/><circle cx="45" cy="12" r="10" fill="%s" stroke="%s" stroke-width="2"/>'
                        '<circle cx="62" cy="22" r="10" fill="%s" stroke="%s" stroke-width="2"/>'
                        '<path d="M28 58 L62 58 Q76 90 58 124 L32 124 Q14 90 28 58 Z" fill="url(#v)" stroke="%s" stroke-width="3"/>'
                        '<path d="M24 84 Q45 92 66 84" stroke="#f3e3c3" stroke-width="3" fill="none"/>'
               % (flower, OUTLINE, flower, OUTLINE, flower, OUTLINE, OUTLINE), grad("v", "#4a8fd6", "#2f5f8f"))


def lute():
    return svg(80, 140, '<rect x="34" y="6" width="12" height="64" rx="4" fill="#774f2c" stroke="%s" stroke-width="3"/>'
                        '<ellipse cx="40" cy="98" rx="32" ry="38" fill="url(#u)" stroke="%s" stroke-width="3"/>'
                        '<circle cx="40" cy="92" r="10" fill="#3d2a1a"/>'
                        '<path d="M37 10 L37 120 M43 10 L43 120" stroke="#f3e3c3" stroke-width="1.5"/>'
               % (OUTLINE, OUTLINE), grad("u", "#c98a4b", "#8c5a2c"))


def bookshelf():
    books = "".join('<rect x="%d" y="%d" width="12" height="30" fill="%s" stroke="%s" stroke-width="2"/>' % (x, y, c, OUTLINE)
                    for y in (14, 56) for x, c in ((14, "#2f6db5"), (28, "#9e3b3b"), (42, "#5fb548"), (56, "#d9a441"), (70, "#7a4a8c")))
    return svg(100, 110, '<rect x="6" y="4" width="88" height="102" rx="4" fill="url(#h)" stroke="%s" stroke-width="3"/>'
                         '<rect x="6" y="46" width="88" height="8" fill="#774f2c" stroke="%s" stroke-width="2"/>%s'
               % (OUTLINE, OUTLINE, books), grad("h", "#9a6b3f", "#774f2c"))


def lilypad():
    return svg(120, 60, '<ellipse cx="60" cy="34" rx="54" ry="22" fill="url(#y)" stroke="%s" stroke-width="3"/>'
                        '<path d="M60 34 L104 26 L100 40 Z" fill="#5b8fc0"/>'
                        '<circle cx="40" cy="24" r="9" fill="#f2a7c0" stroke="%s" stroke-width="2"/><circle cx="40" cy="24" r="3" fill="#ffcf3f"/>'
               % (OUTLINE, OUTLINE), grad("y", "#7cc461", "#47883a"))


def pond():
    return svg(200, 70, '<ellipse cx="100" cy="40" rx="94" ry="26" fill="#8a8f96" stroke="%s" stroke-width="3"/>'
                        '<ellipse cx="100" cy="38" rx="80" ry="19" fill="url(#o)"/>'
                        '<path d="M60 36 Q80 30 100 36 M110 42 Q126 36 142 42" stroke="#ffffff" stroke-width="3" fill="none" opacity="0.5"/>'
               % OUTLINE, grad("o", "#6fb4e0", "#3b7fb0"))


def shields():
    return svg(140, 90, ''.join('<path d="M%d 10 L%d 10 L%d 50 Q%d 80 %d 84 Q%d 80 %d 50 Z" fill="%s" stroke="%s" stroke-width="3"/>'
                                '<path d="M%d 24 L%d 60" stroke="#ffcf3f" stroke-width="5"/>'
                                % (x, x + 40, x + 40, x + 40, x + 20, x, x, c, OUTLINE, x + 20, x + 20)
                                for x, c in ((10, "#2f6db5"), (50, "#9e3b3b"), (90, "#5fb548"))))


def rack():
    return svg(80, 150, '<rect x="36" y="20" width="8" height="118" fill="#774f2c" stroke="%s" stroke-width="3"/>'
                        '<path d="M10 30 L70 30" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
                        '<path d="M10 30 L70 30" stroke="#9a6b3f" stroke-width="5" stroke-linecap="round"/>'
                        '<circle cx="40" cy="14" r="9" fill="#d9a441" stroke="%s" stroke-width="3"/>'
                        '<path d="M14 144 L40 132 L66 144" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
               % ((OUTLINE,) * 4))


def gown():
    # Drawn in light tones so a tint colours it (the racks and the outfit icons tint it per outfit).
    return svg(80, 110, '<path d="M28 6 L52 6 L56 36 L74 104 L6 104 L24 36 Z" fill="url(#d)" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                        '<path d="M24 36 L56 36" stroke="%s" stroke-width="3"/><path d="M30 44 L22 100 M50 44 L58 100" stroke="#ffffff" stroke-width="2" opacity="0.5"/>'
               % (OUTLINE, OUTLINE), grad("d", "#ffffff", "#c8c8c8"))


def plate():
    return svg(90, 110, '<path d="M20 14 L70 14 L82 40 L72 50 L72 100 L18 100 L18 50 L8 40 Z" fill="url(#m)" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                        '<path d="M45 18 L45 96" stroke="%s" stroke-width="2" opacity="0.5"/><path d="M26 56 L64 56" stroke="#ffffff" stroke-width="3" opacity="0.5"/>'
               % (OUTLINE, OUTLINE), grad("m", "#ffffff", "#b8b8b8"))


def main():
    files = {
        "ui/hall_cell_square.svg": cell(True, "#bd9e82", "#9a6b3f"),
        "ui/hall_cell_round.svg": cell(False, "#bd9e82", "#9a6b3f"),
        "ui/hall_ribbon_green.svg": ribbon("#5fb548", "#47883a"),
        "ui/hall_ribbon_red.svg": ribbon("#d9534f", "#a33e3b"),
        "ui/hall_ribbon_purple.svg": ribbon("#9a5fc4", "#6f4290"),
        "ui/hall_lock.svg": mark_lock(),
        "ui/hall_tick.svg": mark_tick(),
        "ui/hall_clock.svg": mark_clock(),
        "ui/hall_glow.svg": mark_glow(),
        "ui/hall_selected.svg": mark_selected(),
        "ui/hall_tab.svg": tab("#9a6b3f", "#774f2c"),
        "ui/hall_tab_selected.svg": tab("#d9a441", "#a8782a"),
        "ui/hall_badge.svg": badge(),
        "ui/hall_close.svg": close_button(),
        "ui/hall_level.svg": hall_level(),
        "ui/hall_portrait_olivia.svg": portrait("#e0a83a", "#b8822a", "#d95f8c"),
        "ui/hall_portrait_sofia.svg": portrait("#6b3d22", "#4f2c18", "#4a8fd6"),
        "props/hall_ring_sapphire.svg": ring("#3f6fd9", "#284a99"),
        "props/hall_ring_emerald.svg": ring("#3fbf6a", "#2a8a4a"),
        "props/hall_armchair.svg": armchair(),
        "props/hall_drink.svg": drink(),
        "props/hall_carpet.svg": carpet("#9e3b3b", "#7a2a2a", "#ffcf3f"),
        "props/hall_rug_blue.svg": carpet("#2f6db5", "#24538a", "#f3e3c3"),
        "props/hall_mirror.svg": mirror(),
        "props/hall_vase.svg": vase("#f2a7c0"),
        "props/hall_flowers.svg": vase("#ffcf3f"),
        "props/hall_lute.svg": lute(),
        "props/hall_bookshelf.svg": bookshelf(),
        "props/hall_lilypad.svg": lilypad(),
        "props/hall_pond.svg": pond(),
        "props/hall_shields.svg": shields(),
        "props/hall_rack.svg": rack(),
        "props/hall_gown.svg": gown(),
        "props/hall_plate.svg": plate(),
    }
    for path, body in files.items():
        with open(os.path.join(ART, path), "w") as f:
            f.write(body)


if __name__ == "__main__":
    main()
