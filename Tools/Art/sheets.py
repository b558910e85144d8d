"""Contact sheets of everything make_art.py writes, for looking at the art side by side."""
import os
from preview import pose, sheet
from artlib import COLOURS


def render(folder, built):
    char = built["char_ani"]
    cells = []
    for colour in COLOURS:
        for level in range(1, 8):
            cells.append((pose(char, f"lv{level:02d}_{colour}_idle", 0, 1.0), ""))
    # board size: a 90-point cell holds a 72-point picture
    sheet(cells, 7, 90, 90, os.path.join(folder, "aliens.svg"))
    sheet(cells, 7, 90, 90, os.path.join(folder, "aliens_grey.svg"), grey=True)
    big = [(pose(char, f"lv{level:02d}_{colour}_idle", f, 2.5), f"lv{level} {colour} f{f}")
           for colour in COLOURS for level in range(1, 8) for f in (0, 40, 100 - level * 3)]
    sheet(big, 12, 230, 240, os.path.join(folder, "aliens_big.svg"))
    items = [(pose(char, m, 0, 1.5), m) for m in
             ["item_dna_green", "item_dna_red", "item_dna_yellow", "item_dna_blue", "item_lv_up", "item_break",
              "block", "item_video"]]
    sheet(items, 8, 160, 170, os.path.join(folder, "items.svg"))
    for name, arm in built.items():
        if name == "char_ani":
            continue
        if isinstance(arm, dict):
            small = {k: v for k, v in arm.items() if "space_back" not in k and "stars_loop" not in k}
            if small:
                frames_sheet(folder, name, small, 1.0, 5)
            continue
        if hasattr(arm, "movements"):
            cells = []
            for m, mv in arm.movements.items():
                f = mv["duration"] if m.endswith("_open") or m.startswith("popup_") and "close" not in m else mv["duration"] // 2
                f = min(f, mv["duration"])
                cells.append((pose(arm, m, f, 0.5), m))
            sheet(cells, 6, 300, 240, os.path.join(folder, f"{name}.svg"))


def frames_sheet(folder, name, frames, scale=1.0, cols=6):
    from preview import nested
    cells = []
    for i, (fname, s) in enumerate(frames.items()):
        cells.append((nested(s, 0, 0, scale, f"_{i}"), fname))
    w = max(float(__import__("re").search(r'width="([\d.]+)"', s).group(1)) for s in frames.values()) * scale
    h = max(float(__import__("re").search(r'height="([\d.]+)"', s).group(1)) for s in frames.values()) * scale
    sheet(cells, cols, max(w, 100) + 20, h + 30, os.path.join(folder, f"{name}.svg"), bg="#2a2550")
