"""Shared drawing vocabulary of Qorvane's art sources: palette, gradients, outlines, text.

Every picture is written as a small standalone SVG; the definitions a picture refers to
(url(#id)) are copied into it, so each file opens on its own in any SVG editor.
"""
import json
import math
import os
import re

OUTLINE = "#1a0f3a"
SPACE_DEEP, SPACE_LIGHT = "#0b0922", "#1d1650"
PANEL, RIM = "#1b1747", "#7a6cf0"
GOLD, CYAN = "#ffbe40", "#4ecfff"

# base, shadow and light tone of each colour word
SPECIES = {
    "green": ("#46ff7a", "#118a3e", "#c9ffd8"),
    "red": ("#ff3d3d", "#9a1025", "#ffc0a8"),
    "yellow": ("#ffc446", "#a85e00", "#fff2b8"),
    "blue": ("#46a1ff", "#163f9e", "#cfe8ff"),
}
COLOURS = ["green", "red", "yellow", "blue"]

FONT_EN = "Play"
FONT_ROUND = "Quicksand"
FONT_JP = "MotoyaLMaru"


def _defs_for(colour):
    base, dark, light = SPECIES[colour]
    return {
        f"body_{colour}": f'<radialGradient id="body_{colour}" cx="0.35" cy="0.28" r="0.85">'
        f'<stop offset="0" stop-color="{light}"/><stop offset="0.45" stop-color="{base}"/>'
        f'<stop offset="1" stop-color="{dark}"/></radialGradient>',
        f"part_{colour}": f'<linearGradient id="part_{colour}" x1="0" y1="0" x2="0.4" y2="1">'
        f'<stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{base}"/>'
        f'<stop offset="1" stop-color="{dark}"/></linearGradient>',
        f"glow_{colour}": f'<radialGradient id="glow_{colour}"><stop offset="0.35" stop-color="{base}" stop-opacity="0.55"/>'
        f'<stop offset="1" stop-color="{base}" stop-opacity="0"/></radialGradient>',
    }


DEFS = {}
for _c in COLOURS:
    DEFS.update(_defs_for(_c))
DEFS.update({
    "gold": '<linearGradient id="gold" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#fff1b0"/>'
            '<stop offset="0.5" stop-color="#ffbe40"/><stop offset="1" stop-color="#b36a00"/></linearGradient>',
    "cyan": '<linearGradient id="cyan" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#d8f6ff"/>'
            '<stop offset="0.5" stop-color="#4ecfff"/><stop offset="1" stop-color="#1a6fa8"/></linearGradient>',
    "stone": '<radialGradient id="stone" cx="0.35" cy="0.3" r="0.9"><stop offset="0" stop-color="#c9c3d8"/>'
             '<stop offset="0.5" stop-color="#7d7592"/><stop offset="1" stop-color="#3b3550"/></radialGradient>',
    "steel": '<radialGradient id="steel" cx="0.35" cy="0.3" r="0.9"><stop offset="0" stop-color="#8e88b0"/>'
             '<stop offset="0.5" stop-color="#3c3762"/><stop offset="1" stop-color="#15122e"/></radialGradient>',
    "panel": f'<linearGradient id="panel" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2c2670"/>'
             f'<stop offset="0.5" stop-color="{PANEL}"/><stop offset="1" stop-color="#120f33"/></linearGradient>',
    "glass": '<linearGradient id="glass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.22"/>'
             '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0.04"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>',
    "rim": f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#b9afff"/>'
           f'<stop offset="1" stop-color="{RIM}"/></linearGradient>',
    "space": f'<linearGradient id="space" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{SPACE_DEEP}"/>'
             f'<stop offset="0.5" stop-color="{SPACE_LIGHT}"/><stop offset="1" stop-color="{SPACE_DEEP}"/></linearGradient>',
    "nebula_v": '<radialGradient id="nebula_v"><stop offset="0" stop-color="#8a3cff" stop-opacity="0.35"/>'
                '<stop offset="1" stop-color="#8a3cff" stop-opacity="0"/></radialGradient>',
    "nebula_t": '<radialGradient id="nebula_t"><stop offset="0" stop-color="#1fd6c8" stop-opacity="0.25"/>'
                '<stop offset="1" stop-color="#1fd6c8" stop-opacity="0"/></radialGradient>',
    "star_glow": '<radialGradient id="star_glow"><stop offset="0" stop-color="#ffffff"/>'
                 '<stop offset="0.25" stop-color="#fff4c8" stop-opacity="0.8"/><stop offset="1" stop-color="#ffbe40" stop-opacity="0"/></radialGradient>',
    "white_glow": '<radialGradient id="white_glow"><stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/>'
                  '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>',
    "blur2": '<filter id="blur2" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="2"/></filter>',
    "blur6": '<filter id="blur6" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="6"/></filter>',
    "blur16": '<filter id="blur16" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="16"/></filter>',
    "grey": '<filter id="grey"><feColorMatrix type="saturate" values="0"/></filter>',
})


def _needed_defs(body):
    seen, order = set(), []
    todo = re.findall(r'url\(#([\w-]+)\)', body)
    while todo:
        i = todo.pop(0)
        if i in seen or i not in DEFS:
            continue
        seen.add(i)
        order.append(i)
        todo += re.findall(r'url\(#([\w-]+)\)', DEFS[i])
    return "".join(DEFS[i] for i in order)


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def svg(w, h, body, vb=None):
    """A standalone SVG of w by h points; vb is the view box (x, y, w, h) in drawing units."""
    vb = vb or (0, 0, w, h)
    defs = _needed_defs(body)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="{" ".join(fmt(v) for v in vb)}">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def esc(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, fill="#ffffff", font=FONT_EN, weight="bold", anchor="middle", outline=None, ow=3, extra=""):
    """A text line; with outline, a dark stroke is painted under the fill."""
    base = (f'x="{fmt(x)}" y="{fmt(y)}" font-family="{font}" font-size="{fmt(size)}" font-weight="{weight}" '
            f'text-anchor="{anchor}" {extra}')
    out = ""
    if outline:
        out += (f'<text {base} fill="{outline}" stroke="{outline}" stroke-width="{fmt(ow)}" '
                f'stroke-linejoin="round">{esc(s)}</text>')
    return out + f'<text {base} fill="{fill}">{esc(s)}</text>'


def star_path(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{fmt(cx + r * math.cos(a))},{fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def rounded_star(cx, cy, r_out, r_in, n=5, rot=-90):
    return star_path(cx, cy, r_out, r_in, n, rot)


def highlight(cx, cy, rx, ry, op=0.55, rot=-30):
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="#ffffff" '
            f'opacity="{op}" transform="rotate({rot} {fmt(cx)} {fmt(cy)})"/>')


def shape(d, fill, sw=2.5, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{fmt(sw)}" stroke-linejoin="round" {extra}/>'


def circle(cx, cy, r, fill, sw=2.5, extra=""):
    stroke = f'stroke="{OUTLINE}" stroke-width="{fmt(sw)}"' if sw else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}" {stroke} {extra}/>'


def sparkle(cx, cy, r, fill="#ffffff", op=1.0):
    d = (f"M{fmt(cx)},{fmt(cy - r)} Q{fmt(cx + r * .15)},{fmt(cy - r * .15)} {fmt(cx + r)},{fmt(cy)} "
         f"Q{fmt(cx + r * .15)},{fmt(cy + r * .15)} {fmt(cx)},{fmt(cy + r)} Q{fmt(cx - r * .15)},{fmt(cy + r * .15)} "
         f"{fmt(cx - r)},{fmt(cy)} Q{fmt(cx - r * .15)},{fmt(cy - r * .15)} {fmt(cx)},{fmt(cy - r)} Z")
    return f'<path d="{d}" fill="{fill}" opacity="{op}"/>'


class Armature:
    """Collects bones, movements and part pictures, then writes one NAME.armature folder.

    Every bone rests at the origin with no turn or scale; its keys carry its whole pose
    relative to its parent, so a key reads the same whether taken as absolute or as an
    offset from the rest pose.
    """

    def __init__(self, name, folder):
        self.name, self.folder = name, folder
        self.bones, self.movements, self.parts, self.res = [], {}, {}, {}

    def bone(self, name, parent="", z=0):
        if not any(b["name"] == name for b in self.bones):
            self.bones.append({"name": name, "parent": parent, "x": 0, "y": 0, "rotation": 0,
                               "scaleX": 1, "scaleY": 1, "z": z})
        return name

    def part(self, file, w, h, body, pivot=(0, 0), res=1.0):
        """A part picture drawn in its owner's coordinates (y down); pivot lands on the bone.

        res below 1 stores the picture smaller and every key showing it scales it back up: large,
        soft pictures (panels, words) then take less of the armature's one atlas page."""
        px, py = pivot
        self.parts[file] = svg(w * res, h * res, body, (px - w / 2, py - h / 2, w, h))
        self.res[file] = res
        return file

    def movement(self, name, duration, loop, tracks):
        self.movements[name] = {"duration": duration, "loop": loop, "tracks": tracks}

    def save(self):
        root = os.path.join(self.folder, self.name + ".armature")
        if os.path.isdir(root):
            for f in os.listdir(root):
                os.remove(os.path.join(root, f))
        used = set()
        for m in self.movements.values():
            for keys in m["tracks"].values():
                used.update(k["display"] for k in keys if k["display"])
        parents = {b["parent"] for b in self.bones}
        for m in self.movements.values():
            for bone, keys in m["tracks"].items():
                for k in keys:
                    r = self.res.get(k["display"], 1.0)
                    if r != 1.0:
                        assert bone not in parents, f"{bone}: a reduced part would scale the bone's children too"
                        if not k.get("_scaled"):
                            k["scaleX"] = round(k["scaleX"] / r, 4)
                            k["scaleY"] = round(k["scaleY"] / r, 4)
                            k["_scaled"] = True
        for m in self.movements.values():
            for keys in m["tracks"].values():
                for k in keys:
                    k.pop("_scaled", None)
        missing = used - set(self.parts)
        assert not missing, f"{self.name}: keys name missing parts {sorted(missing)}"
        for f in sorted(used):
            write(os.path.join(root, f), self.parts[f])
        write_json(os.path.join(root, "armature.json"),
                   {"armature": self.name, "fps": 60, "bones": self.bones, "movements": self.movements})


def key(frame, display, x=0, y=0, rotation=0, sx=1, sy=None, opacity=255, tween="easeInOut", blend=None):
    k = {"frame": frame, "display": display, "x": round(x, 2), "y": round(y, 2), "rotation": round(rotation, 2),
         "scaleX": round(sx, 3), "scaleY": round(sx if sy is None else sy, 3), "opacity": int(opacity), "tween": tween}
    if blend:
        k["blend"] = blend
    return k


def still(display, x=0, y=0, rotation=0, s=1, opacity=255):
    return [key(0, display, x, y, rotation, s, opacity=opacity, tween="none")]


def atlas(folder, name, scale, frames, texture=None):
    """Writes NAME.atlas/ with its scale, its page's file name if the game asks for one, and one
    SVG per frame (frame name -> SVG text)."""
    root = os.path.join(folder, name + ".atlas")
    if os.path.isdir(root):
        for f in os.listdir(root):
            os.remove(os.path.join(root, f))
    write_json(os.path.join(root, "atlas.json"), {"scale": scale, **({"texture": texture} if texture else {})})
    for frame, text_ in frames.items():
        # "a.png" comes from a.svg; a frame named with another image extension keeps it: "b.jpg" from b.jpg.svg
        src = frame[:-4] if frame.endswith(".png") else frame
        write(os.path.join(root, src + ".svg"), text_)
