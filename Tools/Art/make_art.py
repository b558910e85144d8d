#!/usr/bin/env python3
"""Writes Qorvane's art sources under Resources/ (a development helper; the build never runs it).

    Tools/Art/make_art.py             regenerate every source
    Tools/Art/make_art.py --sheets D  also render contact sheets into folder D
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import Armature, COLOURS  # noqa: E402
import aliens  # noqa: E402
import pieces  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "Resources", "artworks")


def build_char_ani():
    arm = Armature("char_ani", ART)
    for colour in COLOURS:
        for level in range(1, 8):
            aliens.add_alien(arm, colour, level)
    pieces.add_pieces(arm)
    arm.save()
    return arm


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sheets", help="folder for contact sheets")
    args = ap.parse_args()
    char = build_char_ani()
    built = {"char_ani": char}
    for mod in ("effects", "ui", "story"):
        try:
            m = __import__(mod)
        except ModuleNotFoundError:
            continue
        built.update(m.build(ART, char) or {})
    if args.sheets:
        import sheets
        os.makedirs(args.sheets, exist_ok=True)
        sheets.render(args.sheets, built)


if __name__ == "__main__":
    main()
