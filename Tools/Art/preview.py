"""Contact sheets: poses of armature movements and atlas frames laid out on one SVG page."""
import math
import re
import subprocess


def _inner(svgtext):
    m = re.match(r'<svg [^>]*width="([\d.]+)" height="([\d.]+)" viewBox="([^"]+)">(.*)</svg>', svgtext.strip(), re.S)
    return float(m.group(1)), float(m.group(2)), m.group(3), m.group(4)


def nested(svgtext, x, y, scale=1.0, uid=""):
    w, h, vb, body = _inner(svgtext)
    if uid:  # keep ids unique on a page that holds many pictures
        body = re.sub(r'id="([\w-]+)"', rf'id="\1{uid}"', body)
        body = re.sub(r'url\(#([\w-]+)\)', rf'url(#\1{uid})', body)
    return (f'<svg x="{x - w * scale / 2}" y="{y - h * scale / 2}" width="{w * scale}" height="{h * scale}" '
            f'viewBox="{vb}" overflow="visible">{body}</svg>')


def _at(keys, frame):
    cur = keys[0]
    for k in keys:
        if k["frame"] <= frame:
            cur = k
    return cur


_uid = [0]


def pose(arm, movement, frame=0, scale=1.0):
    """One frame of a movement as an SVG group centred on (0, 0), y down."""
    mv = arm.movements[movement]
    bones = {b["name"]: b for b in arm.bones}
    world = {}

    def tf(name):
        if name in world:
            return world[name]
        k = _at(mv["tracks"][name], frame) if name in mv["tracks"] else None
        parent = bones[name]["parent"]
        t = f'translate({k["x"] if k else 0} {-(k["y"] if k else 0)}) rotate({k["rotation"] if k else 0}) ' \
            f'scale({k["scaleX"] if k else 1} {k["scaleY"] if k else 1})'
        world[name] = (tf(parent) + " " if parent else "") + t
        return world[name]

    out = ""
    for b in sorted(arm.bones, key=lambda b: b["z"]):
        if b["name"] not in mv["tracks"]:
            continue
        k = _at(mv["tracks"][b["name"]], frame)
        if not k["display"] or k["opacity"] == 0:
            continue
        _uid[0] += 1
        out += (f'<g transform="{tf(b["name"])}" opacity="{k["opacity"] / 255}">'
                + nested(arm.parts[k["display"]], 0, 0, 1, f"_{_uid[0]}") + "</g>")
    return f'<g transform="scale({scale})">{out}</g>'


def sheet(cells, cols, cw, ch, path, bg="#120f33", grey=False, label=None):
    """cells: list of (svg group centred on 0,0, caption). Writes an SVG and its PNG render."""
    rows = math.ceil(len(cells) / cols)
    W, H = cols * cw, rows * ch
    out = f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
    out += '<defs><filter id="greyall"><feColorMatrix type="saturate" values="0"/></filter></defs>'
    out += f'<rect width="{W}" height="{H}" fill="{bg}"/>'
    out += '<g filter="url(#greyall)">' if grey else "<g>"
    for i, (g, cap) in enumerate(cells):
        x, y = (i % cols) * cw + cw / 2, (i // cols) * ch + ch / 2
        out += f'<g transform="translate({x} {y - (8 if cap else 0)})">{g}</g>'
        if cap:
            out += (f'<text x="{x}" y="{y + ch / 2 - 5}" font-family="DejaVu Sans" font-size="9" fill="#aaa" '
                    f'text-anchor="middle">{cap}</text>')
    out += "</g></svg>"
    with open(path, "w") as f:
        f.write(out)
    subprocess.run(["rsvg-convert", "-o", path[:-4] + ".png", path], check=True)
