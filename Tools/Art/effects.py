"""The effect armature: board markers, notices, the logo, and every popup in English and Japanese.

A popup is one shared panel plus its words (and, for tutorial pages, a small picture of the
rule); opening and closing take 0.4 s, and a closing movement ends invisible.
"""
import re
from artlib import (Armature, OUTLINE, GOLD, CYAN, RIM, fmt, svg, shape, circle, highlight, star_path, text, sparkle,
                    key, still, esc, FONT_EN, FONT_JP, FONT_ROUND)
from aliens import P, alien_picture
from pieces import dna_capsule, star_item
import ui

OPEN = 24  # frames of an opening or closing at 60 fps: 0.4 s

# words of each popup: (heading or None, lines); {g:..} is gold, {c:..} is cyan
POPUPS = {
    "confirm_add_step": {
        "en": (None, ["Get {c:30 more steps}", "for {g:10 coins}?"]),
        "jp": (None, ["{g:10コイン}で", "{c:30ステップ}ふやしますか？"])},
    "confirm_restore_step": {
        "en": (None, ["Take back your last move", "for {g:10 coins}?"]),
        "jp": (None, ["{g:10コイン}で", "1手もどしますか？"])},
    "confirm_home": {
        "en": (None, ["Back to the title?", "Your game is saved."]),
        "jp": (None, ["タイトルにもどりますか？", "ゲームは保存されます。"])},
    "loading": {
        "en": (None, ["Loading..."]),
        "jp": (None, ["読み込み中…"])},
    "level": {"en": ("PLAYER LEVEL", [])},
    "confirm_remove_block": {
        "en": (None, ["Clear the marked blocks", "and get {c:30 more steps}?"]),
        "jp": (None, ["えらんだブロックを消して", "{c:30ステップ}もらいますか？"])},
    "result": {
        "en": ("RESULT", []),
        "jp": ("結果", [])},
    "confirm_newgame": {
        "en": (None, ["Start a new game?", "You begin afresh on a new board."]),
        "jp": (None, ["新しいゲームを始めますか？", "新しい盤面で最初から遊びます。"])},
    "review": {
        "en": (None, ["Enjoying Qorvane?", "Please rate it in the store!"]),
        "jp": (None, ["Qorvaneを楽しんでいますか？", "ストアで評価してください！"])},
    "confirm_skip_step": {
        "en": (None, ["Skip this move?", "It uses {c:one step}, for free."]),
        "jp": (None, ["この手をスキップしますか？", "{c:1ステップ}使います（無料）。"])},
    "confirm_continue": {
        "en": (None, ["Continue your saved game?"]),
        "jp": (None, ["保存したゲームを続けますか？"])},
    "confirm_tutorial": {
        "en": (None, ["Play the tutorial again?"]),
        "jp": (None, ["チュートリアルを", "もう一度遊びますか？"])},
    "video_step": {
        "en": ("OUT OF STEPS", ["Watch a video: clear up to {g:10 blocks}", "and get {c:30 more steps}!"]),
        "jp": ("ステップがなくなった", ["動画を見ると{g:10ブロック}まで消せて", "{c:30ステップ}もらえます！"])},
    "video_coin": {
        "en": ("FREE COINS", ["Watch a video", "and get {g:10 coins}!"]),
        "jp": ("無料コイン", ["動画を見て", "{g:10コイン}もらおう！"])},
    "tutorial01": {
        "en": ("MOVES", ["Drag an alien to a free cell:", "each move costs {c:one step}.", "Drop it on its twins to {g:combine}!"]),
        "jp": ("うごかす", ["エイリアンは空いたマスへうごかせます。", "1回うごかすと{c:1ステップ}へります。", "同じエイリアンに重ねて{g:合体}しよう！"])},
    "tutorial02": {
        "en": ("PATHS", ["Aliens can't pass through each other:", "slide around them. Glowing marks show", "where new aliens will land."]),
        "jp": ("みちすじ", ["エイリアンは他のエイリアンを", "通りぬけられません。まわりこもう！", "光る印には新しいエイリアンが来ます。"])},
    "tutorial03": {
        "en": ("ITEMS: STAR", ["Open the items and drag the star", "onto an alien: its group joins into", "one alien, {g:one level} higher."]),
        "jp": ("アイテム：スター", ["アイテムを開いてスターを", "エイリアンにのせると、グループが合体して", "{g:1レベル}上のエイリアンになります。"])},
    "tutorial04": {
        "en": ("ITEMS: CAPSULE", ["Drag a capsule onto an alien", "of level 1 to 3 to give it", "the capsule's colour."]),
        "jp": ("アイテム：カプセル", ["カプセルをレベル1〜3の", "エイリアンにのせると、", "カプセルの色にかわります。"])},
    "tutorial05": {
        "en": ("SKIP", ["No good move? Skip one.", "It costs {c:one step}, and", "new aliens still arrive."]),
        "jp": ("スキップ", ["いい手がないときはスキップ。", "{c:1ステップ}使い、", "新しいエイリアンもやって来ます。"])},
    "tutorial06": {
        "en": ("WELL DONE!", ["When the steps run out, every alien", "left on the board scores. Combine high,", "raise your level and find all 28!"]),
        "jp": ("よくできました！", ["ステップがなくなると、のこった", "エイリアンが点数になります。", "全28種を見つけよう！"])},
}

# (panel kind, panel centre y, heading y, first line y, line gap), y up as the dialog places them
LAYOUT = {
    "confirm": ("confirm", 0, None, 52, 36),
    "loading": ("confirm", 0, None, 62, 36),
    "notice": ("notice", 0, 118, None, 0),
    "video": ("notice", 0, 118, 58, 32),
    "tutorial": ("tutorial", -90, 88, -148, 32),
}


def kind_layout(kind):
    if kind.startswith("tutorial"):
        return LAYOUT["tutorial"]
    if kind == "loading":
        return LAYOUT["loading"]
    if kind in ("level", "result"):
        return LAYOUT["notice"]
    if kind.startswith("video"):
        return LAYOUT["video"]
    return LAYOUT["confirm"]


def rich(x, y, line, size, font, fill="#ffffff"):
    """One centred line with {g:..} gold and {c:..} cyan spans."""
    spans = ""
    for m in re.finditer(r"\{([gc]):([^}]*)\}|([^{]+)", line):
        if m.group(3):
            spans += f"<tspan>{esc(m.group(3))}</tspan>"
        else:
            spans += f'<tspan fill="{GOLD if m.group(1) == "g" else CYAN}">{esc(m.group(2))}</tspan>'
    attrs = f'x="{fmt(x)}" y="{fmt(y)}" font-family="{font}" font-size="{size}" font-weight="bold" text-anchor="middle" xml:space="preserve"'
    under = re.sub(r' fill="[^"]*"', "", spans)
    return (f'<text {attrs} fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round">{under}</text>'
            f'<text {attrs} fill="{fill}">{spans}</text>')


PANEL_SIZE = {"confirm": (540, 240), "notice": (540, 300), "tutorial": (540, 440)}
PANEL_R = 30          # corner radius of the popup panel
PANEL_CAP = PANEL_R + 8  # height of the top and bottom rim pieces


def panel_rim(w, h):
    """The panel's luminous rim alone, in panel coordinates (0..w, 0..h, y down)."""
    x, y, ww, hh, r = 2, 2, w - 4, h - 4, PANEL_R
    # The glow is layered strokes, not a blur: a blur cut into strips fades at every cut, because
    # each strip is rendered without the pixels beyond its edge.
    out = "".join(f'<rect x="{x}" y="{y}" width="{ww}" height="{hh}" rx="{r}" fill="none" stroke="{RIM}" '
                  f'stroke-width="{sw}" opacity="{op}"/>' for sw, op in ((11, 0.07), (8, 0.1), (5, 0.16)))
    out += (f'<rect x="{x}" y="{y}" width="{ww}" height="{hh}" rx="{r}" fill="none" stroke="{OUTLINE}" stroke-width="3"/>'
           f'<rect x="{x + 2.5}" y="{y + 2.5}" width="{ww - 5}" height="{hh - 5}" rx="{r - 2}" fill="none" stroke="url(#rim)" stroke-width="2.2"/>')
    # a row of four tiny sparks, one per colour, on the lower rim
    for i, c in enumerate(("#46ff7a", "#ff3d3d", "#ffc446", "#46a1ff")):
        out += circle(w / 2 - 33 + i * 22, h - 3.5, 4.5, c, 1.8)
    return out


def panel_fill(w, h):
    x, y, ww, hh, r = 2, 2, w - 4, h - 4, PANEL_R
    return (f'<rect x="{x}" y="{y}" width="{ww}" height="{hh}" rx="{r}" fill="url(#panel)" fill-opacity="0.94"/>'
            f'<rect x="{x + 6}" y="{y + 5}" width="{ww - 12}" height="40" rx="{r - 6}" fill="url(#glass)"/>')


def panel_pieces(arm, kind):
    """The panel of a popup kind as pieces: a soft fill stored small, and a crisp rim in four
    strips (the top and bottom strips serve every kind). Returns (bone, part, x, y) with x, y the
    piece's centre from the panel's centre, y up."""
    w, h = PANEL_SIZE[kind]
    c = PANEL_CAP
    pieces = []

    def piece(bone, file, x0, y0, x1, y1, body, res=1.0):
        cw, ch = x1 - x0, y1 - y0
        clip = f'<clipPath id="clip_{bone}"><rect x="{x0}" y="{y0}" width="{cw}" height="{ch}"/></clipPath>'
        if file not in arm.parts:
            arm.part(file, cw, ch, f'<defs>{clip}</defs><g clip-path="url(#clip_{bone})">{body}</g>',
                     (x0 + cw / 2, y0 + ch / 2), res=res)
        pieces.append((bone, file, x0 + cw / 2 - w / 2, -(y0 + ch / 2 - h / 2)))

    piece("popup_fill", f"popup_panel_{kind}_fill.svg", 0, 0, w, h, panel_fill(w, h), res=.3)
    rim = panel_rim(w, h)
    # the bottom strip is drawn for the smallest panel and holds for all, being the same width
    piece("popup_rim_top", "popup_rim_top.svg", -8, -8, w + 8, c, rim)
    piece("popup_rim_bottom", "popup_rim_bottom.svg", -8, h - c, w + 8, h + 8, rim)
    piece("popup_rim_left", f"popup_rim_left_{kind}.svg", -8, c, 12, h - c, rim)
    piece("popup_rim_right", f"popup_rim_right_{kind}.svg", w - 12, c, w + 8, h - c, rim)
    return pieces


def heading_svg(s, font):
    return rich(0, 0, s, 40 if font == FONT_EN else 34, font, GOLD)


def words(kind, lang):
    """The heading and the lines of a popup as two drawings (either may be empty), in the
    dialog's coordinates flipped to y down; apart they trim to far smaller pictures."""
    head, lines = POPUPS[kind][lang]
    _, cy, hy, ly, gap = kind_layout(kind)
    font = FONT_JP if lang == "jp" else FONT_EN
    size = 30 if lang == "en" else 27
    if kind.startswith("tutorial") or kind.startswith("video"):
        size = 25 if lang == "en" else 23
    top = rich(0, -hy + 14, head, 40 if lang == "en" else 34, font, GOLD) if head else ""
    body = "".join(rich(0, -(ly - i * gap) + 10, line, size, font) for i, line in enumerate(lines))
    return top, body


def mini_cell(x, y, inner="", s=56):
    return (f'<rect x="{fmt(x - s / 2)}" y="{fmt(y - s / 2)}" width="{s}" height="{s}" rx="9" fill="#2a2470" fill-opacity="0.8" '
            f'stroke="#7a6cf0" stroke-opacity="0.7" stroke-width="1.5"/>' + inner)


def put(colour, level, x, y, sc=.9):
    return f'<g transform="translate({fmt(x)} {fmt(y)})">' + alien_picture(colour, level, sc) + "</g>"


def arrow(x1, y1, x2, y2, col="#ffffff"):
    return (f'<path d="M{P(x1, y1)} L{P(x2, y2)}" stroke="{OUTLINE}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M{P(x1, y1)} L{P(x2, y2)}" stroke="{col}" stroke-width="4" stroke-linecap="round" stroke-dasharray="2 8"/>')


def tutorial_picture(kind):
    """A small board scene that shows the page's rule, centred on (0, 0), about 460 by 150."""
    cells = ""
    if kind == "tutorial01":
        for i in range(5):
            cells += mini_cell(-160 + i * 64, 0)
        cells += put("green", 1, -160, 0) + put("blue", 1, -96, 0) + arrow(-150, -40, 85, -40)
        cells += ui.i_steps(160, -10, 1.3) + text(200, 10, "-1", 30, CYAN, outline=OUTLINE, ow=5)
        cells += f'<path d="M70,-52 L88,-40 L70,-28" fill="none" stroke="#ffffff" stroke-width="4"/>'
        cells += put("green", 1, 96, 0).replace("<g ", '<g opacity="0.45" ', 1)
    elif kind == "tutorial02":
        for r in range(2):
            for c in range(5):
                cells += mini_cell(-128 + c * 64, -32 + r * 64)
        cells += put("yellow", 1, -128, 32) + put("blue", 1, -64, 32) + put("red", 1, 0, 32)
        cells += put("yellow", 1, 128, 32).replace("<g ", '<g opacity="0.45" ', 1)
        cells += (f'<path d="M-128,20 L-128,-32 L128,-32 L128,20" fill="none" stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round"/>'
                  f'<path d="M-128,20 L-128,-32 L128,-32 L128,20" fill="none" stroke="#ffffff" stroke-width="4" stroke-dasharray="2 8" stroke-linecap="round"/>')
        cells += (f'<circle cx="64" cy="32" r="22" fill="none" stroke="{OUTLINE}" stroke-width="7"/>'
                  f'<circle cx="64" cy="32" r="22" fill="none" stroke="#ffe066" stroke-width="3.5"/>'
                  + sparkle(64, 32, 10, "#fff6c8"))
        cells += f'<path d="M118,6 L128,22 L138,6" fill="none" stroke="#ffffff" stroke-width="4"/>'
    elif kind == "tutorial03":
        for i in range(3):
            cells += mini_cell(-150 + i * 64, 0)
        cells += put("green", 2, -150, 0) + put("green", 2, -86, 0)
        cells += f'<g transform="translate(-30 -40) scale(0.75)">{star_item()}</g>' + arrow(-60, -35, -95, -10)
        cells += f'<path d="M20,0 L60,0 M48,-12 L62,0 L48,12" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
        cells += mini_cell(130, 0, s=80) + put("green", 3, 130, 0, .9)
    elif kind == "tutorial04":
        cells += mini_cell(-140, 0) + put("red", 2, -140, 0)
        cells += f'<g transform="translate(-70 -35) scale(0.7)">{dna_capsule("green")}</g>' + arrow(-90, -30, -125, -10)
        cells += f'<path d="M0,0 L50,0 M38,-12 L52,0 L38,12" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
        cells += mini_cell(120, 0) + put("green", 2, 120, 0)
    elif kind == "tutorial05":
        btn = ui.button(70, 65, "orange", ui.i_skip)
        inner = re.search(r'viewBox="[^"]+">(.*)</svg>', btn, re.S).group(1)
        cells += f'<g transform="translate(-150 -33)">{inner}</g>'
        cells += f'<path d="M-60,0 L-20,0 M-32,-12 L-18,0 L-32,12" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
        cells += ui.i_steps(20, -10, 1.3) + text(60, 10, "-1", 30, CYAN, outline=OUTLINE, ow=5)
        cells += mini_cell(150, 0) + put("blue", 1, 150, 0) + sparkle(175, -25, 10, "#fff6c8")
    elif kind == "tutorial06":
        for i, (c, l) in enumerate((("green", 5), ("red", 6), ("yellow", 4), ("blue", 7))):
            x = -165 + i * 110
            cells += mini_cell(x, 10, s=84) + put(c, l, x, 10, .85)
            cells += text(x, -42, f"+{[40, 60, 20, 100][i]}000", 22, GOLD, outline=OUTLINE, ow=5)
    return cells


def add_popups(arm):
    panels = {k: panel_pieces(arm, k) for k in PANEL_SIZE}
    arm.bone("popup_fill", "", 0)
    for b in ("popup_rim_top", "popup_rim_bottom", "popup_rim_left", "popup_rim_right"):
        arm.bone(b, "", 1)
    arm.bone("popup_picture", "", 2)
    arm.bone("popup_words", "", 3)
    arm.bone("popup_title", "", 3)
    # open: grow from 60 % with a small overshoot; close: a small swell, then shrink away to nothing
    steps = {"open": [(0, .6, 0, "easeOut"), (14, 1.06, 255, "easeInOut"), (OPEN, 1, 255, "none")],
             "close": [(0, 1, 255, "easeOut"), (6, 1.05, 255, "easeIn"), (OPEN, .6, 0, "none")]}
    for kind, langs in POPUPS.items():
        pk, cy, *_ = kind_layout(kind)
        pic = None
        if kind.startswith("tutorial"):
            pic = arm.part(f"popup_{kind}_picture.svg", 540, 200, tutorial_picture(kind), res=.6)
        for lang in langs:
            top, body = words(kind, lang)
            wf = arm.part(f"popup_{kind}_{lang}.svg", 540, 500, body, res=.6) if body else None
            hf = arm.part(f"popup_{kind}_{lang}_title.svg", 540, 500, top, res=.6) if top else None
            suffix = "_jp" if lang == "jp" else ""
            for phase, st in steps.items():
                # every part scales about the dialog's origin, so its offset scales with it
                def track(display, y, x=0.0):
                    return [key(f, display, x * sc, y * sc, 0, sc, opacity=op, tween=tw) for f, sc, op, tw in st]
                tracks = {bone: track(part, cy + py, px) for bone, part, px, py in panels[pk]}
                if wf:
                    tracks["popup_words"] = track(wf, 0)
                if hf:
                    tracks["popup_title"] = track(hf, 0)
                if pic:
                    tracks["popup_picture"] = track(pic, -25)
                arm.movement(f"popup_{kind}_{phase}{suffix}", OPEN, False, tracks)


NOTICES = {"popup_20_step": {"en": "20 STEPS LEFT!", "jp": "のこり20ステップ！"},
           "popup_nostep": {"en": "NO MORE STEPS!", "jp": "ステップがなくなった！"}}


NOTICE_RED = "#ff7a7a"


def notice_band():
    """The notice's band: 768 wide so it spans a tablet too, its ends fading into space."""
    fade = ('<defs><linearGradient id="band_fade" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/><stop offset="0.2" stop-color="#ffffff"/>'
            '<stop offset="0.8" stop-color="#ffffff"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>'
            '<mask id="band_mask"><rect x="-384" y="-60" width="768" height="120" fill="url(#band_fade)"/></mask></defs>')
    body = ('<ellipse cx="0" cy="0" rx="320" ry="74" fill="url(#white_glow)" opacity="0.3"/>'
            f'<g mask="url(#band_mask)"><rect x="-384" y="-46" width="768" height="92" fill="url(#panel)" opacity="0.92"/>'
            f'<rect x="-384" y="-46" width="768" height="30" fill="#ffffff" opacity="0.06"/>'
            f'<rect x="-384" y="-49" width="768" height="3" fill="#b9afff"/><rect x="-384" y="46" width="768" height="3" fill="#b9afff"/>')
    for x in (-300, -210, 210, 300):  # a few stars of the band's own
        body += sparkle(x, -30 if x < 0 else 28, 4, "#ffffff", .7)
    return fade + body + '</g>'


def notice_words(name, lang):
    """The notice's words between two footprint signs: cyan while steps remain, struck out in red when none do."""
    s = NOTICES[name][lang]
    font = FONT_JP if lang == "jp" else FONT_EN
    col = CYAN if name == "popup_20_step" else NOTICE_RED
    out = text(0, 17, s, 52 if lang == "en" else 44, col, font, outline=OUTLINE, ow=8)
    for x in (-282, 282):
        if name == "popup_20_step":
            out += ui.i_steps(x, -6, 2.0)
        else:
            out += ui.i_steps(x, -6, 2.0, "#8d88b8")
            out += (f'<path d="M{x - 18},-24 L{x + 18},18" stroke="{OUTLINE}" stroke-width="10" stroke-linecap="round"/>'
                    f'<path d="M{x - 18},-24 L{x + 18},18" stroke="{NOTICE_RED}" stroke-width="5" stroke-linecap="round"/>')
    return out


def add_notices(arm):
    arm.bone("notice", "", 5)
    arm.bone("notice_glow", "notice", 4)
    glow = arm.part("notice_glow.svg", 768, 200, notice_band(), res=.5)
    for name, langs in NOTICES.items():
        for lang in langs:
            f = arm.part(f"{name}_{lang}.svg", 640, 120, notice_words(name, lang))
            # in, hold, out over 2.3 s; the last frame is invisible
            mv = {"notice": [key(0, f, 0, 0, 0, 1.6, .2, opacity=0, tween="easeOut"), key(12, f, 0, 0, 0, 1, opacity=255, tween="none"),
                             key(110, f, 0, 0, 0, 1, opacity=255, tween="easeIn"), key(138, f, 0, 0, 0, 1.1, .1, opacity=0, tween="none")],
                  "notice_glow": [key(0, glow, 0, 0, 0, 1, 0, opacity=0, tween="easeOut"), key(12, glow, 0, 0, 0, 1, opacity=255, tween="none"),
                                  key(110, glow, 0, 0, 0, 1, opacity=255, tween="easeIn"), key(138, glow, 0, 0, 0, 1, 0, opacity=0, tween="none")]}
            arm.movement(name + ("_jp" if lang == "jp" else ""), 138, False, mv)


def add_markers(arm):
    arm.bone("mark", "", 6)
    arm.bone("mark_b", "", 7)
    ring = (f'<circle cx="0" cy="0" r="32" fill="#ffe066" fill-opacity="0.12" stroke="{OUTLINE}" stroke-width="6" stroke-dasharray="10 6"/>'
            f'<circle cx="0" cy="0" r="32" fill="none" stroke="#ffe066" stroke-width="3" stroke-dasharray="10 6"/>')
    wr = arm.part("grid_warning_ring.svg", 80, 80, ring)
    star = arm.part("grid_warning_star.svg", 40, 40, sparkle(0, 0, 14, "#fff6c8") + circle(0, 0, 6, "url(#white_glow)", 0))
    arm.movement("grid_warning", 60, True, {
        "mark": [key(0, wr, 0, 0, 0, 1), key(30, wr, 0, 0, 22, .9, opacity=170), key(60, wr, 0, 0, 45, 1, tween="none")],
        "mark_b": [key(0, star, 0, 0, 0, .8, blend="additive"), key(30, star, 0, 0, 0, 1.2, blend="additive"),
                   key(60, star, 0, 0, 0, .8, tween="none", blend="additive")]})
    # Where the drag began: the cell keeps a soft ghost of its piece's light, with a spark in each corner.
    sp = arm.part("start_point.svg", 90, 90,
                  '<defs><radialGradient id="start_glow"><stop offset="0" stop-color="#ffffff" stop-opacity="0.28"/>'
                  '<stop offset="1" stop-color="#ffffff" stop-opacity="0.04"/></radialGradient></defs>'
                  '<rect x="-40" y="-40" width="80" height="80" rx="14" fill="url(#start_glow)" '
                  'stroke="#ffffff" stroke-opacity="0.55" stroke-width="2"/>'
                  + "".join(sparkle(x, y, 6, "#ffffff", .85) for x in (-31, 31) for y in (-31, 31)))
    arm.movement("start_point", 60, True, {"mark": [key(0, sp, opacity=255), key(30, sp, opacity=130), key(60, sp, opacity=255, tween="none")]})
    corners = ""
    for sx in (-1, 1):
        for sy in (-1, 1):
            d = f"M{P(sx * 42, sy * 20)} L{P(sx * 42, sy * 42)} L{P(sx * 20, sy * 42)}"
            corners += (f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
                        f'<path d="{d}" fill="none" stroke="#ffe066" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>')
    gm = arm.part("grid_marker.svg", 100, 100, '<rect x="-40" y="-40" width="80" height="80" rx="12" fill="#ffe066" opacity="0.14"/>' + corners)
    arm.movement("grid_marker", 40, True, {"mark": [key(0, gm, 0, 0, 0, 1), key(20, gm, 0, 0, 0, .93), key(40, gm, 0, 0, 0, 1, tween="none")]})
    # A cell the item cannot take: dimmed behind faint hatching, with a small no-entry sign.
    hatch = "".join(f'<path d="M{x},-42 L{x + 84},42" stroke="#ffffff" stroke-opacity="0.05" stroke-width="5"/>'
                    for x in range(-126, 42, 14))
    blk = arm.part("grid_block.svg", 90, 90,
                   '<defs><clipPath id="blk_clip"><rect x="-42" y="-42" width="84" height="84" rx="14"/></clipPath></defs>'
                   '<rect x="-42" y="-42" width="84" height="84" rx="14" fill="#07051a" opacity="0.66"/>'
                   f'<g clip-path="url(#blk_clip)">{hatch}</g>'
                   f'<circle cx="0" cy="0" r="15" fill="none" stroke="{OUTLINE}" stroke-width="9"/>'
                   f'<path d="M-10.6,10.6 L10.6,-10.6" stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>'
                   '<circle cx="0" cy="0" r="15" fill="none" stroke="#ff5a5a" stroke-width="4.5"/>'
                   '<path d="M-10.6,10.6 L10.6,-10.6" stroke="#ff5a5a" stroke-width="4.5" stroke-linecap="round"/>')
    arm.movement("grid_block", 60, True, {"mark": still(blk)})
    ind = arm.part("indicator.svg", 40, 50, ui.solid_icon("M0,-22 L16,0 L6,0 L6,20 L-6,20 L-6,0 L-16,0 Z", GOLD))
    arm.movement("indicator", 40, True, {"mark": [key(0, ind, 0, -48), key(20, ind, 0, -38), key(40, ind, 0, -48, tween="none")]})
    new = arm.part("icon_new.svg", 70, 36, f'<rect x="-30" y="-14" width="60" height="28" rx="14" fill="#ff3d6a" stroke="{OUTLINE}" stroke-width="2.5"/>'
                   + text(0, 7, "NEW", 18, "#ffffff") + highlight(-14, -7, 10, 3, .45, 0))
    arm.movement("icon_new", 60, True, {"mark": [key(0, new, 0, 0, -6, 1), key(30, new, 0, 0, 6, 1.12), key(60, new, 0, 0, -6, 1, tween="none")]})
    # The level-up celebration frames the new level number (at (0, 10) from the movement's
    # origin) and never covers it: a hollow gold ring around the number, a ribbon on each side
    # that reads LEVEL and UP!, and rays that fan out sideways, clear of the heading above and
    # the bar below. The loop only breathes, so it runs on without a jump.
    rays = ""
    for side in (-1, 1):
        for angle, length in ((45, 92), (67.5, 108), (90, 112), (112.5, 100)):
            rays += (f'<path d="M-6,-62 L0,-{length} L6,-62 Z" fill="#ffe066" opacity="0.45" '
                     f'transform="rotate({side * angle})"/>')
    lr = arm.part("level_up_rays.svg", 240, 240, rays, res=.5)
    lt = arm.part("level_up_text.svg", 520, 120, level_up_emblem())
    arm.movement("level_up", 120, True, {
        "mark": [key(0, lr, 0, 10, 0, .96, opacity=200, blend="additive"), key(60, lr, 0, 10, 0, 1.04, blend="additive"),
                 key(120, lr, 0, 10, 0, .96, opacity=200, tween="none", blend="additive")],
        "mark_b": [key(0, lt, 0, 10, 0, 1), key(60, lt, 0, 10, 0, 1.04), key(120, lt, 0, 10, 0, 1, tween="none")]})


def level_up_emblem():
    """The ring around the level number and the two ribbons beside it, centred on the number."""
    body = ('<defs><linearGradient id="lvup_ribbon" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8b7dff"/>'
            '<stop offset="1" stop-color="#4a3bc4"/></linearGradient></defs>')
    for side, word in ((-1, "LEVEL"), (1, "UP!")):
        inner, outer, tail = 62 * side, 246 * side, 232 * side
        d = f"M{inner},-21 L{outer},-21 L{tail},0 L{outer},21 L{inner},21 Z"
        body += (f'<path d="{d}" fill="url(#lvup_ribbon)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>'
                 f'<path d="M{inner + 6 * side},-15 L{outer - 10 * side},-15" stroke="#ffffff" stroke-opacity="0.35" '
                 f'stroke-width="3" stroke-linecap="round"/>')
        body += text(146 * side, 11, word, 30, GOLD, FONT_EN, outline=OUTLINE, ow=6)
    body += (f'<circle cx="0" cy="0" r="48" fill="none" stroke="{OUTLINE}" stroke-width="10"/>'
             f'<circle cx="0" cy="0" r="48" fill="none" stroke="{GOLD}" stroke-width="5"/>'
             '<circle cx="0" cy="0" r="48" fill="none" stroke="#fff6c8" stroke-width="1.6" stroke-dasharray="18 12" opacity="0.8"/>')
    for x, y, r in ((-38, -40, 9), (42, -34, 7), (36, 44, 6)):
        body += sparkle(x, y, r, "#ffffff")
    return body


def logo():
    """The title: the word in chunky letters over a little lit star."""
    # The glow fades out well inside the picture's box, so that it shows no edge.
    body = '<ellipse cx="0" cy="-8" rx="250" ry="112" fill="url(#star_glow)" opacity="0.35"/>'
    body += f'<ellipse cx="0" cy="30" rx="250" ry="40" fill="none" stroke="#7a6cf0" stroke-width="3" opacity="0.6" transform="rotate(-6)"/>'
    body += (f'<text x="0" y="40" font-family="{FONT_EN}" font-size="96" font-weight="bold" text-anchor="middle" '
             f'fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="18" stroke-linejoin="round" letter-spacing="2">QORVANE</text>'
             f'<defs><linearGradient id="logo_fill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff6c8"/>'
             f'<stop offset="0.55" stop-color="#ffbe40"/><stop offset="1" stop-color="#ff7a2a"/></linearGradient></defs>'
             f'<text x="0" y="40" font-family="{FONT_EN}" font-size="96" font-weight="bold" text-anchor="middle" '
             f'fill="url(#logo_fill)" letter-spacing="2">QORVANE</text>')
    for i, (c, x) in enumerate((("#46ff7a", -180), ("#ff3d3d", -60), ("#ffc446", 60), ("#46a1ff", 180))):
        body += circle(x, 78, 9, c, 2.4) + circle(x - 3, 75, 3, "#ffffff", 0, 'opacity="0.7"')
    return body


def add_title(arm):
    arm.bone("title", "", 8)
    arm.bone("title_star", "", 9)
    lg = arm.part("title_logo.svg", 560, 250, logo(), res=.75)
    st = arm.part("title_star.svg", 60, 60, sparkle(0, 0, 24, "#ffffff") + circle(0, 0, 10, "url(#white_glow)", 0))
    arm.movement("title", 180, True, {
        "title": [key(0, lg, 0, 0), key(90, lg, 0, 5), key(180, lg, 0, 0, tween="none")],  # a slow bob
        "title_star": [key(0, st, 150, 40, 0, 0, opacity=0, blend="additive"), key(20, st, 150, 40, 45, 1, blend="additive"),
                       key(40, st, 150, 40, 90, 0, opacity=0, blend="additive"), key(100, st, -190, -5, 0, 0, opacity=0, blend="additive"),
                       key(120, st, -190, -5, 45, 1, blend="additive"), key(140, st, -190, -5, 90, 0, opacity=0, blend="additive"),
                       key(180, st, -190, -5, 90, 0, opacity=0, tween="none", blend="additive")]})


def build(art, char):
    arm = Armature("effect_library", art)
    add_markers(arm)
    add_notices(arm)
    add_popups(arm)
    add_title(arm)
    arm.save()
    return {"effect_library": arm}
