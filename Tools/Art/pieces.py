"""Items, the stone and the free-coin character of the piece armature."""
import math
from artlib import OUTLINE, SPECIES, fmt, shape, circle, highlight, star_path, key, text, sparkle
from aliens import P, leaf, horn, gear


def capsule_outline(colour, w, h):
    """The capsule's silhouette borrows its species' outline: round, pointed, boxy or bell."""
    if colour == "green":
        return f'<ellipse cx="0" cy="0" rx="{fmt(w * .5)}" ry="{fmt(h * .5)}"/>'
    if colour == "red":
        return (f'<path d="M0,{fmt(-h * .58)} C{P(w * .3, -h * .4)} {P(w * .52, -h * .25)} {P(w * .5, 0)} '
                f'C{P(w * .5, h * .4)} {P(w * .3, h * .5)} 0,{fmt(h * .5)} C{P(-w * .3, h * .5)} {P(-w * .5, h * .4)} {P(-w * .5, 0)} '
                f'C{P(-w * .52, -h * .25)} {P(-w * .3, -h * .4)} 0,{fmt(-h * .58)} Z"/>')
    if colour == "yellow":
        return f'<rect x="{fmt(-w * .5)}" y="{fmt(-h * .5)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(w * .18)}"/>'
    return (f'<path d="M{P(-w * .5, h * .35)} C{P(-w * .55, -h * .7)} {P(w * .55, -h * .7)} {P(w * .5, h * .35)} '
            f'Q{P(w * .25, h * .55)} 0,{fmt(h * .42)} Q{P(-w * .25, h * .55)} {P(-w * .5, h * .35)} Z"/>')


def dna_capsule(colour):
    base, dark, light = SPECIES[colour]
    w, h = 46, 60
    o = capsule_outline(colour, w, h)
    clip = f'<clipPath id="cap_{colour}">{o}</clipPath>'
    helix = ""
    for i in range(9):
        y = -h * .38 + i * h * .095
        ph = i * .75
        x1, x2 = 11 * math.sin(ph), -11 * math.sin(ph)
        helix += f'<line x1="{fmt(x1)}" y1="{fmt(y)}" x2="{fmt(x2)}" y2="{fmt(y)}" stroke="#ffffff" stroke-width="2" opacity="0.7"/>'
        helix += circle(x1, y, 2.6, light, 1.2) + circle(x2, y, 2.6, "#ffffff", 1.2)
    glow_attr = f' fill="{base}" filter="url(#blur6)"/>'
    body = (f'<defs>{clip}</defs>'
            + '<g opacity="0.5">' + o.replace("/>", glow_attr) + '</g>'
            + o.replace("/>", f' fill="url(#body_{colour})" stroke="{OUTLINE}" stroke-width="2.6"/>')
            + f'<g clip-path="url(#cap_{colour})"><rect x="-30" y="-40" width="60" height="80" fill="#0b0922" opacity="0.35"/>{helix}'
            + f'<rect x="-30" y="-40" width="60" height="24" fill="#ffffff" opacity="0.18"/></g>'
            + o.replace("/>", f' fill="none" stroke="{OUTLINE}" stroke-width="2.6"/>')
            + highlight(-w * .22, -h * .25, 5, 9, .6, 15))
    return body


def star_item():
    body = circle(0, 0, 34, "url(#star_glow)", 0, 'opacity="0.55"')
    body += shape(star_path(0, 0, 30, 13), "url(#gold)", 2.8)
    body += highlight(-8, -10, 6, 4, .7)
    # the arrow says "up one level"
    body += shape("M0,-13 L9,-2 L4,-2 L4,10 L-4,10 L-4,-2 L-9,-2 Z", "#ffffff", 2)
    return body


def bomb():
    body = circle(0, 5, 24, "url(#steel)", 2.8)
    body += highlight(-9, -5, 8, 5, .5)
    body += (f'<rect x="-8" y="-24" width="16" height="9" rx="2" fill="#5d5785" stroke="{OUTLINE}" stroke-width="2.2"/>'
             f'<path d="M0,-24 Q4,-34 13,-32" stroke="{OUTLINE}" stroke-width="4.5" fill="none" stroke-linecap="round"/>'
             f'<path d="M0,-24 Q4,-34 13,-32" stroke="#c9a46a" stroke-width="2" fill="none" stroke-linecap="round"/>')
    body += f'<path d="{star_path(0, 6, 10, 4.5, 4, -45)}" fill="#ff3d3d" opacity="0.85"/>'
    return body


def spark():
    return (circle(0, 0, 9, "url(#star_glow)", 0) + sparkle(0, 0, 8, "#fff6c8")
            + sparkle(0, 0, 4, "#ffffff"))


def stone():
    """An immovable boulder: faceted, lit from the top left, with a crack and a little moss."""
    outline = "M-31,-6 L-24,-26 L-6,-34 L15,-31 L30,-16 L34,6 L26,27 L4,34 L-19,31 L-32,14 Z"
    body = f'<ellipse cx="2" cy="33" rx="30" ry="6" fill="#000000" opacity="0.3"/>'
    body += shape(outline, "url(#stone)", 2.8)
    # facets: a lit top, a shaded right side and a dark foot
    body += '<path d="M-24,-26 L-6,-34 L15,-31 L8,-12 L-14,-10 Z" fill="#ffffff" opacity="0.22"/>'
    body += '<path d="M15,-31 L30,-16 L34,6 L14,4 L8,-12 Z" fill="#000000" opacity="0.12"/>'
    body += '<path d="M-32,14 L-19,31 L4,34 L26,27 L34,6 L14,4 L-10,12 Z" fill="#000000" opacity="0.22"/>'
    body += ('<path d="M-14,-10 L8,-12 L14,4 L-10,12 Z M-14,-10 L-31,-6 M8,-12 L15,-31 M14,4 L34,6 M-10,12 L-19,31" '
             'fill="none" stroke="#2a2540" stroke-width="1.3" opacity="0.45"/>')
    body += '<path d="M2,-8 L-2,0 L5,6 L1,15" fill="none" stroke="#2a2540" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>'
    body += ''.join(circle(x, y, r, "#6fbf6a", 1.2, 'opacity="0.9"') for x, y, r in ((-22, -18, 3.2), (-17, -22, 2.4), (-25, -12, 2)))
    body += highlight(-10, -22, 8, 3.5, .4, -10)
    return body


def video_hero():
    """The free-coin character: a little saucer pilot under a glass dome, a big coin above it.
    Drawn around the character's centre; the saucer sits low and the coin high."""
    saucer = (f'<ellipse cx="0" cy="24" rx="42" ry="12" fill="url(#steel)" stroke="{OUTLINE}" stroke-width="2.6"/>'
              f'<ellipse cx="0" cy="20" rx="30" ry="5" fill="#8e88b0" opacity="0.5"/>')
    for i, x in enumerate((-27, -9, 9, 27)):
        saucer += circle(x, 27, 3, ["#46ff7a", "#ff3d3d", "#ffc446", "#46a1ff"][i], 1.4)
    dome = (f'<path d="M-25,20 C-25,-20 25,-20 25,20 Z" fill="#bfe9ff" fill-opacity="0.28" stroke="{OUTLINE}" stroke-width="2.4"/>'
            + highlight(-12, -2, 4, 8, .55, 25))
    pilot = (circle(0, 8, 12, "url(#body_green)", 2.4)
             + circle(-4.5, 6, 3.6, "#ffffff", 1.5) + circle(4.5, 6, 3.6, "#ffffff", 1.5)
             + circle(-4, 6.5, 1.9, "#1a1238", 0) + circle(5, 6.5, 1.9, "#1a1238", 0)
             + f'<path d="M-3.5,12.5 Q0,16 3.5,12.5" stroke="{OUTLINE}" stroke-width="1.7" fill="none" stroke-linecap="round"/>'
             + leaf(0, -3, 8, 4.5, 20, "url(#part_green)", 1.5))
    coin = (circle(0, -32, 15, "url(#gold)", 2.6) + circle(0, -32, 10.5, "none", 0, f'stroke="#b36a00" stroke-width="1.5"')
            + f'<path d="{star_path(0, -32, 7, 3)}" fill="#fff3b0" stroke="#b36a00" stroke-width="1.1"/>'
            + highlight(-5, -38, 3.5, 2.2, .7))
    play = (f'<circle cx="27" cy="-36" r="9" fill="#ff3d3d" stroke="{OUTLINE}" stroke-width="2"/>'
            f'<path d="M24,-41 L32,-36 L24,-31 Z" fill="#ffffff"/>')
    return saucer, dome, pilot, coin, play


def add_pieces(arm):
    L = 120
    for colour in ("green", "red", "yellow", "blue"):
        f = arm.part(f"item_dna_{colour}.svg", 90, 90, dna_capsule(colour))
        arm.bone("item", "", 2)
        arm.movement(f"item_dna_{colour}", L, True, {"item": [
            key(0, f, 0, 0, -6), key(60, f, 0, 2, 6), key(L, f, 0, 0, -6)]})
    f = arm.part("item_lv_up.svg", 90, 90, star_item())
    arm.movement("item_lv_up", L, True, {"item": [
        key(0, f, 0, -2, 0, 1), key(60, f, 0, 4, 0, 1.06), key(L, f, 0, -2, 0, 1)]})
    f = arm.part("item_break.svg", 90, 90, bomb())
    sp = arm.part("item_break_spark.svg", 24, 24, spark())
    arm.bone("spark", "", 3)
    arm.movement("item_break", L, True, {
        "item": [key(0, f, 0, 0, -3), key(30, f, 0, 0, 3), key(60, f, 0, 0, -3), key(90, f, 0, 0, 3), key(L, f, 0, 0, -3)],
        "spark": [k for i in range(8) for k in (key(i * 15, sp, 13, 32, i * 20, 1.1, tween="linear", blend="additive"),
                                                 key(i * 15 + 7, sp, 13, 32, i * 20 + 10, .6, tween="linear", blend="additive"))]
        + [key(L, sp, 13, 32, 0, 1.1, tween="none", blend="additive")]})
    f = arm.part("block.svg", 90, 90, stone())
    arm.movement("block", 60, True, {"item": [key(0, f, tween="none"), key(60, f, tween="none")]})
    saucer, dome, pilot, coin, play = video_hero()
    fs = arm.part("video_saucer.svg", 90, 30, saucer, (0, 24))
    fd = arm.part("video_dome.svg", 54, 40, dome, (0, 2))
    fp = arm.part("video_pilot.svg", 30, 36, pilot, (0, 8))
    fc = arm.part("video_coin.svg", 34, 34, coin, (0, -32))
    fpl = arm.part("video_play.svg", 22, 22, play, (27, -36))
    for b, z in (("video_pilot", 1), ("video_saucer", 2), ("video_dome", 3), ("video_coin", 4), ("video_play", 5)):
        arm.bone(b, "", z)

    def bob(display, x, y, lift=0.0):  # the whole ship rises and sinks; the pilot bounces a little more
        return [key(0, display, x, -y), key(30, display, x, -y + 2 + lift), key(60, display, x, -y + 4),
                key(90, display, x, -y + 2 + lift), key(L, display, x, -y)]
    arm.movement("item_video", L, True, {
        "video_saucer": bob(fs, 0, 24), "video_dome": bob(fd, 0, 2), "video_pilot": bob(fp, 0, 8, 2),
        "video_coin": [key(0, fc, 0, 32, 0, 1, 1), key(30, fc, 0, 35, 0, .15, 1), key(60, fc, 0, 32, 0, 1, 1), key(L, fc, 0, 32, 0, 1, 1)],
        "video_play": [key(0, fpl, 27, 36, 0, 1), key(60, fpl, 27, 36, 0, 1.15), key(L, fpl, 27, 36, 0, 1)],
    })
