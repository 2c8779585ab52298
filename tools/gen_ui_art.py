#!/usr/bin/env python3
"""Writes the SVG art of the level screens (panel bodies, header bands, buttons with their pressed looks,
plates, coins and icons) to content/art/ui, drawn to the project's art direction: flat, two tones, a dark
warm outline."""
import os
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'art', 'ui')
OUTLINE = '#2a1b12'

def svg(name, w, h, body, defs=''):
    d = f'<defs>{defs}</defs>' if defs else ''
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{d}\n{body}\n</svg>\n')
    open(os.path.join(OUT, name), 'w').write(text)

def vgrad(id, top, bottom, y1=0, y2=1):
    return (f'<linearGradient id="{id}" x1="0" y1="{y1}" x2="0" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')

def rrect(x, y, w, h, r, fill, stroke=OUTLINE, sw=3, extra=''):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ''
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}"{s}{extra}/>'

def stud(cx, cy, r=6):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#a8782a" stroke="{OUTLINE}" stroke-width="2"/>'
            f'<circle cx="{cx - r*0.25}" cy="{cy - r*0.25}" r="{r*0.55}" fill="#d9a441"/>')

# ---------------------------------------------------------------- panel bodies
def panel(name, w, h):
    defs = vgrad('paper', '#f3e3c3', '#d9c39d', 0.55, 1) + vgrad('wood', '#7d5230', '#5a3a1d')
    b = []
    b.append(rrect(2, 2, w - 4, h - 4, 24, 'url(#wood)'))
    b.append(rrect(8, 8, w - 16, h - 16, 19, 'none', '#8c6238', 2))
    b.append(rrect(16, 16, w - 32, h - 32, 13, 'url(#paper)', OUTLINE, 2))
    b.append(rrect(24, 24, w - 48, h - 48, 9, 'none', '#c9ad82', 1.5))
    for cx, cy in ((12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)):
        b.append(stud(cx, cy, 7))
    svg(name, w, h, '\n'.join(b), defs)

# ---------------------------------------------------------------- header ribbons
def header(name, w, h, base, shadow, light):
    defs = vgrad('band', light, base, 0, 0.5) + vgrad('bandlow', base, shadow, 0.5, 1)
    tail = h * 0.32
    # the folded tails behind the band
    b = []
    for side in (0, 1):
        x0 = 0 if side == 0 else w - tail * 2.2
        pts = ([(0, h * 0.28), (tail * 2.2, h * 0.28), (tail * 2.2, h * 0.98), (0, h * 0.98), (tail * 0.9, h * 0.63)]
               if side == 0 else
               [(w, h * 0.28), (w - tail * 2.2, h * 0.28), (w - tail * 2.2, h * 0.98), (w, h * 0.98), (w - tail * 0.9, h * 0.63)])
        p = ' '.join(f'{x:.1f},{y:.1f}' for x, y in pts)
        b.append(f'<polygon points="{p}" fill="{shadow}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    x1, x2 = tail * 1.4, w - tail * 1.4
    b.append(rrect(x1, 2, x2 - x1, h * 0.8, 14, 'url(#band)'))
    b.append(f'<rect x="{x1 + 2}" y="{h * 0.42:.1f}" width="{x2 - x1 - 4:.1f}" height="{h * 0.4 - 3:.1f}" rx="10" fill="url(#bandlow)"/>')
    b.append(rrect(x1, 2, x2 - x1, h * 0.8, 14, 'none'))
    b.append(f'<rect x="{x1 + 10:.1f}" y="9" width="{x2 - x1 - 20:.1f}" height="{h * 0.8 - 14:.1f}" rx="9" fill="none" '
             f'stroke="{light}" stroke-width="2" stroke-dasharray="8 6" opacity="0.7"/>')
    svg(name, w, h, '\n'.join(b), defs)

# ---------------------------------------------------------------- buttons
def darker(hexc, f=0.75):
    r, g, bl = int(hexc[1:3], 16), int(hexc[3:5], 16), int(hexc[5:7], 16)
    return '#%02x%02x%02x' % (int(r * f), int(g * f), int(bl * f))

def lighter(hexc, f=0.35):
    r, g, bl = int(hexc[1:3], 16), int(hexc[3:5], 16), int(hexc[5:7], 16)
    return '#%02x%02x%02x' % (int(r + (255 - r) * f), int(g + (255 - g) * f), int(bl + (255 - bl) * f))

def button(name, w, h, base, pressed=False):
    edge = darker(base)
    defs = vgrad('face', lighter(base), base, 0, 0.7)
    r = min(h * 0.32, 26)
    lip = h * 0.12
    top = lip * 0.75 if pressed else 2
    b = [rrect(2, top, w - 4, h - 4 - top, r, edge)]
    face_h = h - 4 - lip - top + (lip * 0.5 if pressed else 0)
    b.append(rrect(2, top, w - 4, face_h, r, 'url(#face)'))
    b.append(f'<rect x="{r * 0.6:.1f}" y="{top + h * 0.08:.1f}" width="{w - r * 1.2:.1f}" height="{h * 0.2:.1f}" '
             f'rx="{h * 0.1:.1f}" fill="#ffffff" opacity="0.22"/>')
    svg(name, w, h, '\n'.join(b), defs)

def round_button(name, d, base, pressed=False):
    edge = darker(base)
    defs = vgrad('face', lighter(base), base, 0, 0.7)
    c = d / 2
    lip = d * 0.08
    top = lip * 0.7 if pressed else 0
    b = [f'<circle cx="{c}" cy="{c + top / 2:.1f}" r="{c - 3:.1f}" fill="{edge}" stroke="{OUTLINE}" stroke-width="3"/>']
    b.append(f'<circle cx="{c}" cy="{c - lip * 0.6 + top:.1f}" r="{c - 3 - lip * 0.4:.1f}" fill="url(#face)" stroke="{OUTLINE}" stroke-width="2"/>')
    b.append(f'<ellipse cx="{c}" cy="{c * 0.55 + top:.1f}" rx="{c * 0.55:.1f}" ry="{c * 0.22:.1f}" fill="#ffffff" opacity="0.22"/>')
    svg(name, d, d, '\n'.join(b), defs)

# ---------------------------------------------------------------- icons
def coin(name, d):
    c = d / 2
    defs = vgrad('gold', '#ffe07a', '#ffcf3f', 0, 0.5)
    b = [f'<circle cx="{c}" cy="{c}" r="{c - 2:.1f}" fill="#d19a12" stroke="{OUTLINE}" stroke-width="2.5"/>',
         f'<circle cx="{c}" cy="{c - d * 0.04:.1f}" r="{c - 2 - d * 0.05:.1f}" fill="url(#gold)"/>',
         f'<circle cx="{c}" cy="{c - d * 0.04:.1f}" r="{c * 0.62:.1f}" fill="none" stroke="#d19a12" stroke-width="{max(1.5, d * 0.05):.1f}"/>']
    # an embossed star
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = c * (0.42 if i % 2 == 0 else 0.18)
        pts.append(f'{c + rr * math.cos(a):.1f},{c - d * 0.04 + rr * math.sin(a):.1f}')
    b.append(f'<polygon points="{" ".join(pts)}" fill="#d19a12"/>')
    b.append(f'<ellipse cx="{c * 0.68:.1f}" cy="{c * 0.55:.1f}" rx="{c * 0.18:.1f}" ry="{c * 0.1:.1f}" fill="#fff6d0" opacity="0.8"/>')
    svg(name, d, d, '\n'.join(b), defs)

def coin_off(name, d):
    c = d / 2
    b = [f'<circle cx="{c}" cy="{c}" r="{c - 2:.1f}" fill="#8a7c68" stroke="{OUTLINE}" stroke-width="2.5"/>',
         f'<circle cx="{c}" cy="{c - d * 0.04:.1f}" r="{c - 2 - d * 0.05:.1f}" fill="#b3a68f"/>',
         f'<circle cx="{c}" cy="{c - d * 0.04:.1f}" r="{c * 0.62:.1f}" fill="none" stroke="#8a7c68" stroke-width="{max(1.5, d * 0.05):.1f}"/>']
    svg(name, d, d, '\n'.join(b))

def plate(name, w, h, base, shadow, rim):
    defs = vgrad('pl', base, shadow, 0.5, 1)
    r = h / 2 if w > 2 * h else h * 0.3
    b = [rrect(2, 2, w - 4, h - 4, r, 'url(#pl)'),
         rrect(6, 6, w - 12, h - 12, max(r - 4, 2), 'none', rim, 2)]
    svg(name, w, h, '\n'.join(b), defs)

def plate_pressed(name, w, h, base, shadow, rim):
    """The plate pushed in: a darker face, lit from below, sunk by its rim's width."""
    defs = vgrad('pl', shadow, base, 0, 0.8)
    r = h / 2 if w > 2 * h else h * 0.3
    b = [rrect(2, 2, w - 4, h - 4, r, 'url(#pl)'),
         rrect(6, 8, w - 12, h - 14, max(r - 5, 2), 'none', rim, 2),
         f'<rect x="{r:.1f}" y="6" width="{w - 2 * r:.1f}" height="3" rx="1.5" fill="#1e140d" opacity="0.55"/>']
    svg(name, w, h, '\n'.join(b), defs)

def frog(name, d):
    """The frog's head: a green face under two eye bumps, a wide smile."""
    s = d / 100
    b = [f'<ellipse cx="{50*s}" cy="{62*s}" rx="{44*s}" ry="{32*s}" fill="#4f9a3c" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<ellipse cx="{50*s}" cy="{56*s}" rx="{40*s}" ry="{25*s}" fill="#7cc46a"/>']
    for cx in (28, 72):
        b.append(f'<circle cx="{cx*s}" cy="{30*s}" r="{16*s}" fill="#7cc46a" stroke="{OUTLINE}" stroke-width="3"/>')
        b.append(f'<circle cx="{cx*s}" cy="{30*s}" r="{9*s}" fill="#f6f0e0" stroke="{OUTLINE}" stroke-width="2"/>')
        b.append(f'<circle cx="{(cx+2)*s}" cy="{31*s}" r="{4.5*s}" fill="{OUTLINE}"/>')
    b.append(f'<path d="M {24*s} {64*s} Q {50*s} {84*s} {76*s} {64*s}" fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>')
    b.append(f'<ellipse cx="{26*s}" cy="{70*s}" rx="{6*s}" ry="{4*s}" fill="#e8867c" opacity="0.7"/>')
    b.append(f'<ellipse cx="{74*s}" cy="{70*s}" rx="{6*s}" ry="{4*s}" fill="#e8867c" opacity="0.7"/>')
    svg(name, d, d, '\n'.join(b))

def pointer(name, d):
    """A fat arrow pointing down, in gold, for a tutorial to point at a button."""
    s = d / 100
    pts = f'{50*s},{94*s} {10*s},{52*s} {32*s},{52*s} {32*s},{6*s} {68*s},{6*s} {68*s},{52*s} {90*s},{52*s}'
    b = [f'<polygon points="{pts}" fill="#d19a12" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>',
         f'<polygon points="{38*s},{12*s} {50*s},{12*s} {50*s},{58*s} {38*s},{58*s}" fill="#ffe07a" opacity="0.8"/>']
    svg(name, d, d, '\n'.join(b))

def level_plate(name, w, h):
    defs = vgrad('wd', '#9a6b3f', '#774f2c', 0.5, 1)
    b = [rrect(2, 2, w - 4, h - 4, 16, '#a8782a'),
         rrect(8, 8, w - 16, h - 16, 11, 'url(#wd)', OUTLINE, 2),
         f'<line x1="16" y1="{h * 0.38:.1f}" x2="{w - 16}" y2="{h * 0.38:.1f}" stroke="#6b4423" stroke-width="1.5" opacity="0.6"/>',
         f'<line x1="16" y1="{h * 0.7:.1f}" x2="{w - 16}" y2="{h * 0.7:.1f}" stroke="#6b4423" stroke-width="1.5" opacity="0.6"/>']
    for cx, cy in ((14, 14), (w - 14, 14), (14, h - 14), (w - 14, h - 14)):
        b.append(stud(cx, cy, 5))
    svg(name, w, h, '\n'.join(b), defs)

def icon_menu(name, d):
    b = []
    for i, y in enumerate((0.3, 0.5, 0.7)):
        b.append(rrect(d * 0.2, d * y - d * 0.06, d * 0.6, d * 0.12, d * 0.06, '#f3e3c3', OUTLINE, 2))
    svg(name, d, d, '\n'.join(b))

def icon_restart(name, d):
    import math
    c = d / 2
    r = d * 0.27
    pts = []
    for i in range(29):
        a = math.radians(-60 - i * 10)  # counter-clockwise on screen from the upper right
        pts.append((c + r * math.cos(a), c - r * math.sin(a)))
    line = ' '.join(f'{x:.1f},{y:.1f}' for x, y in pts)
    b = [f'<polyline points="{line}" fill="none" stroke="{OUTLINE}" stroke-width="{d * 0.2:.1f}" stroke-linecap="round" stroke-linejoin="round"/>',
         f'<polyline points="{line}" fill="none" stroke="#f3e3c3" stroke-width="{d * 0.1:.1f}" stroke-linecap="round" stroke-linejoin="round"/>']
    # the arrow head at the end of the arc, pointing along it
    ex, ey = pts[-1]
    a = math.radians(-60 - 28 * 10)
    tx, ty = -math.sin(a), -math.cos(a)  # direction of travel on screen
    nx, ny = -ty, tx
    tip = (ex + tx * d * 0.16, ey + ty * d * 0.16)
    l = (ex + nx * d * 0.14, ey + ny * d * 0.14)
    rr = (ex - nx * d * 0.14, ey - ny * d * 0.14)
    b.append(f'<polygon points="{tip[0]:.1f},{tip[1]:.1f} {l[0]:.1f},{l[1]:.1f} {rr[0]:.1f},{rr[1]:.1f}" fill="#f3e3c3" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>')
    svg(name, d, d, '\n'.join(b))

def icon_skip(name, d):
    b = []
    for x in (0.18, 0.46):
        pts = [(d * x, d * 0.22), (d * (x + 0.34), d * 0.5), (d * x, d * 0.78)]
        b.append(f'<polygon points="{" ".join(f"{a:.1f},{c:.1f}" for a, c in pts)}" fill="#f3e3c3" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>')
    svg(name, d, d, '\n'.join(b))

def icon_video(name, d):
    b = [rrect(d * 0.1, d * 0.25, d * 0.58, d * 0.5, d * 0.1, '#f3e3c3', OUTLINE, 2.5),
         f'<polygon points="{d*0.66:.1f},{d*0.5:.1f} {d*0.92:.1f},{d*0.3:.1f} {d*0.92:.1f},{d*0.7:.1f}" fill="#f3e3c3" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>',
         f'<polygon points="{d*0.3:.1f},{d*0.38:.1f} {d*0.5:.1f},{d*0.5:.1f} {d*0.3:.1f},{d*0.62:.1f}" fill="#d9534f"/>']
    svg(name, d, d, '\n'.join(b))

def heart(name, d, broken=False):
    s = d / 100
    path = (f'M {50*s} {88*s} C {20*s} {68*s} {6*s} {50*s} {8*s} {32*s} C {10*s} {16*s} {24*s} {8*s} {36*s} {10*s} '
            f'C {43*s} {11*s} {48*s} {16*s} {50*s} {22*s} C {52*s} {16*s} {57*s} {11*s} {64*s} {10*s} '
            f'C {76*s} {8*s} {90*s} {16*s} {92*s} {32*s} C {94*s} {50*s} {80*s} {68*s} {50*s} {88*s} Z')
    b = [f'<path d="{path}" fill="#a33e3b" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>',
         f'<path d="M {16*s} {30*s} C {18*s} {18*s} {30*s} {14*s} {40*s} {18*s} C {30*s} {20*s} {22*s} {26*s} {20*s} {38*s} Z" fill="#e87b76"/>']
    if broken:
        b.append(f'<polyline points="{50*s},{22*s} {42*s},{40*s} {56*s},{52*s} {46*s},{70*s} {50*s},{88*s}" fill="none" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>')
        b.append(f'<polyline points="{50*s},{22*s} {42*s},{40*s} {56*s},{52*s} {46*s},{70*s} {50*s},{88*s}" fill="none" stroke="#f3e3c3" stroke-width="1.5" stroke-linejoin="round"/>')
    svg(name, d, d, '\n'.join(b))

def flame(name, d, tongues):
    s = d / 100
    b = []
    import math
    n = tongues
    for i in range(n):
        off = (i - (n - 1) / 2) * 16 * s
        hgt = 1.0 - abs(i - (n - 1) / 2) * 0.12
        top = 95 * s - 80 * s * hgt
        path = (f'M {50*s + off:.1f} {top:.1f} C {72*s + off:.1f} {30*s:.1f} {82*s + off:.1f} {60*s:.1f} {70*s + off:.1f} {82*s:.1f} '
                f'C {62*s + off:.1f} {96*s:.1f} {38*s + off:.1f} {96*s:.1f} {30*s + off:.1f} {82*s:.1f} '
                f'C {20*s + off:.1f} {62*s:.1f} {32*s + off:.1f} {40*s:.1f} {50*s + off:.1f} {top:.1f} Z')
        b.append(f'<path d="{path}" fill="#e8642c" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>')
    for i in range(n):
        off = (i - (n - 1) / 2) * 16 * s
        path = (f'M {50*s + off:.1f} {45*s:.1f} C {62*s + off:.1f} {58*s:.1f} {64*s + off:.1f} {72*s:.1f} {58*s + off:.1f} {82*s:.1f} '
                f'C {54*s + off:.1f} {88*s:.1f} {46*s + off:.1f} {88*s:.1f} {42*s + off:.1f} {82*s:.1f} '
                f'C {36*s + off:.1f} {72*s:.1f} {40*s + off:.1f} {60*s:.1f} {50*s + off:.1f} {45*s:.1f} Z')
        b.append(f'<path d="{path}" fill="#ffcf3f"/>')
    svg(name, d, d, '\n'.join(b))

def chest(name, d):
    s = d / 100
    defs = vgrad('wd', '#9a6b3f', '#774f2c', 0.4, 1)
    b = [rrect(10*s, 42*s, 80*s, 46*s, 6*s, 'url(#wd)'),
         f'<path d="M {10*s} {44*s} L {10*s} {34*s} C {10*s} {18*s} {90*s} {18*s} {90*s} {34*s} L {90*s} {44*s} Z" fill="#9a6b3f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>',
         f'<rect x="{10*s}" y="{42*s}" width="{80*s}" height="{7*s}" fill="#d9a441" stroke="{OUTLINE}" stroke-width="2"/>',
         f'<rect x="{26*s}" y="{22*s}" width="{8*s}" height="{66*s}" fill="#d9a441" stroke="{OUTLINE}" stroke-width="2"/>',
         f'<rect x="{66*s}" y="{22*s}" width="{8*s}" height="{66*s}" fill="#d9a441" stroke="{OUTLINE}" stroke-width="2"/>',
         rrect(43*s, 40*s, 14*s, 18*s, 3*s, '#ffcf3f', OUTLINE, 2)]
    svg(name, d, d, '\n'.join(b), defs)

def sword(name, d):
    s = d / 100
    b = [f'<polygon points="{50*s},{6*s} {60*s},{20*s} {58*s},{66*s} {42*s},{66*s} {40*s},{20*s}" fill="#c9ced6" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>',
         f'<polygon points="{50*s},{10*s} {56*s},{22*s} {54*s},{64*s} {50*s},{64*s}" fill="#9aa1ad"/>',
         rrect(24*s, 64*s, 52*s, 9*s, 4*s, '#d9a441', OUTLINE, 2.5),
         rrect(44*s, 72*s, 12*s, 16*s, 3*s, '#774f2c', OUTLINE, 2.5),
         f'<circle cx="{50*s}" cy="{92*s}" r="{6*s}" fill="#d9a441" stroke="{OUTLINE}" stroke-width="2.5"/>']
    svg(name, d, d, '\n'.join(b))

def crown(name, d):
    s = d / 100
    b = [f'<polygon points="{12*s},{78*s} {8*s},{30*s} {32*s},{52*s} {50*s},{18*s} {68*s},{52*s} {92*s},{30*s} {88*s},{78*s}" fill="#ffcf3f" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>',
         f'<rect x="{12*s}" y="{70*s}" width="{76*s}" height="{14*s}" rx="{3*s}" fill="#d19a12" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<circle cx="{50*s}" cy="{60*s}" r="{7*s}" fill="#d9534f" stroke="{OUTLINE}" stroke-width="2"/>']
    for x, y in ((8, 30), (50, 18), (92, 30)):
        b.append(f'<circle cx="{x*s}" cy="{y*s}" r="{5*s}" fill="#ffe07a" stroke="{OUTLINE}" stroke-width="2"/>')
    svg(name, d, d, '\n'.join(b))

def exit_door(name, d):
    s = d / 100
    b = [f'<path d="M {22*s} {92*s} L {22*s} {30*s} C {22*s} {8*s} {78*s} {8*s} {78*s} {30*s} L {78*s} {92*s} Z" fill="#6b5a4a" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>',
         f'<path d="M {32*s} {92*s} L {32*s} {34*s} C {32*s} {18*s} {68*s} {18*s} {68*s} {34*s} L {68*s} {92*s} Z" fill="#ffe8a0"/>',
         f'<polygon points="{40*s},{58*s} {58*s},{58*s} {58*s},{48*s} {72*s},{64*s} {58*s},{80*s} {58*s},{70*s} {40*s},{70*s}" fill="#5fb548" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>']
    svg(name, d, d, '\n'.join(b))

def gold_pile(name, d):
    s = d / 100
    b = []
    for cx, cy, r in ((30, 66, 20), (70, 66, 20), (50, 70, 22), (40, 46, 18), (62, 44, 18), (50, 28, 16)):
        b.append(f'<ellipse cx="{cx*s}" cy="{cy*s}" rx="{r*s}" ry="{r*0.55*s:.1f}" fill="#d19a12" stroke="{OUTLINE}" stroke-width="2.5"/>')
        b.append(f'<ellipse cx="{cx*s}" cy="{(cy-3)*s}" rx="{(r-3)*s}" ry="{r*0.38*s:.1f}" fill="#ffcf3f"/>')
    svg(name, d, d, '\n'.join(b))

def badge(name, d, base):
    s = d / 100
    defs = vgrad('bd', lighter(base, 0.3), darker(base, 0.85), 0, 1)
    b = [f'<path d="M {50*s} {6*s} L {88*s} {18*s} L {86*s} {56*s} C {82*s} {76*s} {66*s} {88*s} {50*s} {96*s} C {34*s} {88*s} {18*s} {76*s} {14*s} {56*s} L {12*s} {18*s} Z" fill="url(#bd)" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"/>',
         f'<path d="M {50*s} {18*s} L {76*s} {26*s} L {74*s} {54*s} C {71*s} {68*s} {61*s} {77*s} {50*s} {83*s} Z" fill="#ffffff" opacity="0.18"/>']
    svg(name, d, d, '\n'.join(b), defs)

def dots(name, w, h):
    b = []
    for i, x in enumerate((0.2, 0.5, 0.8)):
        b.append(f'<circle cx="{w*x:.1f}" cy="{h/2:.1f}" r="{h*0.32:.1f}" fill="{["#4a8fd6", "#5fb548", "#ffcf3f"][i]}" stroke="{OUTLINE}" stroke-width="2.5"/>')
    svg(name, w, h, '\n'.join(b))

def warning(name, d):
    s = d / 100
    b = [f'<polygon points="{50*s},{8*s} {94*s},{88*s} {6*s},{88*s}" fill="#d9534f" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>',
         rrect(45*s, 32*s, 10*s, 32*s, 4*s, '#f3e3c3', None),
         f'<circle cx="{50*s}" cy="{75*s}" r="{6*s}" fill="#f3e3c3"/>']
    svg(name, d, d, '\n'.join(b))

def hint(name, d):
    s = d / 100
    b = [f'<circle cx="{50*s}" cy="{40*s}" r="{28*s}" fill="#ffe07a" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<rect x="{38*s}" y="{62*s}" width="{24*s}" height="{20*s}" rx="{3*s}" fill="#9aa1ad" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<line x1="{40*s}" y1="{70*s}" x2="{60*s}" y2="{70*s}" stroke="{OUTLINE}" stroke-width="2"/>',
         f'<ellipse cx="{40*s}" cy="{30*s}" rx="{8*s}" ry="{5*s}" fill="#fff6d0"/>']
    svg(name, d, d, '\n'.join(b))

def tile(name, w, h):
    defs = vgrad('tl', '#e8d3ac', '#d2b98f', 0.4, 1)
    b = [rrect(2, 2, w - 4, h - 4, 14, 'url(#tl)', '#6b4423', 3),
         rrect(8, 8, w - 16, h - 16, 10, 'none', '#f3e3c3', 1.5)]
    svg(name, w, h, '\n'.join(b), defs)

def backdrop_glow(name, d):
    c = d / 2
    defs = ('<radialGradient id="gl" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffe07a" stop-opacity="0.75"/>'
            '<stop offset="1" stop-color="#ffe07a" stop-opacity="0"/></radialGradient>')
    svg(name, d, d, f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#gl)"/>', defs)

# ---------------------------------------------------------------- the sheet
panel('panel_result.svg', 450, 590)
panel('panel_lose.svg', 430, 410)
panel('panel_offer.svg', 430, 450)
panel('panel_notice.svg', 430, 350)
panel('panel_gifts.svg', 450, 560)
panel('panel_goal.svg', 410, 150)
header('header_green.svg', 410, 95, '#5fb548', '#478736', '#8fd67a')
header('header_red.svg', 410, 95, '#d9534f', '#a33e3b', '#ec8a86')
header('header_blue.svg', 410, 95, '#4a8fd6', '#3870a8', '#86b6e8')
header('header_small.svg', 260, 64, '#4a8fd6', '#3870a8', '#86b6e8')
for colour, base in (('green', '#5fb548'), ('blue', '#4a8fd6'), ('red', '#d9534f'), ('grey', '#9a9a9a')):
    button(f'button_{colour}.svg', 280, 72, base)
    button(f'button_{colour}_pressed.svg', 280, 72, base, pressed=True)
    button(f'button_{colour}_small.svg', 190, 65, base)
    button(f'button_{colour}_small_pressed.svg', 190, 65, base, pressed=True)
for colour, base in (('blue', '#4a8fd6'), ('wood', '#9a6b3f'), ('grey', '#9a9a9a')):
    round_button(f'round_{colour}.svg', 70, base)
    round_button(f'round_{colour}_pressed.svg', 70, base, pressed=True)
button('button_dev.svg', 100, 40, '#6b5a4a')
button('button_dev_pressed.svg', 100, 40, '#6b5a4a', pressed=True)
coin('coin.svg', 64)
coin_off('coin_off.svg', 64)
plate('plate_counter.svg', 150, 48, '#4a3526', '#33241a', '#8c6238')
plate_pressed('plate_counter_pressed.svg', 150, 48, '#4a3526', '#33241a', '#b07c46')
level_plate('plate_level.svg', 220, 75)
icon_menu('icon_menu.svg', 48)
icon_restart('icon_restart.svg', 48)
icon_skip('icon_skip.svg', 48)
icon_video('icon_video.svg', 48)
heart('heart.svg', 64)
heart('heart_broken.svg', 64, broken=True)
for n in (1, 2, 3, 4):
    flame(f'streak_x{n + 1}.svg', 64, n)
chest('goal_chest.svg', 64)
gold_pile('goal_gold.svg', 64)
sword('goal_enemy.svg', 64)
crown('goal_princess.svg', 64)
exit_door('goal_escape.svg', 64)
badge('badge_normal.svg', 48, '#5fb548')
badge('badge_medium.svg', 48, '#e8962c')
badge('badge_hard.svg', 48, '#d9534f')
dots('loading.svg', 120, 40)
warning('warning.svg', 64)
hint('hint.svg', 64)
tile('tile.svg', 110, 120)
frog('frog.svg', 64)
pointer('pointer.svg', 64)

print('ok')
