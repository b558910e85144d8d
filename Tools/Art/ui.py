"""Interface atlases: buttons with a lower lip, dark-glass frames, bars, icons and the backgrounds."""
import math
import random
from artlib import (OUTLINE, GOLD, CYAN, RIM, fmt, svg, shape, circle, highlight, star_path, text, sparkle, atlas,
                    write, write_json, FONT_EN, FONT_JP, FONT_ROUND)
from aliens import P

LIP = 7  # height of a button's lower lip; the pressed face sinks into it

TONES = {  # face top, face bottom, lip
    "violet": ("#b3a3ff", "#6a55e0", "#3a2a96"),
    "green": ("#9dffb8", "#22c45a", "#0f7032"),
    "red": ("#ffa0a0", "#e8323a", "#8a1020"),
    "gold": ("#fff0a8", "#ffb420", "#a86200"),
    "cyan": ("#c4f3ff", "#2eb2ef", "#125e99"),
    "orange": ("#ffd0a0", "#ff8a2a", "#a84a08"),
    "grey": ("#c9c3d8", "#7d7592", "#3b3550"),
}


def grad(id_, top, bottom):
    return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def button(w, h, tone, icon, pressed=False, radius=None):
    """A chunky button of w by h points; icon(cx, cy) draws its picture on the face."""
    top, bottom, lip = TONES[tone]
    r = radius if radius is not None else min(18, h * .3)
    sink = LIP - 2 if pressed else 0
    fh = h - LIP - 2
    y0 = 1 + sink
    body = f"<defs>{grad('face', top, bottom)}</defs>"
    body += f'<rect x="1.5" y="{fmt(1 + LIP)}" width="{fmt(w - 3)}" height="{fmt(fh)}" rx="{fmt(r)}" fill="{lip}" stroke="{OUTLINE}" stroke-width="2.5"/>'
    body += f'<rect x="1.5" y="{fmt(y0)}" width="{fmt(w - 3)}" height="{fmt(fh)}" rx="{fmt(r)}" fill="url(#face)" stroke="{OUTLINE}" stroke-width="2.5"/>'
    body += (f'<rect x="6" y="{fmt(y0 + 4)}" width="{fmt(w - 12)}" height="{fmt(fh * .38)}" rx="{fmt(max(r - 4, 3))}" '
             f'fill="#ffffff" opacity="{0.18 if pressed else 0.32}"/>')
    body += icon(w / 2, y0 + fh / 2)
    if pressed:
        body += f'<rect x="1.5" y="{fmt(y0)}" width="{fmt(w - 3)}" height="{fmt(fh)}" rx="{fmt(r)}" fill="#000000" opacity="0.12"/>'
    return svg(w, h, body)


def pair(frames, name, w, h, tone, icon, **kw):
    frames[f"{name}.png"] = button(w, h, tone, icon, False, **kw)
    frames[f"{name}_press.png"] = button(w, h, tone, icon, True, **kw)


def stroke_icon(d, width=4.5, fill="none"):
    """A white pictogram with a dark edge."""
    return (f'<path d="{d}" fill="{fill if fill == "none" else OUTLINE}" stroke="{OUTLINE}" stroke-width="{fmt(width + 4)}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="{fill}" stroke="#ffffff" stroke-width="{fmt(width)}" stroke-linecap="round" stroke-linejoin="round"/>')


def solid_icon(d, fill="#ffffff"):
    return f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="2.6" stroke-linejoin="round"/>'


def i_home(cx, cy, s=1):
    d = f"M{P(cx - 15 * s, cy)} L{P(cx, cy - 14 * s)} L{P(cx + 15 * s, cy)} L{P(cx + 11 * s, cy)} L{P(cx + 11 * s, cy + 13 * s)} L{P(cx + 4 * s, cy + 13 * s)} L{P(cx + 4 * s, cy + 5 * s)} L{P(cx - 4 * s, cy + 5 * s)} L{P(cx - 4 * s, cy + 13 * s)} L{P(cx - 11 * s, cy + 13 * s)} L{P(cx - 11 * s, cy)} Z"
    return solid_icon(d)


def i_item(cx, cy):  # a pouch of items: star and capsule
    return (solid_icon(f"M{P(cx - 15, cy - 4)} Q{P(cx - 16, cy + 15)} {P(cx, cy + 15)} Q{P(cx + 16, cy + 15)} {P(cx + 15, cy - 4)} Z", "#ffffff")
            + solid_icon(star_path(cx - 5, cy - 8, 8, 3.6), GOLD)
            + f'<rect x="{fmt(cx + 3)}" y="{fmt(cy - 17)}" width="8" height="15" rx="4" fill="#46ff7a" stroke="{OUTLINE}" stroke-width="2"/>')


def i_retry(cx, cy):
    return (stroke_icon(f"M{P(cx + 11, cy - 6)} A12,12 0 1 0 {P(cx + 12, cy + 4)}", 5)
            + solid_icon(f"M{P(cx + 4, cy - 10)} L{P(cx + 15, cy - 14)} L{P(cx + 15, cy - 2)} Z"))


def i_share(cx, cy):
    pts = [(cx - 10, cy), (cx + 10, cy - 10), (cx + 10, cy + 10)]
    out = stroke_icon(f"M{P(*pts[1])} L{P(*pts[0])} L{P(*pts[2])}", 3.5)
    for x, y in pts:
        out += circle(x, y, 6, "#ffffff", 2.4)
    return out


def i_check(cx, cy):
    return stroke_icon(f"M{P(cx - 12, cy)} L{P(cx - 3, cy + 9)} L{P(cx + 13, cy - 9)}", 6.5)


def i_cross(cx, cy, s=1.0):
    k = 9 * s
    return stroke_icon(f"M{P(cx - k, cy - k)} L{P(cx + k, cy + k)} M{P(cx + k, cy - k)} L{P(cx - k, cy + k)}", 6 * s)


def i_play(cx, cy, s=1.0):
    return solid_icon(f"M{P(cx - 9 * s, cy - 13 * s)} L{P(cx + 14 * s, cy)} L{P(cx - 9 * s, cy + 13 * s)} Z")


def i_video(cx, cy):
    return (f'<rect x="{fmt(cx - 19)}" y="{fmt(cy - 13)}" width="30" height="26" rx="6" fill="#ffffff" stroke="{OUTLINE}" stroke-width="2.6"/>'
            + solid_icon(f"M{P(cx + 11, cy - 3)} L{P(cx + 20, cy - 10)} L{P(cx + 20, cy + 10)} L{P(cx + 11, cy + 3)} Z")
            + solid_icon(f"M{P(cx - 8, cy - 7)} L{P(cx + 3, cy)} L{P(cx - 8, cy + 7)} Z", "#ff3d3d"))


def i_trophy(cx, cy):
    return (solid_icon(f"M{P(cx - 12, cy - 14)} L{P(cx + 12, cy - 14)} Q{P(cx + 12, cy + 2)} {P(cx, cy + 4)} Q{P(cx - 12, cy + 2)} {P(cx - 12, cy - 14)} Z", GOLD)
            + stroke_icon(f"M{P(cx - 12, cy - 10)} Q{P(cx - 20, cy - 10)} {P(cx - 16, cy - 2)} M{P(cx + 12, cy - 10)} Q{P(cx + 20, cy - 10)} {P(cx + 16, cy - 2)}", 2.5)
            + solid_icon(f"M{P(cx - 3, cy + 4)} L{P(cx + 3, cy + 4)} L{P(cx + 4, cy + 10)} L{P(cx + 9, cy + 10)} L{P(cx + 9, cy + 15)} L{P(cx - 9, cy + 15)} L{P(cx - 9, cy + 10)} L{P(cx - 4, cy + 10)} Z", GOLD))


def i_sound(cx, cy, on):
    out = solid_icon(f"M{P(cx - 16, cy - 6)} L{P(cx - 9, cy - 6)} L{P(cx, cy - 14)} L{P(cx, cy + 14)} L{P(cx - 9, cy + 6)} L{P(cx - 16, cy + 6)} Z")
    if on:
        out += stroke_icon(f"M{P(cx + 6, cy - 6)} Q{P(cx + 10, cy)} {P(cx + 6, cy + 6)} M{P(cx + 11, cy - 11)} Q{P(cx + 18, cy)} {P(cx + 11, cy + 11)}", 3.2)
    else:
        out += stroke_icon(f"M{P(cx + 6, cy - 7)} L{P(cx + 17, cy + 7)} M{P(cx + 17, cy - 7)} L{P(cx + 6, cy + 7)}", 3.8)
    return out


def i_album(cx, cy):
    return (solid_icon(f"M{P(cx - 17, cy - 12)} Q{P(cx - 8, cy - 16)} {P(cx, cy - 11)} Q{P(cx + 8, cy - 16)} {P(cx + 17, cy - 12)} L{P(cx + 17, cy + 13)} Q{P(cx + 8, cy + 9)} {P(cx, cy + 14)} Q{P(cx - 8, cy + 9)} {P(cx - 17, cy + 13)} Z")
            + circle(cx - 8, cy - 1, 5, "#46ff7a", 1.8) + circle(cx + 8, cy - 1, 5, "#46a1ff", 1.8)
            + f'<path d="M{P(cx, cy - 11)} L{P(cx, cy + 14)}" stroke="{OUTLINE}" stroke-width="2"/>')


def i_help(cx, cy):
    return (stroke_icon(f"M{P(cx - 8, cy - 7)} Q{P(cx - 8, cy - 15)} {P(cx, cy - 15)} Q{P(cx + 9, cy - 15)} {P(cx + 9, cy - 7)} Q{P(cx + 9, cy - 1)} {P(cx, cy + 1)} L{P(cx, cy + 5)}", 5)
            + circle(cx, cy + 12, 3.6, "#ffffff", 2.2))


def i_steps(cx, cy, s=1.0, fill=CYAN):  # two footprints, the game's sign for steps
    out = ""
    for dx, dy, rot in ((-6, 4, -12), (6, -5, 12)):
        x, y = cx + dx * s, cy + dy * s
        out += (f'<g transform="rotate({rot} {fmt(x)} {fmt(y)})"><ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(4.6 * s)}" ry="{fmt(7 * s)}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{fmt(2 * max(1, s / 2))}"/>'
                f'<ellipse cx="{fmt(x)}" cy="{fmt(y + 10 * s)}" rx="{fmt(3.4 * s)}" ry="{fmt(3 * s)}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{fmt(2 * max(1, s / 2))}"/></g>')
    return out


def i_step_add(cx, cy):
    return i_steps(cx - 7, cy - 2, .95) + solid_icon(f"M{P(cx + 8, cy - 4)} h5 v5 h5 v5 h-5 v5 h-5 v-5 h-5 v-5 h5 Z")


def i_undo(cx, cy):
    return (stroke_icon(f"M{P(cx - 8, cy - 4)} L{P(cx + 6, cy - 4)} Q{P(cx + 15, cy - 4)} {P(cx + 15, cy + 5)} Q{P(cx + 15, cy + 13)} {P(cx + 5, cy + 13)} L{P(cx - 2, cy + 13)}", 5)
            + solid_icon(f"M{P(cx - 16, cy - 4)} L{P(cx - 5, cy - 13)} L{P(cx - 5, cy + 5)} Z"))


def i_skip(cx, cy):
    return (solid_icon(f"M{P(cx - 15, cy - 11)} L{P(cx - 1, cy)} L{P(cx - 15, cy + 11)} Z")
            + solid_icon(f"M{P(cx - 3, cy - 11)} L{P(cx + 11, cy)} L{P(cx - 3, cy + 11)} Z")
            + f'<rect x="{fmt(cx + 11)}" y="{fmt(cy - 11)}" width="5" height="22" rx="1.5" fill="#ffffff" stroke="{OUTLINE}" stroke-width="2.4"/>')


def i_cart(cx, cy):
    return (stroke_icon(f"M{P(cx - 22, cy - 12)} L{P(cx - 15, cy - 12)} L{P(cx - 9, cy + 6)} L{P(cx + 14, cy + 6)} L{P(cx + 19, cy - 6)} L{P(cx - 12, cy - 6)}", 3.6)
            + circle(cx - 7, cy + 13, 3.5, "#ffffff", 2.2) + circle(cx + 12, cy + 13, 3.5, "#ffffff", 2.2))


def coin(cx, cy, r):
    return (circle(cx, cy, r, "url(#gold)", 2.4)
            + f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * .7)}" fill="none" stroke="#b36a00" stroke-width="1.5"/>'
            + f'<path d="{star_path(cx, cy, r * .48, r * .2)}" fill="#fff3b0" stroke="#b36a00" stroke-width="1.1"/>'
            + highlight(cx - r * .35, cy - r * .42, r * .25, r * .14, .7))


def glass(w, h, r=20, rim=RIM, inset=0):
    """The shared dark-glass panel with a luminous rim."""
    x, y, ww, hh = 2 + inset, 2 + inset, w - 4 - 2 * inset, h - 4 - 2 * inset
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(ww)}" height="{fmt(hh)}" rx="{fmt(r)}" fill="{rim}" opacity="0.45" filter="url(#blur2)"/>'
            f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(ww)}" height="{fmt(hh)}" rx="{fmt(r)}" fill="url(#panel)" fill-opacity="0.94" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="{fmt(x + 2.5)}" y="{fmt(y + 2.5)}" width="{fmt(ww - 5)}" height="{fmt(hh - 5)}" rx="{fmt(r - 2)}" fill="none" '
            f'stroke="{"url(#rim)" if rim == RIM else rim}" stroke-width="2.2"/>'
            f'<rect x="{fmt(x + 6)}" y="{fmt(y + 5)}" width="{fmt(ww - 12)}" height="{fmt(min(hh * .35, 40))}" rx="{fmt(max(r - 6, 3))}" fill="url(#glass)"/>')


def frame_with(w, h, left, r=None):
    return svg(w, h, glass(w, h, r if r is not None else min(20, h * .35)) + left)


def bar(w, h, fill):
    return svg(w, h, f'<rect x="0.5" y="0.5" width="{fmt(w - 1)}" height="{fmt(h - 1)}" rx="{fmt(h / 2 - .5)}" fill="{fill}"/>'
               f'<rect x="3" y="1.5" width="{fmt(w - 6)}" height="{fmt(h * .35)}" rx="{fmt(h * .2)}" fill="#ffffff" opacity="0.45"/>')


def bar_back(w, h, bw, bh, dy=0):
    return svg(w, h, glass(w, h, h / 2 - 1)
               + f'<rect x="{fmt((w - bw) / 2 - 1)}" y="{fmt((h - bh) / 2 - 1 + dy)}" width="{fmt(bw + 2)}" height="{fmt(bh + 2)}" rx="{fmt(bh / 2 + 1)}" fill="#07051a" stroke="{OUTLINE}" stroke-width="1"/>')


def space_tile(w, h, seed):
    """Seamless deep space: every shape that crosses the bottom edge repeats across the top."""
    rnd = random.Random(seed)
    body = f'<rect width="{w}" height="{h}" fill="#120e35"/>'
    blobs = [(.25, .2, 300, "nebula_v"), (.8, .55, 340, "nebula_t"), (.35, .8, 260, "nebula_v"), (.7, .05, 200, "nebula_t")]
    for bx, by, br, g in blobs:
        for oy in (-h, 0, h):
            body += f'<ellipse cx="{fmt(bx * w)}" cy="{fmt(by * h + oy)}" rx="{br}" ry="{br * .7}" fill="url(#{g})"/>'
    for _ in range(90):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(.4, 1.2)
        for oy in (-h, 0, h):
            body += circle(x, y + oy, r, "#b9b4ff", 0, f'opacity="{rnd.uniform(.2, .5):.2f}"')
    return svg(w, h, body)


def stars_tile(w, h, seed):
    """Bright stars on black, drawn additively over the space tiles; wraps top to bottom."""
    rnd = random.Random(seed)
    body = f'<rect width="{w}" height="{h}" fill="#000000"/>'
    for i in range(70):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        big = i % 9 == 0
        for oy in (-h, 0, h):
            if big:
                body += circle(x, y + oy, 7, "url(#white_glow)", 0, 'opacity="0.5"') + sparkle(x, y + oy, 6, "#fff6e0")
            else:
                body += circle(x, y + oy, rnd.choice((.7, 1, 1.4)), rnd.choice(("#ffffff", "#cfe8ff", "#fff2b8")), 0,
                               f'opacity="{rnd.uniform(.5, 1):.2f}"')
    return svg(w, h, body)


def grid_cell():
    """One board square, 90 points; the gap between squares is drawn inside it."""
    return svg(90, 90, '<rect x="3" y="3" width="84" height="84" rx="14" fill="#2a2470" fill-opacity="0.55" stroke="#7a6cf0" stroke-opacity="0.55" stroke-width="1.6"/>'
               '<rect x="7" y="6" width="76" height="26" rx="10" fill="#ffffff" opacity="0.05"/>')


def level_row(locked):
    w, h = 440, 74
    body = glass(w, h, 18, "#5a5478" if locked else GOLD)
    # The icon sits on the title's line, which is short and centred: a bonus text may run 400
    # of the 440 points wide on the line below.
    if locked:
        body += (f'<rect x="14" y="21" width="20" height="17" rx="3" fill="#c9c3d8" stroke="{OUTLINE}" stroke-width="2"/>'
                 f'<path d="M18,21 v-5 a6,6 0 0 1 12,0 v5" fill="none" stroke="{OUTLINE}" stroke-width="5"/>'
                 f'<path d="M18,21 v-5 a6,6 0 0 1 12,0 v5" fill="none" stroke="#c9c3d8" stroke-width="2.4"/>')
        body += f'<rect x="0" y="0" width="{w}" height="{h}" rx="18" fill="#000000" opacity="0.25"/>'
    else:
        body += solid_icon(star_path(24, 22, 12, 5.5), GOLD)
    return svg(w, h, body)


def finger():
    d = ("M14,4 C18,4 20,7 20,10 L20,30 L23,29 C27,28 30,30 30,33 L34,32 C38,31 40,34 40,37 L43,37 C47,37 49,40 49,44 "
         "L49,58 C49,70 42,78 30,78 L24,78 C16,78 11,73 8,66 L2,52 C0,48 2,45 5,45 C8,45 10,47 11,50 L8,50 L8,10 C8,7 10,4 14,4 Z")
    return svg(56, 82, f'<path d="{d}" fill="#ffffff" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
               '<path d="M20,31 L20,44 M30,33 L30,44 M40,37 L40,46" stroke="#b9b4d8" stroke-width="2" stroke-linecap="round"/>'
               + highlight(12, 16, 3, 7, .5, 0))


def spinner():
    body = ""
    for i in range(10):
        a = 2 * math.pi * i / 10
        op = .25 + .75 * i / 9
        x, y = 40 + 26 * math.cos(a), 40 + 26 * math.sin(a)
        body += circle(x, y, 4 + 3 * i / 9, CYAN if i % 2 else "#ffffff", 2, f'opacity="{op:.2f}"')
    return svg(80, 80, body)


def page_switch(pressed):
    def icon(cx, cy):
        return solid_icon(f"M{P(cx - 7, cy - 12)} L{P(cx + 9, cy)} L{P(cx - 7, cy + 12)} Z")
    return button(48, 56, "violet", icon, pressed, radius=14)


def build_frames(char):
    main, ingame, bg = {}, {}, {}
    # shared buttons of menus and popups
    pair(main, "btn_home", 80, 65, "violet", lambda x, y: i_home(x, y))
    pair(main, "btn_share", 80, 65, "cyan", i_share)
    pair(main, "btn_confirm", 80, 65, "green", i_check)
    pair(main, "btn_item_bar_close", 80, 65, "red", lambda x, y: i_cross(x, y))
    pair(main, "btn_video_play", 80, 65, "red", i_video)
    pair(main, "btn_leaderboard", 80, 65, "gold", i_trophy)
    pair(main, "btn_sound_on", 80, 65, "cyan", lambda x, y: i_sound(x, y, True))
    pair(main, "btn_sound_off", 80, 65, "grey", lambda x, y: i_sound(x, y, False))
    pair(main, "btn_collection", 80, 65, "violet", i_album)
    pair(main, "btn_help", 80, 65, "cyan", i_help)
    pair(main, "btn_play_large", 168, 150, "green", lambda x, y: i_play(x, y, 2.3), radius=32)
    pair(main, "btn_shop", 168, 65, "gold", lambda x, y: i_cart(x - 30, y) + coin(x + 38, y, 14))
    pair(main, "btn_popup_close", 48, 48, "red", lambda x, y: i_cross(x, y, .7), radius=16)
    main["btn_page_switch.png"] = page_switch(False)
    main["btn_page_switch_press.png"] = page_switch(True)
    # Smaller than the other buttons: at the peak of its pulse (130 %) on the result it must
    # stay below the ranking line and right of the coins.
    main["btn_video_play_2x_coin.png"] = button(64, 40, "red", lambda x, y: (
        f'<g transform="translate({fmt(x - 9)} {fmt(y)}) scale(0.82) translate({fmt(9 - x)} {fmt(-y)})">'
        + i_video(x - 9, y) + "</g>" + text(x + 17, y + 12, "x2", 16, "#ffffff", outline=OUTLINE, ow=4)))
    main["frame_page_name.png"] = frame_with(160, 56, "")
    # Plain: the caption and the rank fill the frame from edge to edge.
    main["frame_ranking.png"] = frame_with(280, 50, "")
    main["icon_coins.png"] = svg(40, 40, coin(20, 20, 17))
    main["icon_loading.png"] = spinner()
    main["icon_not_discovered.png"] = svg(72, 72, circle(36, 36, 30, "url(#steel)", 2.6)
                                          + text(36, 49, "?", 38, "#b9afff", outline=OUTLINE, ow=5))
    main["tap_finger.png"] = finger()
    main["xp_bar_short_back.png"] = bar_back(205, 46, 186, 10, 10)
    main["xp_bar_short.png"] = bar(186, 10, "url(#cyan)")
    main["xp_bar_long_back.png"] = bar_back(262, 16, 256, 10)
    main["xp_bar_long.png"] = bar(256, 10, "url(#gold)")
    main["btn_level_lock.png"] = level_row(True)
    main["btn_level_unlock.png"] = level_row(False)
    # in-game bars
    pair(ingame, "btn_item", 80, 65, "green", i_item)
    pair(ingame, "btn_retry", 80, 65, "orange", i_retry)
    pair(ingame, "btn_step_add", 70, 65, "cyan", i_step_add)
    pair(ingame, "btn_step_return", 70, 65, "violet", i_undo)
    pair(ingame, "btn_step_skip", 70, 65, "orange", i_skip)
    ingame["frame_step_count.png"] = frame_with(136, 65, i_steps(28, 30, 1.1))
    ingame["frame_coins.png"] = frame_with(170, 65, coin(30, 32, 17))
    ingame["frame_item_bar.png"] = svg(536, 150, glass(536, 150, 24) + coin(23, 25, 14))
    ingame["chessboard_grid.png"] = grid_cell()
    bg["space_back_loop.jpg"] = space_tile(768, 1024, 7)
    bg["stars_loop.jpg"] = stars_tile(768, 512, 11)
    return main, ingame, bg


WORDS = {
    "en": {"score": "SCORE", "blocks": ["BLOCKS", "LEFT"], "noads": ["REMOVE", "ADS"], "restore": "RESTORE"},
    "jp": {"score": "スコア", "blocks": ["のこり", "ブロック"], "noads": ["広告", "削除"], "restore": "復元する"},
}


def text_frames(lang):
    w = WORDS[lang]
    font = FONT_JP if lang == "jp" else FONT_EN
    f = {}
    f["frame_score.png"] = frame_with(281, 65, text(16, 40, w["score"], 22 if lang == "en" else 20, GOLD, font, anchor="start"))
    blk = glass(426, 140, 24)
    for i, line in enumerate(w["blocks"]):
        blk += text(70, 62 + i * 30, line, 26 if lang == "en" else 22, CYAN, font)
    blk += f'<rect x="213" y="26" width="110" height="88" rx="16" fill="#07051a" opacity="0.5"/>'
    f["frame_remove_block.png"] = svg(426, 140, blk)
    noads = glass(450, 175, 28, GOLD)
    # a banner crossed out: the offer needs no more words than that
    noads += (f'<rect x="30" y="48" width="110" height="70" rx="8" fill="#4a4580" stroke="{OUTLINE}" stroke-width="2.5"/>'
              + text(85, 92, "AD", 28, "#c9c3d8", FONT_EN) + f'<circle cx="85" cy="83" r="44" fill="none" stroke="{OUTLINE}" stroke-width="11"/>'
              f'<circle cx="85" cy="83" r="44" fill="none" stroke="#ff3d3d" stroke-width="7"/>'
              f'<path d="M54,52 L116,114" stroke="{OUTLINE}" stroke-width="11"/><path d="M54,52 L116,114" stroke="#ff3d3d" stroke-width="7"/>')
    for i, line in enumerate(w["noads"]):
        noads += text(150, 72 + i * 36, line, 26 if lang == "en" else 30, "#ffffff", font, anchor="start", outline=OUTLINE, ow=5)
    f["btn_iap_special.png"] = svg(450, 175, noads)

    def restore_icon(cx, cy):
        return (stroke_icon(f"M{P(cx - 100, cy - 4)} A10,10 0 1 1 {P(cx - 96, cy + 7)}", 3.5)
                + text(cx + 14, cy + 8, w["restore"], 22 if lang == "en" else 20, "#ffffff", font, outline=OUTLINE, ow=4))
    pair(f, "btn_restore_purchase", 260, 56, "violet", restore_icon)
    return f


def iap_frames():
    f = {}
    f["frame_iap.png"] = svg(500, 600, glass(500, 600, 30, GOLD)
                             + f'<rect x="24" y="80" width="452" height="496" rx="20" fill="#07051a" opacity="0.35"/>')
    piles = {1: 1, 2: 3, 3: 5, 4: 8}
    for i, n in piles.items():
        body = glass(450, 88, 20, CYAN)
        # a heap that grows with the pack: a bottom row, then a row on top
        heap = [(0, 0), (-16, 4), (16, 4), (-8, -9), (8, -9), (-30, 8), (30, 8), (0, -20)][:n]
        for dx, dy in sorted(heap, key=lambda p: -p[1]):
            body += coin(68 + dx, 48 + dy, 15)
        qty = [50, 200, 350, 500][i - 1]
        body += text(150, 56, str(qty), 34, GOLD, FONT_EN, anchor="start", outline=OUTLINE, ow=5)
        f[f"btn_iap{i:02d}.png"] = svg(450, 88, body)
    return f


def build(art, char):
    main, ingame, bg = build_frames(char)
    base = f"{art}/UI/plist"
    atlas(base, "ui_main", 2, main, "ui_main.pvr.ccz")
    atlas(base, "ui_ingame", 2, ingame, "ui_ingame.pvr.ccz")
    atlas(base, "ui_bg", 1, bg, "ui_bg.pvr.ccz")
    atlas(base, "ui_txt_en", 2, text_frames("en"), "ui_txt_en.pvr.ccz")
    atlas(base, "ui_txt_jp", 2, text_frames("jp"), "ui_txt_jp.pvr.ccz")
    atlas(base, "ui_iap", 2, iap_frames(), "ui_iap.pvr.ccz")
    return {"ui_main": main, "ui_ingame": ingame, "ui_bg": bg, "ui_txt_en": text_frames("en"),
            "ui_txt_jp": text_frames("jp"), "ui_iap": iap_frames()}
