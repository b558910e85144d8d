"""The two stories' frames, their sparkles and sphere, the album pictures and the loose images.

Story frames are drawn additively over black: luminous figures on pure black that fade to black
at the edges, so tinting a frame from black to white lights it up.
"""
import math
import random
from artlib import (Armature, OUTLINE, GOLD, CYAN, SPECIES, COLOURS, fmt, svg, circle, highlight, star_path, text,
                    sparkle, key, atlas, write, write_json, FONT_EN)
from aliens import alien_picture, size, fitted
import ui
import effects

LETTERS = {"g": "green", "r": "red", "y": "yellow", "b": "blue"}
SPARK = {c: SPECIES[c][0] for c in COLOURS}


def fade_edges(w, h, body, inner=0.62):
    """Wraps a drawing in a radial mask so it fades to black before the edges."""
    return (f'<defs><radialGradient id="edge" cx="0.5" cy="0.5" r="0.5"><stop offset="{inner}" stop-color="#fff"/>'
            f'<stop offset="1" stop-color="#000"/></radialGradient>'
            f'<mask id="edgemask"><rect width="{w}" height="{h}" fill="url(#edge)"/></mask></defs>'
            f'<rect width="{w}" height="{h}" fill="#000000"/><g mask="url(#edgemask)">{body}</g>')


def glowdot(x, y, r, colour, op=1.0):
    return (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * 3)}" fill="{colour}" opacity="{0.18 * op:.2f}" filter="url(#blur6)"/>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{colour}" opacity="{op:.2f}"/>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * .45)}" fill="#ffffff" opacity="{op:.2f}"/>')


def trail(x1, y1, x2, y2, colour, w=4):
    return (f'<path d="M{fmt(x1)},{fmt(y1)} Q{fmt((x1 + x2) / 2 + (y2 - y1) * .15)},{fmt((y1 + y2) / 2)} {fmt(x2)},{fmt(y2)}" '
            f'stroke="{colour}" stroke-width="{w}" fill="none" stroke-linecap="round" opacity="0.55" filter="url(#blur2)"/>')


def big_star(cx, cy, r, op=1.0, cracked=False):
    out = f'<circle cx="{cx}" cy="{cy}" r="{r * 2.2}" fill="url(#star_glow)" opacity="{0.55 * op:.2f}"/>'
    out += f'<path d="{star_path(cx, cy, r, r * .5, 8, -90)}" fill="#ffe9a8" opacity="{op:.2f}"/>'
    out += f'<circle cx="{cx}" cy="{cy}" r="{r * .55}" fill="#fff8e0" opacity="{op:.2f}"/>'
    if cracked:
        # The burst begins as a fissure of hotter light across the face, drawn as light rather
        # than as a dark line, since the frame is added onto the screen.
        # It runs in from the rim above the sleepy face, not across it.
        crack = f"M{cx + r * .1},{cy - r * .54} L{cx + r * .28},{cy - r * .36} L{cx + r * .26},{cy - r * .22} L{cx + r * .5},{cy - r * .1}"
        out += (f'<path d="{crack}" stroke="#ff9a2a" stroke-width="9" fill="none" stroke-linejoin="round" stroke-linecap="round" '
                f'opacity="{0.55 * op:.2f}" filter="url(#blur2)"/>'
                f'<path d="{crack}" stroke="#ffb347" stroke-width="3" fill="none" stroke-linejoin="round" stroke-linecap="round" '
                f'opacity="{op:.2f}"/>')
    # a sleepy smile: the star was a warm one
    out += (f'<path d="M{cx - r * .22},{cy - r * .05} q{r * .08},{r * .08} {r * .16},0 M{cx + r * .06},{cy - r * .05} q{r * .08},{r * .08} {r * .16},0 '
            f'M{cx - r * .14},{cy + r * .15} q{r * .14},{r * .12} {r * .28},0" stroke="#b36a00" stroke-width="3.5" fill="none" stroke-linecap="round" opacity="{op:.2f}"/>')
    return out


def mc01():
    """The warm star bursts into sparks of four colours."""
    w, h = 768, 620
    rnd = random.Random(1)
    body = big_star(384, 330, 95, cracked=True)
    for i in range(44):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(140, 290)
        c = SPARK[COLOURS[i % 4]]
        x, y = 384 + d * math.cos(a), 330 + d * math.sin(a) * .8
        body += trail(384 + 100 * math.cos(a), 330 + 80 * math.sin(a), x, y, c, 3)
        body += glowdot(x, y, rnd.uniform(4, 8), c)
    return svg(w, h, fade_edges(w, h, body))


def mc02():
    """The sparks land and wake up as four tiny aliens."""
    w, h = 768, 560
    body = '<ellipse cx="384" cy="640" rx="520" ry="230" fill="#2a2470" opacity="0.9"/>'
    body += '<ellipse cx="384" cy="640" rx="520" ry="230" fill="none" stroke="#7a6cf0" stroke-width="4" opacity="0.6" filter="url(#blur2)"/>'
    for i, c in enumerate(COLOURS):
        x = 384 - 210 + i * 140
        body += trail(x + 60, 40, x, 330, SPARK[c], 6)
        body += f'<circle cx="{x}" cy="420" r="70" fill="{SPARK[c]}" opacity="0.22" filter="url(#blur16)"/>'
        body += f'<g transform="translate({x} 400)">{alien_picture(c, 1, 2.1)}</g>'
    for i in range(30):
        rnd = random.Random(i)
        body += glowdot(rnd.uniform(60, 708), rnd.uniform(20, 260), rnd.uniform(1, 2.5), "#ffffff", .7)
    return svg(w, h, fade_edges(w, h, body, .7))


def group(levels, y, spacing, sc, cx=384):
    out = ""
    for i, (c, l) in enumerate(levels):
        x = cx - spacing * (len(levels) - 1) / 2 + i * spacing
        out += f'<circle cx="{x}" cy="{y}" r="{size(l) * sc * .8}" fill="{SPARK[c]}" opacity="0.2" filter="url(#blur16)"/>'
        out += f'<g transform="translate({fmt(x)} {fmt(y)})">{alien_picture(c, l, sc)}</g>'
    return out


def mc_e01():
    """Grown aliens of every kind gather under the sky and look up."""
    w, h = 768, 520
    body = '<ellipse cx="384" cy="600" rx="480" ry="200" fill="#2a2470" opacity="0.85"/>'
    body += group([("green", 6), ("red", 5), ("yellow", 7), ("blue", 6)], 380, 140, 1.5)
    for i in range(40):
        rnd = random.Random(100 + i)
        body += glowdot(rnd.uniform(80, 688), rnd.uniform(20, 220), rnd.uniform(1, 2.2), "#ffffff", .8)
    return svg(w, h, fade_edges(w, h, body, .72))


def mc_e02():
    """A memory: the star as it was, the four colours inside it."""
    w, h = 560, 560
    body = big_star(280, 280, 110, .55)
    for i, c in enumerate(COLOURS):
        a = math.pi / 2 * i + math.pi / 4
        body += glowdot(280 + 60 * math.cos(a), 280 + 60 * math.sin(a), 14, SPARK[c])
    body += f'<circle cx="280" cy="280" r="190" fill="none" stroke="#ffffff" stroke-width="3" stroke-dasharray="4 14" opacity="0.5"/>'
    return svg(w, h, fade_edges(w, h, body, .6))


def mc_e03():
    """They join hands in a ring and begin to glow."""
    w, h = 768, 600
    body = f'<circle cx="384" cy="300" r="190" fill="none" stroke="#fff2b8" stroke-width="8" opacity="0.35" filter="url(#blur6)"/>'
    ring = [("green", 7), ("red", 7), ("yellow", 7), ("blue", 7), ("green", 4), ("red", 4), ("yellow", 4), ("blue", 4)]
    for i, (c, l) in enumerate(ring):
        a = 2 * math.pi * i / len(ring) - math.pi / 2
        x, y = 384 + 190 * math.cos(a), 300 + 190 * math.sin(a)
        body += f'<circle cx="{x}" cy="{y}" r="60" fill="{SPARK[c]}" opacity="0.25" filter="url(#blur16)"/>'
        body += f'<g transform="translate({fmt(x)} {fmt(y)})">{alien_picture(c, l, 1.25 if l == 7 else 1.1)}</g>'
    body += big_star(384, 300, 40, .6)
    return svg(w, h, fade_edges(w, h, body, .7))


def sprinkle(w, h, seed, n):
    rnd = random.Random(seed)
    body = '<rect width="100%" height="100%" fill="#000000"/>'
    for i in range(n):
        c = SPARK[COLOURS[i % 4]]
        x, y = rnd.uniform(64, w - 64), rnd.uniform(20, h - 20)
        body += glowdot(x, y, rnd.uniform(1.5, 4), c) if i % 5 else sparkle(x, y, rnd.uniform(6, 12), "#ffffff")
    return svg(w, h, body)


def mc_e04():
    """Flying home: four trails rise toward the top of the sky."""
    w, h = 640, 560
    body = ""
    for i, c in enumerate(COLOURS):
        x0 = 120 + i * 130
        body += trail(x0, 560, 320, 20, SPARK[c], 10)
    for i, (c, l) in enumerate((("green", 7), ("red", 7), ("yellow", 7), ("blue", 7))):
        x = 130 + i * 125 + (i % 2) * 20
        y = 360 - abs(1.5 - i) * 60
        body += f'<g transform="translate({x} {y}) rotate({(i - 1.5) * 10})">{alien_picture(c, l, 1.15)}</g>'
    return svg(w, h, fade_edges(w, h, body, .65))


def mc_e05():
    """The star is lit again: a warm, whole star with a smile, ringed by the four colours."""
    w, h = 400, 400
    body = big_star(200, 200, 80)
    for i, c in enumerate(COLOURS):
        a = math.pi / 2 * i
        body += f'<path d="M{200 + 120 * math.cos(a)},{200 + 120 * math.sin(a)} A120,120 0 0 1 {200 + 120 * math.cos(a + 1.2)},{200 + 120 * math.sin(a + 1.2)}" stroke="{SPARK[c]}" stroke-width="7" fill="none" stroke-linecap="round" opacity="0.8"/>'
    return svg(w, h, fade_edges(w, h, body, .68))


def sphere():
    """The gathered light: the four colours swirling into one white-hot heart (drawn additively)."""
    body = '<rect width="160" height="160" fill="#000000"/><circle cx="80" cy="80" r="74" fill="url(#white_glow)" opacity="0.55"/>'
    for i, c in enumerate(COLOURS):
        a = math.pi / 2 * i
        for r, width, op in ((52, 9, 0.35), (52, 4, 0.9)):
            x0, y0 = 80 + r * math.cos(a), 80 + r * math.sin(a)
            x1, y1 = 80 + 18 * math.cos(a + 2.4), 80 + 18 * math.sin(a + 2.4)
            # a comet arc from the rim curling in towards the heart
            body += (f'<path d="M{x0:.1f},{y0:.1f} Q{80 + 44 * math.cos(a + 1.3):.1f},{80 + 44 * math.sin(a + 1.3):.1f} {x1:.1f},{y1:.1f}" '
                     f'stroke="{SPARK[c]}" stroke-width="{width}" fill="none" stroke-linecap="round" opacity="{op}"/>')
    body += '<circle cx="80" cy="80" r="30" fill="url(#star_glow)"/><circle cx="80" cy="80" r="14" fill="#fffaf0"/>'
    return svg(160, 160, body)


def sparkle_armature(art):
    arm = Armature("opening_eff", art)
    arm.bone("spark", "", 1)
    arm.bone("spark_glow", "", 0)
    for letter, colour in LETTERS.items():
        c = SPARK[colour]
        core = arm.part(f"sparkling_{letter}.svg", 60, 60, sparkle(0, 0, 22, c) + sparkle(0, 0, 10, "#ffffff"))
        glow = arm.part(f"sparkling_{letter}_glow.svg", 80, 80, f'<circle cx="0" cy="0" r="30" fill="{c}" opacity="0.45" filter="url(#blur6)"/>')
        # frame 0 is empty: a paused sparkle waits unseen
        arm.movement(f"sparkling_{letter}", 90, True, {
            "spark": [key(0, "", tween="none"), key(1, core, 0, 0, 0, .4, blend="additive"), key(30, core, 0, 0, 45, 1, blend="additive"),
                      key(60, core, 0, 0, 90, .6, opacity=180, blend="additive"), key(90, core, 0, 0, 135, .4, tween="none", blend="additive")],
            "spark_glow": [key(0, "", tween="none"), key(1, glow, 0, 0, 0, .8, opacity=120, blend="additive"),
                           key(45, glow, 0, 0, 0, 1.2, opacity=255, blend="additive"), key(90, glow, 0, 0, 0, .8, opacity=120, tween="none", blend="additive")]})
    arm.save()
    return arm


def album_picture(colour, level):
    """A large album picture: the alien over its own glow, the lowest 170 points left for texts."""
    w, h = 360, 600
    base, dark, light = SPECIES[colour]
    body = (f'<defs><radialGradient id="halo"><stop offset="0" stop-color="{base}" stop-opacity="0.45"/>'
            f'<stop offset="1" stop-color="{base}" stop-opacity="0"/></radialGradient></defs>'
            f'<circle cx="180" cy="215" r="160" fill="url(#halo)"/>')
    # small aliens are drawn larger, so every picture fills its frame while the levels still grow
    sc = 3.25 * (80 / size(level)) ** .6
    bottom = fitted(colour, level)[2]
    body += f'<ellipse cx="180" cy="{fmt(232 + bottom * sc)}" rx="{fmt(size(level) * sc * .42)}" ry="15" fill="#000000" opacity="0.35"/>'
    body += f'<g transform="translate(180 225)">{alien_picture(colour, level, sc)}</g>'
    for i, (x, y, r) in enumerate(((52, 70, 7), (318, 120, 5), (300, 360, 6), (60, 300, 4))):
        body += sparkle(x, y, r, "#ffffff", .8)
    return svg(w, h, body)


def album_frame():
    w, h = 400, 650
    # The description's darker footer spans the glass from rim to rim, so the text box (365
    # points wide, centred) keeps a margin of about 12 points on either side, and a faint line
    # parts it from the picture.
    footer = ('<defs><clipPath id="album_glass"><rect x="6" y="6" width="388" height="638" rx="26"/></clipPath></defs>'
              '<rect x="6" y="497" width="388" height="147" fill="#07051a" opacity="0.45" clip-path="url(#album_glass)"/>'
              f'<path d="M28,497 L372,497" stroke="{ui.RIM}" stroke-opacity="0.5" stroke-width="1.5" stroke-linecap="round"/>')
    return svg(w, h, ui.glass(w, h, 30) + footer)


def num_strip():
    """Glyph image of the item prices: cells of 17 by 20 from ',' to '9'."""
    chars = ",-./0123456789"
    body = ""
    for i, ch in enumerate(chars):
        cx = i * 17 + 8.5
        if ch == "-":
            # a dash as wide as a digit, so that "-50" reads as one word
            body += (f'<rect x="{fmt(cx - 7)}" y="7.5" width="14" height="5" rx="2" fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="3"/>'
                     f'<rect x="{fmt(cx - 6)}" y="8.5" width="12" height="3" rx="1.5" fill="{GOLD}"/>')
            continue
        # Each cell is drawn as a glyph stretched to fill it: the label advances a whole cell per
        # character, and the font's narrow figures would otherwise stand apart like spaced letters.
        stretch = 1.35 if ch.isdigit() else 1.0
        body += (f'<g transform="translate({fmt(cx)} 0) scale({stretch} 1) translate({fmt(-cx)} 0)">'
                 + text(cx, 17, ch, 20, GOLD, FONT_EN, outline=OUTLINE, ow=3.5) + '</g>')
    return svg(17 * len(chars), 20, body)


def splash():
    # Taller than the design screen, with the picture in its middle 1024 points, so that a tall
    # phone shows space above and below it rather than black.
    w, h = 768, 1440
    top = (h - 1024) / 2
    body = f'<rect width="{w}" height="{h}" fill="url(#space)"/>'
    body += (f'<ellipse cx="200" cy="{260 + top:g}" rx="320" ry="220" fill="url(#nebula_v)"/>'
             f'<ellipse cx="600" cy="{760 + top:g}" rx="300" ry="240" fill="url(#nebula_t)"/>')
    for i in range(112):
        rnd = random.Random(300 + i)
        body += circle(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(.5, 1.6), "#ffffff", 0, f'opacity="{rnd.uniform(.3, .9):.2f}"')
    body += f'<g transform="translate(384 {400 + top:g})">{effects.logo()}</g>'
    body += group([("green", 3), ("red", 3), ("yellow", 3), ("blue", 3)], 640 + top, 130, 1.5)
    body += text(384, 930 + top, "Hollowfen Tech.", 22, "#b9afff", FONT_EN)
    return svg(w, h, body)


def share_image():
    w, h = 640, 640
    body = f'<rect width="{w}" height="{h}" fill="url(#space)"/>'
    body += f'<g transform="translate(320 230) scale(0.95)">{effects.logo()}</g>'
    body += group([("green", 7), ("red", 7), ("yellow", 7), ("blue", 7)], 470, 140, 1.45, 320)
    return svg(w, h, body)


def icon():
    body = '<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#space)" stroke="#7a6cf0" stroke-width="6"/>'
    body += f'<g transform="translate(128 140)">{alien_picture("green", 5, 2.4)}</g>'
    return svg(256, 256, body)


def close_button(pressed):
    return ui.button(64, 64, "grey", lambda x, y: ui.i_cross(x, y, .9), pressed, radius=32)


def build(art, char):
    op = {"mc01.png": mc01(), "mc02.png": mc02()}
    atlas(f"{art}/UI/plist", "ui_opening", 1, op)
    e0 = {"mc_e01.png": mc_e01(), "mc_e02.png": mc_e02(), "mc_e03.png": mc_e03()}
    e1 = {"mc_e04.png": mc_e04(), "mc_e05.png": mc_e05(), "sprinkle01.png": sprinkle(768, 300, 5, 60),
          "sprinkle02.png": sprinkle(640, 360, 6, 70), "sphere.png": sphere()}
    atlas(f"{art}/UI/plist", "ui_ending-0", 1, e0)
    atlas(f"{art}/UI/plist", "ui_ending-1", 1, e1)
    enc = {"frame_main.png": album_frame()}
    for c in COLOURS:
        for l in range(1, 8):
            enc[f"enc_lv{l:02d}_{c}.png"] = album_picture(c, l)
    atlas(f"{art}/UI/plist", "ui_encyclopedia", .8, enc, "ui_encyclopedia.pvr.ccz")
    loose = {
        "UI/bg/bg_white.svg": svg(1, 1, '<rect width="1" height="1" fill="#ffffff"/>'),
        "UI/bg/bg_black.svg": svg(1, 1, '<rect width="1" height="1" fill="#000000"/>'),
        "UI/numbers/num_text_yellow.svg": num_strip(),
        "Ads/none.svg": svg(1, 1, '<rect width="1" height="1" fill="#000000" opacity="0.6"/>'),
        "Ads/btn_close_off.svg": close_button(False),
        "Ads/btn_close_on.svg": close_button(True),
        "splash.svg": splash(),
        "share.svg": share_image(),
    }
    for path, s in loose.items():
        write(f"{art}/{path}", s)
    write(f"{art}/../icon.svg", icon())
    arm = sparkle_armature(art)
    return {"opening_eff": arm, "ui_opening": op, "ui_ending-0": e0, "ui_ending-1": e1}
