"""The 28 aliens: four species (one per colour word), seven levels each, as rigs of parts.

Drawing coordinates put the alien's centre at (0, 0), y down, in points. A species function
returns the parts of one level; rig() turns them into bones, part pictures and the idle loop.
"""
import math
from artlib import (OUTLINE, SPECIES, fmt, shape, circle, highlight, star_path, key, text, sparkle)

IDLE = 120  # frames of one idle loop at 60 fps


def size(level):
    """Overall height of an alien in points: 48 at level 1 up to 80 at level 7."""
    return 48 + (level - 1) * 32 / 6


class Part:
    def __init__(self, bone, body, pivot, z, parent="body", anim=None, w=None, h=None):
        self.bone, self.body, self.pivot, self.z, self.parent, self.anim = bone, body, pivot, z, parent, anim
        self.w, self.h = w, h


def P(x, y):
    return f"{fmt(x)},{fmt(y)}"


def leaf(x, y, length, width, angle, fill, sw=2):
    d = (f"M0,0 C{P(width, -length * .25)} {P(width * .8, -length * .8)} 0,{fmt(-length)} "
         f"C{P(-width * .8, -length * .8)} {P(-width, -length * .25)} 0,0 Z")
    rib = f'<path d="M0,-2 L0,{fmt(-length * .75)}" stroke="{OUTLINE}" stroke-width="1.2" stroke-opacity="0.5" fill="none"/>'
    return (f'<g transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})">'
            + shape(d, fill, sw) + rib + "</g>")


def flower(x, y, r, petals=5, fill="#ff8fe0", core="#ffe066"):
    out = ""
    for i in range(petals):
        a = 360 * i / petals
        out += (f'<ellipse cx="{fmt(x)}" cy="{fmt(y - r * .55)}" rx="{fmt(r * .42)}" ry="{fmt(r * .6)}" fill="{fill}" '
                f'stroke="{OUTLINE}" stroke-width="1.6" transform="rotate({fmt(a)} {fmt(x)} {fmt(y)})"/>')
    return out + circle(x, y, r * .35, core, 1.6)


def gear(x, y, r, teeth=8, fill="url(#gold)", hole=True):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * .78
        pts.append(P(x + rr * math.cos(a), y + rr * math.sin(a)))
    d = "M" + " L".join(pts) + " Z"
    out = shape(d, fill, 2)
    if hole:
        out += circle(x, y, r * .3, "#2b2350", 1.6)
    return out


def horn(x, y, length, angle, curl=1, fill="#ffe6c4"):
    d = (f"M{fmt(-length * .22)},0 Q{fmt(-length * .25)},{fmt(-length * .6)} {fmt(length * .25 * curl)},{fmt(-length)} "
         f"Q{fmt(length * .05)},{fmt(-length * .5)} {fmt(length * .22)},0 Z")
    return f'<g transform="translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})">' + shape(d, fill, 2) + "</g>"


def wing(side, span, height, fill):
    """A bat wing whose root is the origin; side is 1 for the right wing, -1 for the left."""
    s = side
    d = (f"M0,0 Q{P(s * span * .3, -height * .9)} {P(s * span, -height)} "
         f"Q{P(s * span * .92, -height * .35)} {P(s * span * .95, height * .05)} "
         f"Q{P(s * span * .78, -height * .1)} {P(s * span * .66, height * .12)} "
         f"Q{P(s * span * .5, -height * .05)} {P(s * span * .36, height * .2)} "
         f"Q{P(s * span * .2, height * .05)} 0,{fmt(height * .3)} Z")
    bones = (f'<path d="M0,0 L{P(s * span * .95, -height * .95)} M0,0 L{P(s * span * .66, height * .05)}" '
             f'stroke="{OUTLINE}" stroke-width="1.3" stroke-opacity="0.6" fill="none"/>')
    return shape(d, fill, 2.2) + bones


def tentacle(x, y, length, bend, w=5, fill="#7fc0ff"):
    d = (f"M{fmt(x - w / 2)},{fmt(y)} C{P(x - w / 2 + bend, y + length * .4)} {P(x - bend, y + length * .7)} {P(x + bend * .3, y + length)} "
         f"C{P(x - bend * .6 + w, y + length * .7)} {P(x + w / 2 + bend, y + length * .4)} {P(x + w / 2, y)} Z")
    return shape(d, fill, 1.8)


# ---------------------------------------------------------------- faces

def face(colour, level, r, blink):
    """Eyes and mouth around (0, 0); each species has its own look."""
    e = r * .34           # eye spacing
    es = r * .2 + 1       # eye radius
    out = ""
    if colour == "yellow":
        eyes = [0] if level == 1 else [-e, e]
        ew, eh = (es * 2.6, es * 2) if level == 1 else (es * 1.9, es * 1.5)
        for ex in eyes:
            if blink:
                out += f'<rect x="{fmt(ex - ew / 2)}" y="-1.5" width="{fmt(ew)}" height="3" rx="1.5" fill="{OUTLINE}"/>'
            else:
                out += (f'<rect x="{fmt(ex - ew / 2)}" y="{fmt(-eh / 2)}" width="{fmt(ew)}" height="{fmt(eh)}" rx="{fmt(eh * .35)}" '
                        f'fill="#1c2a4a" stroke="{OUTLINE}" stroke-width="2"/>'
                        f'<rect x="{fmt(ex - ew / 2 + 2.5)}" y="{fmt(-eh / 2 + 2.5)}" width="{fmt(ew - 5)}" height="{fmt(eh - 5)}" '
                        f'rx="{fmt(eh * .25)}" fill="#6fe7ff"/>'
                        f'<circle cx="{fmt(ex + ew * .12)}" cy="0" r="{fmt(eh * .22)}" fill="#0d2440"/>'
                        f'<rect x="{fmt(ex - ew / 2 + 4)}" y="{fmt(-eh / 2 + 3.5)}" width="{fmt(ew * .3)}" height="2" rx="1" fill="#ffffff" opacity="0.8"/>')
        my = es * 1.6 + 2
        mw = r * (.5 if level < 5 else .6)
        out += f'<rect x="{fmt(-mw / 2)}" y="{fmt(my - 3)}" width="{fmt(mw)}" height="6" rx="3" fill="#3b2a10" stroke="{OUTLINE}" stroke-width="1.5"/>'
        for i in range(1, 4):
            gx = -mw / 2 + mw * i / 4
            out += f'<line x1="{fmt(gx)}" y1="{fmt(my - 2)}" x2="{fmt(gx)}" y2="{fmt(my + 2)}" stroke="#ffd37a" stroke-width="1.2"/>'
        return out
    for sx in (-1, 1):
        ex = sx * e
        if blink:
            out += (f'<path d="M{P(ex - es, 0)} Q{P(ex, es * .9)} {P(ex + es, 0)}" stroke="{OUTLINE}" stroke-width="2.4" '
                    f'fill="none" stroke-linecap="round"/>')
        else:
            out += circle(ex, 0, es, "#ffffff", 2)
            pr = es * (.62 if colour != "blue" else .7)
            out += circle(ex + sx * es * .12, es * .12, pr, "#1a1238", 0)
            out += circle(ex + sx * es * .12 - pr * .35, es * .12 - pr * .4, pr * .38, "#ffffff", 0)
            if colour == "blue":
                out += circle(ex + sx * es * .12 + pr * .35, es * .12 + pr * .35, pr * .18, "#ffffff", 0)
        if colour == "red":
            # cheeky brows
            out += (f'<path d="M{P(ex - sx * es * 1.1, -es * 1.5)} L{P(ex + sx * es * .9, -es * 1.05)}" '
                    f'stroke="{OUTLINE}" stroke-width="2.6" stroke-linecap="round"/>')
        if colour in ("green", "blue"):
            out += f'<ellipse cx="{fmt(ex + sx * es * .9)}" cy="{fmt(es * 1.45)}" rx="{fmt(es * .55)}" ry="{fmt(es * .3)}" fill="#ff6fa8" opacity="0.55"/>'
    my = es * 1.35
    if colour == "green":
        out += (f'<path d="M{P(-es * .7, my)} Q{P(0, my + es * .9)} {P(es * .7, my)}" stroke="{OUTLINE}" '
                f'stroke-width="2.2" fill="none" stroke-linecap="round"/>')
    elif colour == "red":
        out += (f'<path d="M{P(-es, my - 1)} Q{P(0, my + es * 1.2)} {P(es, my - 1)} Z" fill="#5a0b18" stroke="{OUTLINE}" '
                f'stroke-width="2" stroke-linejoin="round"/>'
                f'<path d="M{P(es * .25, my)} L{P(es * .45, my + es * .45)} L{P(es * .65, my - .3)} Z" fill="#ffffff"/>')
    else:
        out += f'<ellipse cx="0" cy="{fmt(my + 1)}" rx="{fmt(es * .35)}" ry="{fmt(es * .45)}" fill="#10224d" stroke="{OUTLINE}" stroke-width="1.6"/>'
    return out


# ---------------------------------------------------------------- species

def green(level, r):
    c = "green"
    parts = []
    fill, leafc = f"url(#body_{c})", "url(#part_green)"
    # the seed is egg-shaped and taller; later bodies round out
    ry = r * (.78 if level == 1 else .7)
    rx = r * (.6 if level == 1 else .74)
    cy = r * (.18 if level < 7 else .3)
    if level == 1:
        d = (f"M0,{fmt(cy - ry)} C{P(rx * 1.1, cy - ry * .7)} {P(rx * 1.05, cy + ry)} 0,{fmt(cy + ry)} "
             f"C{P(-rx * 1.05, cy + ry)} {P(-rx * 1.1, cy - ry * .7)} 0,{fmt(cy - ry)} Z")
    else:
        d = (f"M0,{fmt(cy - ry)} C{P(rx * .75, cy - ry)} {P(rx, cy - ry * .4)} {P(rx, cy + ry * .15)} "
             f"C{P(rx, cy + ry * .8)} {P(rx * .55, cy + ry)} 0,{fmt(cy + ry)} "
             f"C{P(-rx * .55, cy + ry)} {P(-rx, cy + ry * .8)} {P(-rx, cy + ry * .15)} "
             f"C{P(-rx, cy - ry * .4)} {P(-rx * .75, cy - ry)} 0,{fmt(cy - ry)} Z")
    body = circle(0, cy, r * .95, f"url(#glow_{c})", 0) + shape(d, fill, 2.6)
    body += highlight(-rx * .4, cy - ry * .5, rx * .28, ry * .16)
    if level >= 3:  # leafy belly pattern
        body += f'<path d="M{P(-rx * .5, cy + ry * .55)} Q{P(0, cy + ry * .3)} {P(rx * .5, cy + ry * .55)}" stroke="#118a3e" stroke-width="2" fill="none" opacity="0.6"/>'
    top = cy - ry
    bottom = cy + ry
    if level >= 7:  # roots as feet
        body = (shape(f"M{P(-rx * .5, bottom - 4)} Q{P(-rx * .8, bottom + 6)} {P(-rx * 1.1, bottom + 5)} Q{P(-rx * .5, bottom + 1)} {P(-rx * .2, bottom - 2)} Z", "#7a4b2a", 2)
                + shape(f"M{P(rx * .5, bottom - 4)} Q{P(rx * .8, bottom + 6)} {P(rx * 1.1, bottom + 5)} Q{P(rx * .5, bottom + 1)} {P(rx * .2, bottom - 2)} Z", "#7a4b2a", 2)
                + body)
    parts.append(Part("body", body, (0, bottom), 2, parent="", anim="sway"))
    crown = ""
    if level == 1:
        crown = leaf(0, top + 2, r * .55, r * .28, 25, leafc)
    elif level == 2:
        crown = leaf(-1, top + 2, r * .55, r * .26, -30, leafc) + leaf(1, top + 2, r * .6, r * .26, 30, leafc)
    elif level == 3:
        crown = (leaf(-2, top + 3, r * .5, r * .22, -55, leafc) + leaf(2, top + 3, r * .5, r * .22, 55, leafc)
                 + leaf(0, top + 2, r * .6, r * .24, 0, leafc))
    elif level == 4:
        crown = (leaf(-2, top + 3, r * .5, r * .22, -60, leafc) + leaf(2, top + 3, r * .5, r * .22, 60, leafc)
                 + f'<path d="M0,{fmt(top + 3)} L0,{fmt(top - r * .3)}" stroke="{OUTLINE}" stroke-width="4.5"/>'
                 + f'<path d="M0,{fmt(top + 3)} L0,{fmt(top - r * .3)}" stroke="#3bd16a" stroke-width="2.2"/>'
                 + shape(f"M0,{fmt(top - r * .62)} C{P(r * .26, top - r * .5)} {P(r * .22, top - r * .22)} 0,{fmt(top - r * .25)} "
                         f"C{P(-r * .22, top - r * .22)} {P(-r * .26, top - r * .5)} 0,{fmt(top - r * .62)} Z", "#ff8fe0", 2))
    elif level == 5:
        crown = (leaf(-3, top + 4, r * .45, r * .2, -70, leafc) + leaf(3, top + 4, r * .45, r * .2, 70, leafc)
                 + flower(0, top - r * .12, r * .42))
    elif level == 6:
        for sx in (-1, 1):
            crown += (f'<path d="M{P(sx * r * .2, top + 4)} Q{P(sx * r * .35, top - r * .3)} {P(sx * r * .7, top - r * .45)}" '
                      f'stroke="{OUTLINE}" stroke-width="6" fill="none" stroke-linecap="round"/>'
                      f'<path d="M{P(sx * r * .2, top + 4)} Q{P(sx * r * .35, top - r * .3)} {P(sx * r * .7, top - r * .45)}" '
                      f'stroke="#9a6a3c" stroke-width="3" fill="none" stroke-linecap="round"/>')
            crown += leaf(sx * r * .35, top - r * .22, r * .32, r * .16, sx * 10, leafc)
            crown += flower(sx * r * .7, top - r * .45, r * .2, fill="#ffd0f2")
        crown += flower(0, top - r * .05, r * .24, fill="#ff8fe0")
    elif level == 7:
        # canopy of foliage lobes with blossoms, behind the head
        lobes = [(-.62, -.05, .34), (.62, -.05, .34), (-.38, -.32, .36), (.38, -.32, .36), (0, -.42, .4)]
        canopy = ""
        for lx, ly, lr in lobes:
            canopy += circle(lx * r, top + ly * r, lr * r, leafc, 2.4)
        for lx, ly, lr in lobes:
            canopy += circle(lx * r - lr * r * .3, top + ly * r - lr * r * .3, lr * r * .35, "#c9ffd8", 0, 'opacity="0.45"')
        for fx, fy in [(-.62, -.1), (.55, -.2), (-.2, -.5), (.25, -.55), (0, -.25)]:
            canopy += flower(fx * r, top + fy * r, r * .13, fill="#ffb0ec")
        parts.append(Part("back", canopy, (0, top + 4), 1, anim="sway_slow"))
    if crown:
        parts.append(Part("crown", crown, (0, top + 3), 4, anim="sway"))
    if level >= 3:  # leaf arms
        for sx, nm in ((-1, "arm_l"), (1, "arm_r")):
            arm = leaf(sx * rx * .9, cy + ry * .1, r * .38, r * .17, sx * 105, leafc)
            parts.append(Part(nm, arm, (sx * rx * .9, cy + ry * .1), 3, anim="wave" if sx > 0 else "wave_r"))
    return parts, (0, cy - ry * .05), bottom


def red(level, r):
    c = "red"
    parts = []
    fill = f"url(#body_{c})"
    w = r * (.72 if level > 1 else .7)
    cy = r * .2
    bottom = cy + r * .68
    tip = cy - r * (.75 if level == 1 else .95)
    tongues = min(level - 1, 3)
    # flame body: round belly, pointed crown, side tongues at higher levels
    if level == 1:
        d = (f"M0,{fmt(tip)} C{P(w * .4, tip + r * .2)} {P(w, cy - r * .3)} {P(w, cy + r * .1)} "
             f"C{P(w, bottom)} {P(-w, bottom)} {P(-w, cy + r * .1)} C{P(-w, cy - r * .3)} {P(-w * .4, tip + r * .2)} 0,{fmt(tip)} Z")
    else:
        d = f"M0,{fmt(tip)} "
        d += f"C{P(w * .25, tip + r * .25)} {P(w * .55, tip + r * .2)} {P(w * .62, tip + r * .05)} "
        if tongues >= 2:
            d += f"C{P(w * .62, tip + r * .4)} {P(w * .95, cy - r * .35)} {P(w * 1.05, cy - r * .5)} "
        d += f"C{P(w * 1.05, cy)} {P(w * 1.02, bottom)} 0,{fmt(bottom)} "
        d += f"C{P(-w * 1.02, bottom)} {P(-w * 1.05, cy)} "
        if tongues >= 2:
            d += f"{P(-w * 1.05, cy - r * .5)} C{P(-w * .95, cy - r * .35)} {P(-w * .62, tip + r * .4)} "
        d += f"{P(-w * .62, tip + r * .05)} C{P(-w * .55, tip + r * .2)} {P(-w * .25, tip + r * .25)} 0,{fmt(tip)} Z"
    body = circle(0, cy, r * 1.0, f"url(#glow_{c})", 0) + shape(d, fill, 2.6)
    body += f'<ellipse cx="0" cy="{fmt(cy + r * .38)}" rx="{fmt(w * .5)}" ry="{fmt(r * .2)}" fill="#ffe2a8" opacity="0.65"/>'
    if level >= 6:  # belly plates
        for i in range(3):
            yy = cy + r * (.22 + i * .13)
            body += f'<path d="M{P(-w * .35, yy)} Q{P(0, yy + 4)} {P(w * .35, yy)}" stroke="#b35a1a" stroke-width="1.6" fill="none"/>'
    body += highlight(-w * .45, cy - r * .3, w * .2, r * .13)
    parts.append(Part("body", body, (0, bottom), 2, parent="", anim="flicker"))
    head = cy - r * .45
    hornpart = ""
    hl = r * (.3 + .04 * level)
    if level == 1:
        hornpart = horn(-w * .42, head, hl, -25)
    else:
        hornpart = horn(-w * .48, head + 2, hl, -30, 1) + horn(w * .48, head + 2, hl, 30, -1)
    if level >= 5:  # spikes over the head
        for i, sx in enumerate((-.22, .22)):
            hornpart += shape(f"M{P(sx * w - 4, tip + r * .28)} L{P(sx * w, tip + r * .05)} L{P(sx * w + 4, tip + r * .28)} Z", "#ffb347", 1.8)
    if level == 7:
        cw = r * .42
        cb = tip + r * .12
        crown = (f"M{P(-cw, cb)} L{P(-cw * 1.1, cb - r * .32)} L{P(-cw * .45, cb - r * .12)} L{P(0, cb - r * .42)} "
                 f"L{P(cw * .45, cb - r * .12)} L{P(cw * 1.1, cb - r * .32)} L{P(cw, cb)} Z")
        hornpart += shape(crown, "url(#gold)", 2) + circle(0, cb - r * .12, r * .07, "#46a1ff", 1.4)
    parts.append(Part("horns", hornpart, (0, head), 4, anim="none"))
    if level >= 3:  # flame tail
        tail = shape(f"M{P(w * .7, bottom - r * .25)} Q{P(w * 1.3, bottom - r * .1)} {P(w * 1.2, bottom - r * .6)} "
                     f"Q{P(w * 1.05, bottom - r * .35)} {P(w * .75, bottom - r * .45)} Z", "#ffb347", 2)
        parts.append(Part("tail", tail, (w * .7, bottom - r * .3), 1, anim="flick"))
    if level >= 4:
        span = r * (.4 + .07 * (level - 4))
        hh = r * (.38 + .05 * (level - 4))
        root_y = cy - r * .15
        for sx, nm in ((-1, "wing_l"), (1, "wing_r")):
            wx = sx * w * .75
            wg = f'<g transform="translate({fmt(wx)} {fmt(root_y)})">' + wing(sx, span, hh, "url(#part_red)") + "</g>"
            parts.append(Part(nm, wg, (wx, root_y), 1, anim="flap_l" if sx < 0 else "flap_r"))
    return parts, (0, cy - r * .05), bottom


def yellow(level, r):
    c = "yellow"
    parts = []
    w = r * (1.3 + .04 * min(level, 5))
    h = r * (1.18 if level > 1 else 1.2)
    cy = r * .22
    bottom = cy + h / 2
    top = cy - h / 2
    rx = r * .22
    body = circle(0, cy, r * 1.0, f"url(#glow_{c})", 0)
    body += (f'<rect x="{fmt(-w / 2)}" y="{fmt(top)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
             f'fill="url(#body_{c})" stroke="{OUTLINE}" stroke-width="2.6"/>')
    body += (f'<rect x="{fmt(-w / 2 + 4)}" y="{fmt(top + 4)}" width="{fmt(w - 8)}" height="{fmt(h * .28)}" rx="{fmt(rx * .7)}" '
             f'fill="#ffffff" opacity="0.28"/>')
    # rivets
    for sx in (-1, 1):
        for sy in (-1, 1):
            body += circle(sx * (w / 2 - 5), cy + sy * (h / 2 - 5), 1.6, "#a85e00", 0)
    if level >= 2:  # bolts on the sides
        for sx in (-1, 1):
            body += (f'<rect x="{fmt(sx * w / 2 - 3.5)}" y="{fmt(cy - 5)}" width="7" height="10" rx="2" fill="url(#steel)" '
                     f'stroke="{OUTLINE}" stroke-width="1.8"/>')
    if level >= 5:  # visor seam
        body += f'<path d="M{P(-w / 2 + 3, cy - h * .32)} L{P(w / 2 - 3, cy - h * .32)}" stroke="#a85e00" stroke-width="1.6"/>'
    parts.append(Part("body", body, (0, bottom), 2, parent="", anim="tick"))
    if level in (1, 2, 4):  # antenna with a bulb
        ant = (f'<path d="M0,{fmt(top + 2)} L0,{fmt(top - r * .35)}" stroke="{OUTLINE}" stroke-width="4"/>'
               f'<path d="M0,{fmt(top + 2)} L0,{fmt(top - r * .35)}" stroke="#c9c3d8" stroke-width="1.8"/>'
               + circle(0, top - r * .42, r * .13, "#ff5a5a" if level != 2 else "#6fe7ff", 2)
               + circle(-r * .04, top - r * .46, r * .04, "#ffffff", 0))
        parts.append(Part("antenna", ant, (0, top + 2), 4, anim="wiggle"))
    if level >= 3:
        gr = r * (.3 if level < 5 else .26)
        gy = top - r * .22 if level in (3, 4) else top - r * .02
        if level in (3, 4):
            parts.append(Part("gear", gear(0, gy, gr, 8), (0, gy), 1, anim="spin"))
        else:
            for sx, nm in ((-1, "gear_l"), (1, "gear_r")):
                gx = sx * w * .42
                parts.append(Part(nm, gear(gx, gy, gr, 8), (gx, gy), 1, anim="spin" if sx > 0 else "spin_r"))
    if level >= 4:  # pincer arms
        for sx, nm in ((-1, "arm_l"), (1, "arm_r")):
            ax = sx * (w / 2 + 1)
            arm = (f'<path d="M{P(ax, cy + 2)} L{P(ax + sx * r * .28, cy + r * .12)}" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>'
                   f'<path d="M{P(ax, cy + 2)} L{P(ax + sx * r * .28, cy + r * .12)}" stroke="#c9c3d8" stroke-width="2.4" stroke-linecap="round"/>'
                   + shape(f"M{P(ax + sx * r * .25, cy + r * .05)} q{P(sx * r * .25, -r * .18)} {P(sx * r * .14, -r * .3)} "
                           f"l{P(-sx * 3, 3)} q{P(sx * 2, r * .12)} {P(-sx * r * .12, r * .2)} "
                           f"q{P(sx * r * .22, 0)} {P(sx * r * .3, r * .24)} l{P(-sx * 3, 2)} q{P(-sx * r * .12, -r * .14)} {P(-sx * r * .22, -r * .12)} Z",
                           "url(#steel)", 1.8))
            parts.append(Part(nm, arm, (ax, cy + 2), 3, anim="wave" if sx > 0 else "wave_r"))
    if level >= 6:  # sun rays behind
        n = 12
        rays = ""
        ry0 = cy - h * .05
        for i in range(n):
            a = 2 * math.pi * i / n
            r1, r2 = r * .72, r * (1.02 if level == 6 else 1.08)
            aw = math.pi / n * .55
            rays += shape(f"M{P(r1 * math.cos(a - aw), ry0 + r1 * math.sin(a - aw))} L{P(r2 * math.cos(a), ry0 + r2 * math.sin(a))} "
                          f"L{P(r1 * math.cos(a + aw), ry0 + r1 * math.sin(a + aw))} Z", "url(#gold)", 1.8)
        parts.append(Part("rays", rays, (0, ry0), 0, anim="spin_slow"))
    if level == 7:
        hy = top - r * .32
        halo = (f'<ellipse cx="0" cy="{fmt(hy)}" rx="{fmt(r * .5)}" ry="{fmt(r * .14)}" fill="none" stroke="{OUTLINE}" stroke-width="6"/>'
                f'<ellipse cx="0" cy="{fmt(hy)}" rx="{fmt(r * .5)}" ry="{fmt(r * .14)}" fill="none" stroke="#fff3a0" stroke-width="3"/>')
        parts.append(Part("halo", halo, (0, hy), 5, anim="hover"))
    return parts, (0, cy + h * .04), bottom


def blue(level, r):
    c = "blue"
    parts = []
    fill = f"url(#body_{c})"
    if level == 1:
        cy = r * .25
        br = r * .62
        bottom = cy + br
        d = (f"M0,{fmt(cy - br * 1.75)} C{P(br * .35, cy - br * 1.1)} {P(br, cy - br * .6)} {P(br, cy)} "
             f"A{fmt(br)},{fmt(br)} 0 0 1 {P(-br, cy)} C{P(-br, cy - br * .6)} {P(-br * .35, cy - br * 1.1)} 0,{fmt(cy - br * 1.75)} Z")
        body = circle(0, cy - r * .1, r * .95, f"url(#glow_{c})", 0) + shape(d, fill, 2.6)
        body += highlight(-br * .45, cy - br * .55, br * .18, br * .35, rot=20)
        parts.append(Part("body", body, (0, bottom), 2, parent="", anim="float"))
        return parts, (0, cy + br * .1), bottom
    dw = r * (.7 + .02 * level)
    dh = r * (.95 + .02 * level)
    cy = -r * .12
    rim = cy + dh * .42
    bottom = rim
    # bell dome with a scalloped rim
    n = 3 + min(level, 6)
    d = f"M{P(-dw, rim)} C{P(-dw, cy - dh * .9)} {P(dw, cy - dh * .9)} {P(dw, rim)} "
    for i in range(n):
        x1 = dw - 2 * dw * (i + 1) / n
        xm = dw - 2 * dw * (i + .5) / n
        d += f"Q{P(xm, rim + dh * (.22 if level >= 3 else .12))} {P(x1, rim)} "
    d += "Z"
    body = circle(0, cy, r * 1.02, f"url(#glow_{c})", 0) + shape(d, fill, 2.6)
    body += highlight(-dw * .45, cy - dh * .35, dw * .22, dh * .14)
    if level >= 5:  # spots, stars on the cosmic one
        spots = [(-.55, .15), (.6, .05), (.35, -.45), (-.25, -.5)]
        for sx, sy in spots:
            if level == 7:
                body += f'<path d="{star_path(sx * dw, cy + sy * dh, 3.6, 1.5)}" fill="#ffffff" opacity="0.9"/>'
            else:
                body += circle(sx * dw, cy + sy * dh, 2.4, "#cfe8ff", 0, 'opacity="0.8"')
    parts.append(Part("body", body, (0, bottom), 2, parent="", anim="float"))
    k = min(level, 6)
    tl = r * (.45 + .04 * level)
    tents = ""
    for i in range(k):
        tx = -dw * .7 + dw * 1.4 * (i + .5) / k
        tents += tentacle(tx, rim - 3, tl * (1 if i % 2 else .85), (3 if i % 2 else -3) + (level >= 7) * 2, 5, "url(#part_blue)")
    parts.append(Part("tentacles", tents, (0, rim - 2), 1, anim="sway_slow"))
    if level == 3:  # a curl on top, like a sea snail's
        curl = (f'<path d="M0,{fmt(cy - dh * .6)} C{P(-r * .05, cy - dh * .95)} {P(r * .3, cy - dh * 1.0)} {P(r * .22, cy - dh * .8)} '
                f'C{P(r * .16, cy - dh * .7)} {P(r * .04, cy - dh * .78)} {P(r * .1, cy - dh * .86)}" stroke="{OUTLINE}" stroke-width="5" fill="none" stroke-linecap="round"/>'
                f'<path d="M0,{fmt(cy - dh * .6)} C{P(-r * .05, cy - dh * .95)} {P(r * .3, cy - dh * 1.0)} {P(r * .22, cy - dh * .8)} '
                f'C{P(r * .16, cy - dh * .7)} {P(r * .04, cy - dh * .78)} {P(r * .1, cy - dh * .86)}" stroke="#8fd0ff" stroke-width="2.4" fill="none" stroke-linecap="round"/>')
        parts.append(Part("curl", curl, (0, cy - dh * .6), 3, anim="wiggle"))
    if level == 4:  # a lantern on a stalk
        lamp = (f'<path d="M0,{fmt(cy - dh * .62)} Q{P(r * .25, cy - dh * 1.05)} {P(r * .32, cy - dh * .85)}" stroke="{OUTLINE}" stroke-width="4" fill="none"/>'
                f'<path d="M0,{fmt(cy - dh * .62)} Q{P(r * .25, cy - dh * 1.05)} {P(r * .32, cy - dh * .85)}" stroke="#46a1ff" stroke-width="2" fill="none"/>'
                + circle(r * .32, cy - dh * .8, r * .11, "#fff6a0", 2))
        parts.append(Part("lamp", lamp, (0, cy - dh * .62), 3, anim="wiggle"))
    if level == 5:  # fin ears
        for sx, nm in ((-1, "fin_l"), (1, "fin_r")):
            fx = sx * dw * .92
            fin = shape(f"M{P(fx, cy - dh * .05)} Q{P(fx + sx * r * .45, cy - dh * .4)} {P(fx + sx * r * .3, cy + dh * .3)} Z", "url(#part_blue)", 2)
            parts.append(Part(nm, fin, (fx, cy), 1, anim="wave" if sx > 0 else "wave_r"))
    if level >= 6:  # orbit rings, the far half behind, the near half in front
        rings = [(1.35, .3, -12)] + ([(1.15, .22, 18)] if level == 7 else [])
        back, front = "", ""
        ring_y = cy + dh * .1
        for rr, ryy, ang in rings:
            ax, ay = dw * rr, dw * ryy
            arc_b = f"M{P(-ax, 0)} A{fmt(ax)},{fmt(ay)} 0 0 1 {P(ax, 0)}"
            arc_f = f"M{P(ax, 0)} A{fmt(ax)},{fmt(ay)} 0 0 1 {P(-ax, 0)}"
            for arc, tgt in ((arc_b, "b"), (arc_f, "f")):
                g = (f'<g transform="translate(0 {fmt(ring_y)}) rotate({ang})"><path d="{arc}" stroke="{OUTLINE}" stroke-width="6.5" fill="none"/>'
                     f'<path d="{arc}" stroke="{"#ffd37a" if ang < 0 else "#c0a0ff"}" stroke-width="3.2" fill="none"/></g>')
                if tgt == "b":
                    back += g
                else:
                    front += g
        parts.append(Part("ring_back", back, (0, ring_y), 0, anim="tilt"))
        parts.append(Part("ring_front", front, (0, ring_y), 5, anim="tilt"))
    if level == 7:
        crest = f'<path d="{star_path(0, cy - dh * .78, r * .2, r * .09)}" fill="url(#gold)" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
        parts.append(Part("crest", crest, (0, cy - dh * .6), 4, anim="wiggle"))
    return parts, (0, cy - dh * .05), bottom


SPECIES_DRAW = {"green": green, "red": red, "yellow": yellow, "blue": blue}


def badge(level):
    """The level badge: a small dark coin with a gold rim and the level's digit."""
    return (circle(0, 0, 8.5, "url(#steel)", 0)
            + f'<circle cx="0" cy="0" r="8.5" fill="none" stroke="{OUTLINE}" stroke-width="3.5"/>'
            + '<circle cx="0" cy="0" r="8.5" fill="none" stroke="#ffbe40" stroke-width="1.6"/>'
            + text(0, 4.4, str(level), 12.5, "#ffffff"))


# ---------------------------------------------------------------- motion

def _track_for(anim, base, phase=0):
    """Keys of one bone's idle loop; base is (x, y) of its pose."""
    x, y = base
    L = IDLE
    if anim == "sway":
        return [key(0, None, x, y, 0), key(30, None, x, y, 5), key(90, None, x, y, -5), key(L, None, x, y, 0)]
    if anim == "sway_slow":
        return [key(0, None, x, y, -2), key(60, None, x, y, 2), key(L, None, x, y, -2)]
    if anim in ("wave", "wave_r"):
        s = 1 if anim == "wave" else -1
        return [key(0, None, x, y, 0), key(40, None, x, y, s * 12), key(80, None, x, y, 0), key(L, None, x, y, 0)]
    if anim in ("flap_l", "flap_r"):
        s = 1 if anim == "flap_l" else -1
        ks = []
        for i in range(5):
            ks.append(key(i * 30, None, x, y, 0))
            if i < 4:
                ks.append(key(i * 30 + 15, None, x, y, s * 14))
        return ks
    if anim == "flick":
        return [key(0, None, x, y, 0), key(20, None, x, y, -15), key(40, None, x, y, 5), key(60, None, x, y, -10),
                key(90, None, x, y, 8), key(L, None, x, y, 0)]
    if anim in ("spin", "spin_r"):
        s = 1 if anim == "spin" else -1
        # a clock's tick: a quick turn, then a rest
        return [k for i in range(4) for k in (key(i * 30, None, x, y, s * 45 * i, tween="easeOut"),
                                              key(i * 30 + 8, None, x, y, s * 45 * (i + 1), tween="none"))] + \
               [key(L, None, x, y, s * 180, tween="none")]
    if anim == "spin_slow":
        return [key(0, None, x, y, 0, tween="linear"), key(L, None, x, y, 30, tween="none")]
    if anim == "wiggle":
        return [key(0, None, x, y, -6), key(60, None, x, y, 6), key(L, None, x, y, -6)]
    if anim == "hover":
        return [key(0, None, x, y), key(60, None, x, y + 2.5), key(L, None, x, y)]
    if anim == "tilt":
        return [key(0, None, x, y, -3), key(60, None, x, y, 3), key(L, None, x, y, -3)]
    # body motions, one per species
    if anim == "flicker":
        ks = [key(0, None, x, y, 0, 1, 1)]
        for i, (a, b) in enumerate([(.96, 1.06), (1.03, .97), (.97, 1.05), (1.02, .98), (.96, 1.06), (1.03, .97), (.98, 1.03)]):
            ks.append(key(15 + i * 15, None, x, y, 0, a, b))
        ks[-1] = key(L, None, x, y, 0, 1, 1)
        return ks
    if anim == "tick":
        ks = []
        for i in range(4):
            f = i * 30
            rot = 2.5 if i % 2 == 0 else -2.5
            ks += [key(f, None, x, y, 0, 1, 1, tween="easeOut"), key(f + 6, None, x, y + 2.5, rot, 1.02, .97, tween="easeIn"),
                   key(f + 14, None, x, y, 0, 1, 1, tween="none")]
        return ks + [key(L, None, x, y, 0, 1, 1, tween="none")]
    if anim == "float":
        return [key(0, None, x, y, 0, 1, 1), key(60, None, x, y + 4, 0, .97, 1.03), key(L, None, x, y, 0, 1, 1)]
    return [key(0, None, x, y, tween="none")]


_FIT = {}


def fitted(colour, level):
    """The parts of an alien scaled so that its drawing, glow aside, is as tall or as wide as its
    level's size: accessories (wings, canopies, rings) must not spill over the board's cells."""
    import re
    from artlib import svg
    from pngbox import bbox_svg
    r = size(level) / 2
    if (colour, level) not in _FIT:
        parts, face_at, bottom = SPECIES_DRAW[colour](level, r)
        body = "".join(p.body for p in parts) + f'<g transform="translate({fmt(face_at[0])} {fmt(face_at[1])})">' + face(colour, level, r, False) + "</g>"
        body = re.sub(r'<circle[^>]*fill="url\(#glow_\w+\)"[^>]*/>', "", body)
        w, h = bbox_svg(svg(200, 200, body, (-100, -100, 200, 200)), 2)
        # a little wider than tall still fits a square cell and leaves the badge room
        _FIT[(colour, level)] = max(.72, min(1.15, size(level) / h, size(level) * 1.12 / w))
    k = _FIT[(colour, level)]
    parts, face_at, bottom = SPECIES_DRAW[colour](level, r)
    for p in parts:
        p.body = f'<g transform="scale({k:.3f})">{p.body}</g>'
        p.pivot = (p.pivot[0] * k, p.pivot[1] * k)
    return parts, (face_at[0] * k, face_at[1] * k), bottom * k, k


def add_alien(arm, colour, level):
    """Adds the parts and the idle movement of one alien to the armature."""
    r = size(level) / 2
    parts, face_at, bottom, fit = fitted(colour, level)
    pre = f"lv{level:02d}_{colour}"
    body = parts[0]
    tracks = {}
    bx, by = body.pivot
    for p in parts:
        file = arm.part(f"{pre}_{p.bone}.svg", 130, 130, p.body, p.pivot)
        bone = f"{colour}_{p.bone}"
        arm.bone(bone, "" if p.parent == "" else f"{colour}_body", p.z)
        if p.parent == "":
            base = (p.pivot[0], -p.pivot[1])
        else:
            base = (p.pivot[0] - bx, -(p.pivot[1] - by))
        ks = _track_for(p.anim, base)
        for k in ks:
            k["display"] = file
        tracks[bone] = ks
    # face with a blink near the end of every loop
    fx, fy = face_at
    fo = arm.part(f"{pre}_face.svg", 80, 60, f'<g transform="scale({fit:.3f})">{face(colour, level, r, False)}</g>')
    fb = arm.part(f"{pre}_blink.svg", 80, 60, f'<g transform="scale({fit:.3f})">{face(colour, level, r, True)}</g>')
    arm.bone(f"{colour}_face", f"{colour}_body", 3)
    fbase = (fx - bx, -(fy - by))
    tracks[f"{colour}_face"] = [key(0, fo, *fbase, tween="none"), key(96 - level * 3, fb, *fbase, tween="none"),
                                key(104 - level * 3, fo, *fbase, tween="none")]
    bd = arm.part(f"badge_lv{level}.svg", 24, 24, badge(level))
    arm.bone("badge", "", 9)
    bpos = (r * fit * .66, -(bottom - 8.5))
    tracks["badge"] = [key(0, bd, *bpos, tween="none")]
    arm.movement(f"{pre}_idle", IDLE, True, tracks)


def alien_picture(colour, level, scale=1.0):
    """The whole alien as one drawing at rest (album pictures and story frames)."""
    r = size(level) / 2
    parts, face_at, bottom, k = fitted(colour, level)
    out = "".join(p.body for p in sorted(parts, key=lambda p: p.z) if p.z < 3)
    out += (f'<g transform="translate({fmt(face_at[0])} {fmt(face_at[1])}) scale({k:.3f})">'
            + face(colour, level, r, False) + "</g>")
    out += "".join(p.body for p in sorted(parts, key=lambda p: p.z) if p.z >= 3)
    return f'<g transform="scale({fmt(scale)})">{out}</g>'
