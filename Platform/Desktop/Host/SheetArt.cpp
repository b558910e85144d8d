#include "Desktop/Host/SheetArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace desktop::host {

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

inline Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The game's palette.
constexpr Rgb SPACE_DEEP = hex(0x0b0922);
constexpr Rgb SPACE_HIGH = hex(0x1d1650);
constexpr Rgb PANEL = hex(0x1b1747);
constexpr Rgb RIM = hex(0x7a6cf0);
constexpr Rgb COIN = hex(0xffbe40);
constexpr Rgb INFO = hex(0x4ecfff);
constexpr Rgb SPARKS[4] = {hex(0x46ff7a), hex(0xff3d3d), hex(0xffc446), hex(0x46a1ff)};
constexpr Rgb WHITE = {1, 1, 1};
constexpr Rgb OUTLINE = hex(0x120d2e);

/// A sample ad at most this high is a strip: its pictures keep to the ends.
constexpr float STRIP_HEIGHT = 100;

/// Where in a row of pixels a layer can have any coverage: the points whose distance from
/// x = `centre` lies between `near` and `far`, in points. A negative `near` takes in the middle
/// too; a negative `far` leaves the row out.
struct Reach {
    float centre = 0, near = -1, far = std::numeric_limits<float>::infinity();
};

/// Premultiplied RGBA8, painted back to front with "over". Each layer blends in floats and rounds
/// once into the bytes, which become the image's own: a float canvas of a tall panel at this
/// scale would take 30 MB for the moment it is painted, on top of everything the game has loaded.
class Canvas {
public:
    Canvas(float widthPt, float heightPt)
        : w_(std::max(1, int(std::lround(widthPt * ART_SCALE)))),
          h_(std::max(1, int(std::lround(heightPt * ART_SCALE)))), px_(size_t(w_) * h_ * 4, 0) {}
    int width() const { return w_; }
    int height() const { return h_; }

    /// Calls `shade(x, y)` in points (origin top left, pixel centres) for every pixel; it returns
    /// the colour and the coverage to lay over what is there.
    template <typename Shade> void paint(Shade shade) { paintIn(0, 0, float(w_), float(h_), shade); }
    template <typename ReachOf, typename Shade> void paint(ReachOf reach, Shade shade) {
        paintIn(0, 0, float(w_), float(h_), reach, shade);
    }

    /// The same, only for the pixels inside the box from (x0, y0) to (x1, y1), in points.
    template <typename Shade> void paintIn(float x0, float y0, float x1, float y1, Shade shade) {
        paintIn(
            x0, y0, x1, y1, [](float) { return Reach{}; }, shade);
    }

    /// The same, only where `reach(y)` says a row of the layer can have any coverage: the caller
    /// vouches that `shade` gives none elsewhere, so skipping those pixels changes nothing.
    template <typename ReachOf, typename Shade>
    void paintIn(float x0, float y0, float x1, float y1, ReachOf reach, Shade shade) {
        // The pixels whose centres lie in the box, the far edges left out: boxes that meet, as the
        // bands of paintEdges do, then share no pixel, which would blend twice and show as a seam.
        const int left = firstCentreFrom(x0, w_), right = firstCentreFrom(x1, w_);
        const int top = firstCentreFrom(y0, h_), bottom = firstCentreFrom(y1, h_);
        for (int y = top; y < bottom; ++y) {
            const float py = (y + 0.5f) / ART_SCALE;
            const Reach r = reach(py);
            if (!(r.far >= 0)) continue;
            // A pixel wider on each side, so the rounding of an edge never skips a pixel it touches.
            const float far = r.far + 1 / ART_SCALE, near = r.near - 1 / ART_SCALE;
            const int from = std::max(left, pixelAt(r.centre - far)), to = std::min(right, pixelAt(r.centre + far) + 1);
            if (near <= 0) {
                paintRow(y, from, to, shade);
                continue;
            }
            // The pixels wholly within `near`; never less than none, or a pixel would blend twice.
            const int holeFrom = pixelAt(r.centre - near) + 1, holeTo = std::max(holeFrom, pixelAt(r.centre + near));
            paintRow(y, from, std::min(to, holeFrom), shade);
            paintRow(y, std::max(from, holeTo), to, shade);
        }
    }

    /// The same, only along the edges of the box (x0, y0)-(x1, y1): from `outside` beyond them
    /// to `inside` within them, where the rims and glows of rounded shapes lie.
    template <typename Shade>
    void paintEdges(float x0, float y0, float x1, float y1, float outside, float inside, Shade shade) {
        paintEdges(
            x0, y0, x1, y1, outside, inside, [](float) { return Reach{}; }, shade);
    }
    template <typename ReachOf, typename Shade>
    void paintEdges(float x0, float y0, float x1, float y1, float outside, float inside, ReachOf reach, Shade shade) {
        paintIn(x0 - outside, y0 - outside, x1 + outside, y0 + inside, reach, shade);
        paintIn(x0 - outside, y1 - inside, x1 + outside, y1 + outside, reach, shade);
        paintIn(x0 - outside, y0 + inside, x0 + inside, y1 - inside, reach, shade);
        paintIn(x1 - inside, y0 + inside, x1 + outside, y1 - inside, reach, shade);
    }

    /// The picture; the canvas is empty afterwards.
    eng::Image image() {
        eng::Image out;
        out.width = w_;
        out.height = h_;
        out.premultiplied = true;
        out.pixels = std::move(px_);
        return out;
    }

private:
    /// The first pixel whose centre lies at or beyond `v` points, kept to 0 to `size`.
    static int firstCentreFrom(float v, int size) {
        return int(std::clamp(std::ceil(v * ART_SCALE - 0.5f), 0.0f, float(size)));
    }

    /// The column of the pixel holding `x` points, kept to just beyond the canvas.
    int pixelAt(float x) const { return int(std::floor(std::clamp(x * ART_SCALE, -1.0f, float(w_) + 1))); }

    template <typename Shade> void paintRow(int y, int from, int to, Shade& shade) {
        const float py = (y + 0.5f) / ART_SCALE;
        uint8_t* p = &px_[(size_t(y) * w_ + from) * 4];
        for (int x = from; x < to; ++x, p += 4) {
            float alpha = 0;
            const Rgb c = shade((x + 0.5f) / ART_SCALE, py, alpha);
            if (alpha <= 0) continue;
            alpha = std::min(alpha, 1.0f);
            const float keep = (1 - alpha) / 255;
            p[0] = toByte(p[0] * keep + c.r * alpha);
            p[1] = toByte(p[1] * keep + c.g * alpha);
            p[2] = toByte(p[2] * keep + c.b * alpha);
            p[3] = toByte(p[3] * keep + alpha);
        }
    }

    // 0 to 1 into 0 to 255, rounded to the nearest: never negative, so adding a half and cutting
    // off rounds as lround would, at a fraction of its cost in the painting's innermost loop.
    static uint8_t toByte(float v) {
        return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); // NOLINT(bugprone-incorrect-roundings)
    }

    int w_, h_;
    std::vector<uint8_t> px_;
};

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

/// Signed distance in points from a rounded box centred at (cx, cy) with half sizes hw, hh.
float roundBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::abs(x - cx) - hw + radius;
    const float qy = std::abs(y - cy) - hh + radius;
    // Only off a corner do both sides count; beside a straight side the root of a square is just
    // the side's own distance, to the bit.
    const float outside = qx > 0 && qy > 0 ? length(qx, qy) : std::max(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// A rounded box, which also knows in which part of each row its distance keeps within bounds,
/// so its layers visit only the pixels they can colour.
struct RoundBox {
    float cx, cy, hw, hh, radius;

    float distance(float x, float y) const { return roundBox(x, y, cx, cy, hw, hh, radius); }

    /// Half the width, at height y, of where the distance is below `level` (negative where it is
    /// nowhere). That is the box grown by `level`; shrunk past its radius, its corners are square.
    float halfWidthAt(float y, float level) const {
        const float hx = hw + level, hy = hh + level, r = std::max(radius + level, 0.0f);
        const float dy = std::abs(y - cy) - (hy - r);
        if (dy <= 0) return hx;
        if (dy >= r) return -1;
        return hx - r + std::sqrt(r * r - dy * dy);
    }

    /// The part of the row at y where the distance is below `level`.
    Reach within(float y, float level) const { return {cx, -1, halfWidthAt(y, level)}; }
    /// The part of the row at y where the distance lies between `inner` and `outer`.
    Reach between(float y, float inner, float outer) const {
        return {cx, halfWidthAt(y, inner), halfWidthAt(y, outer)};
    }
};

/// Distance in points from the segment a-b.
float segment(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return length(x - ax - t * dx, y - ay - t * dy);
}

/// Coverage of a shape whose signed distance is `d` points, smoothed over one pixel.
float cover(float d) {
    return std::clamp(0.5f - d * ART_SCALE, 0.0f, 1.0f);
}

/// How far beyond its edge a shape's smoothing reaches, and how far within it the shape is whole.
constexpr float SMOOTHING = 0.5f / ART_SCALE;

/// exp(-(u² + v²)): the soft falloff of glows and nebulae.
float gauss(float u, float v) {
    return std::exp(-(u * u + v * v));
}

/// exp(-(u² + v²)) for u = (x - cx) / sx and v = (y - cy) / sy at the canvas's pixel centres. As
/// exp(-u²)·exp(-v²) it costs one exponential a column and one a row instead of one a pixel.
class Falloff {
public:
    Falloff(const Canvas& canvas, float cx, float cy, float sx, float sy)
        : columns_(size_t(canvas.width())), rows_(size_t(canvas.height())) {
        for (size_t i = 0; i < columns_.size(); ++i)
            columns_[i] = gauss((centreOf(i) - cx) / sx, 0);
        for (size_t i = 0; i < rows_.size(); ++i)
            rows_[i] = gauss((centreOf(i) - cy) / sy, 0);
    }
    /// At a pixel centre (x, y), in points.
    float at(float x, float y) const { return columns_[size_t(x * ART_SCALE)] * rows_[size_t(y * ART_SCALE)]; }

private:
    static float centreOf(size_t pixel) { return (float(pixel) + 0.5f) / ART_SCALE; }
    std::vector<float> columns_, rows_;
};

/// A small deterministic generator for the star fields, so every run paints the same picture.
struct Stars {
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

} // namespace

eng::Image paintPanel(float width, float height, float glow) {
    Canvas canvas(width + 2 * glow, height + 2 * glow);
    const float cx = width / 2 + glow, cy = height / 2 + glow;
    const float hw = width / 2, hh = height / 2, radius = 30;
    const float x0 = glow, y0 = glow, x1 = glow + width, y1 = glow + height;
    const RoundBox panel{cx, cy, hw, hh, radius};
    // The faint glow of the rim into space, which lies only between the edge and the glow's end.
    if (glow > 0)
        canvas.paintEdges(
            x0, y0, x1, y1, glow, radius, [&](float y) { return panel.between(y, 0, glow); },
            [&](float x, float y, float& a) {
                const float d = panel.distance(x, y);
                if (d <= 0) return RIM;
                const float t = 1 - d / glow;
                a = t > 0 ? 0.32f * t * t : 0;
                return RIM;
            });
    // Dark glass, lit from the top left: the inside at full cover, the rounded edges by distance.
    const Rgb glassTop = mix(PANEL, SPACE_HIGH, 0.35f), glassBottom = mix(PANEL, SPACE_DEEP, 0.55f);
    const float lightReach = 1 / 1.4f; // the light's radius, as a share of the panel's size
    auto glass = [&](float x, float y) {
        const Rgb c = mix(glassTop, glassBottom, (y - glow) / height);
        const float u = (x - glow) / width, v = (y - glow) / height;
        // Beyond the light the glass keeps its own colour; most of it is there, and needs no root.
        if (u * u + v * v >= lightReach * lightReach) return c;
        const float light = std::max(0.0f, 1 - length(u, v) * 1.4f);
        return mix(c, RIM, 0.22f * light * light);
    };
    canvas.paintIn(x0 + radius, y0 + radius, x1 - radius, y1 - radius, [&](float x, float y, float& a) {
        a = 0.97f;
        return glass(x, y);
    });
    canvas.paintEdges(
        x0, y0, x1, y1, 0.5f, radius, [&](float y) { return panel.within(y, SMOOTHING); },
        [&](float x, float y, float& a) {
            a = cover(panel.distance(x, y)) * 0.97f;
            return glass(x, y);
        });
    // One highlight along the upper edge, inside the rim: a thin band that fades out going down.
    const RoundBox inset{cx, cy, hw - 7, hh - 7, radius - 7};
    const float bandAt = -1.5f, bandHalf = 1.2f;
    auto fade = [&](float y) { return std::clamp(1 - (y - glow) / (height * 0.45f), 0.0f, 1.0f); };
    canvas.paintEdges(
        x0, y0, x1, y1, 0, radius + 2,
        [&](float y) {
            if (fade(y) <= 0) return Reach{0, -1, -1};
            return inset.between(y, bandAt - bandHalf - SMOOTHING, bandAt + bandHalf + SMOOTHING);
        },
        [&](float x, float y, float& a) {
            const float band = std::abs(inset.distance(x, y) - bandAt);
            a = cover(band - bandHalf) * 0.16f * fade(y);
            return WHITE;
        });
    // The luminous rim, brighter at the top.
    const float rimHalf = 1.75f;
    canvas.paintEdges(
        x0, y0, x1, y1, 1, radius + 2, [&](float y) { return panel.between(y, -2 * rimHalf - SMOOTHING, SMOOTHING); },
        [&](float x, float y, float& a) {
            a = cover(std::abs(panel.distance(x, y) + rimHalf) - rimHalf);
            return mix(mix(RIM, WHITE, 0.35f), RIM, (y - glow) / height);
        });
    return canvas.image();
}

eng::Image paintButton(ButtonStyle style, bool pressed) {
    const float w = SHEET_BUTTON_WIDTH, h = SHEET_BUTTON_HEIGHT, lip = SHEET_BUTTON_LIP;
    Canvas canvas(w, h);
    const bool confirm = style == ButtonStyle::Confirm;
    const Rgb top = confirm ? hex(0xffe08a) : hex(0x6c5ee8);
    const Rgb bottom = confirm ? COIN : hex(0x3a2f9c);
    const Rgb lipColour = confirm ? hex(0xb86e12) : hex(0x231a66);
    const float sink = pressed ? lip - 3 : 0; // the pressed face sinks into its lip
    const float faceH = (h - lip) / 2 - 2;
    const float cx = w / 2, faceCy = 2 + faceH + sink, lipCy = faceCy + lip - sink;
    const float hw = w / 2 - 2, radius = 22;
    const RoundBox face{cx, faceCy, hw, faceH, radius}, lipBox{cx, lipCy, hw, faceH, radius};
    const float outline = 2;
    // The dark outline around face and lip, then the lip, then the face. Each is left out where a
    // later one lies whole, as that one replaces it.
    auto wholeUnder = [&](float y, const RoundBox& box) { return box.halfWidthAt(y, -SMOOTHING); };
    canvas.paint(
        [&](float y) {
            return Reach{
                cx, std::max(wholeUnder(y, face), wholeUnder(y, lipBox)),
                std::max(face.halfWidthAt(y, outline + SMOOTHING), lipBox.halfWidthAt(y, outline + SMOOTHING))};
        },
        [&](float x, float y, float& a) {
            a = cover(std::min(face.distance(x, y), lipBox.distance(x, y)) - outline);
            return OUTLINE;
        });
    canvas.paint(
        [&](float y) {
            return Reach{cx, wholeUnder(y, face), lipBox.halfWidthAt(y, SMOOTHING)};
        },
        [&](float x, float y, float& a) {
            a = cover(lipBox.distance(x, y));
            return lipColour;
        });
    canvas.paint([&](float y) { return face.within(y, SMOOTHING); },
                 [&](float x, float y, float& a) {
                     a = cover(face.distance(x, y));
                     return mix(top, bottom, (y - (faceCy - faceH)) / (2 * faceH));
                 });
    // Gloss on the upper half of the face, where the gloss's box and the face's inset overlap.
    const RoundBox gloss{cx, faceCy - faceH * 0.45f, hw - 10, faceH * 0.42f, radius - 10};
    const RoundBox faceInset{cx, faceCy, hw - 4, faceH - 4, radius - 4};
    canvas.paint(
        [&](float y) {
            return Reach{cx, -1, std::min(gloss.halfWidthAt(y, SMOOTHING), faceInset.halfWidthAt(y, SMOOTHING))};
        },
        [&](float x, float y, float& a) {
            a = cover(std::max(gloss.distance(x, y), faceInset.distance(x, y))) * (pressed ? 0.16f : 0.28f);
            return WHITE;
        });
    // The icon on the left: a tick to go ahead, a cross to step back; white on a dark edge.
    const float ix = 40, iy = faceCy;
    struct Stroke {
        float ax, ay, bx, by;
    };
    const Stroke tick[2] = {{ix - 12, iy, ix - 3, iy + 9}, {ix - 3, iy + 9, ix + 13, iy - 10}};
    const Stroke cross[2] = {{ix - 10, iy - 10, ix + 10, iy + 10}, {ix - 10, iy + 10, ix + 10, iy - 10}};
    const Stroke* strokes = confirm ? tick : cross;
    auto icon = [&](float x, float y) {
        return std::min(segment(x, y, strokes[0].ax, strokes[0].ay, strokes[0].bx, strokes[0].by),
                        segment(x, y, strokes[1].ax, strokes[1].ay, strokes[1].bx, strokes[1].by));
    };
    // Both of its layers keep within the strokes' box grown by the dark edge's width.
    const float edge = 6.5f, stroke = 4;
    float left = w, right = 0, upper = h, lower = 0;
    for (int i = 0; i < 2; ++i) {
        left = std::min({left, strokes[i].ax, strokes[i].bx});
        right = std::max({right, strokes[i].ax, strokes[i].bx});
        upper = std::min({upper, strokes[i].ay, strokes[i].by});
        lower = std::max({lower, strokes[i].ay, strokes[i].by});
    }
    const float m = edge + SMOOTHING;
    canvas.paintIn(left - m, upper - m, right + m, lower + m, [&](float x, float y, float& a) {
        a = cover(icon(x, y) - edge) * 0.85f;
        return OUTLINE;
    });
    canvas.paintIn(left - m, upper - m, right + m, lower + m, [&](float x, float y, float& a) {
        a = cover(icon(x, y) - stroke);
        return WHITE;
    });
    return canvas.image();
}

eng::Image paintSampleAd(float width, float height, int variant) {
    Canvas canvas(width, height);
    const float radius = std::min(18.0f, std::min(width, height) / 4);
    const float cx = width / 2, cy = height / 2;
    const RoundBox card{cx, cy, cx, cy, radius};
    // Every pixel lies within the card's box, so only its corners can fall outside the card.
    auto outsideCard = [&](float x, float y) {
        if (std::abs(x - cx) <= cx - radius || std::abs(y - cy) <= cy - radius) return false;
        return card.distance(x, y) > 0;
    };
    const Rgb nebula[3] = {hex(0x5a2ea6), hex(0x1f8a9a), hex(0x7a3f9c)};
    // Any variant picks a colour, a negative one too.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    const Rgb haze = nebula[wrap(variant, 3)];
    // Space with a nebula, clipped to a rounded card.
    const Falloff n(canvas, width * 0.3f, height * 0.35f, width * 0.35f, height * 0.3f);
    const Falloff m(canvas, width * 0.78f, height * 0.7f, width * 0.3f, height * 0.35f);
    canvas.paint([&](float x, float y, float& a) {
        a = cover(card.distance(x, y));
        Rgb c = mix(SPACE_HIGH, SPACE_DEEP, y / height);
        c = mix(c, haze, 0.45f * n.at(x, y));
        return mix(c, INFO, 0.18f * m.at(x, y));
    });
    // A field of small stars.
    Stars stars{uint32_t(0x9e3779b9u + variant * 7919u)};
    const int count = int(width * height / 900) + 8;
    struct Star {
        float x, y, r, b;
    };
    std::vector<Star> field;
    for (int i = 0; i < count; ++i)
        field.push_back(
            {stars.next() * width, stars.next() * height, 0.6f + stars.next() * 1.1f, 0.4f + stars.next() * 0.6f});
    for (const Star& s : field)
        canvas.paintIn(s.x - s.r - 1, s.y - s.r - 1, s.x + s.r + 1, s.y + s.r + 1, [&](float x, float y, float& a) {
            if (outsideCard(x, y)) return WHITE;
            a = cover(length(x - s.x, y - s.y) - s.r) * s.b;
            return WHITE;
        });
    // The star of Qorvane, glowing, and the four sparks: around it on a card, beside it on a strip,
    // whose middle stays free for words.
    const bool strip = height <= STRIP_HEIGHT;
    const float unit = std::min(width, height);
    const float starR = strip ? height * 0.3f : unit * 0.16f;
    const float starX = strip ? height * 0.6f : cx;
    const float sr = strip ? height * 0.13f : unit * 0.075f;
    auto glowDisc = [&](float px, float py, float r, float spread, float strength, Rgb core, Rgb colour) {
        const float reach = r * spread * 3;
        const Falloff glowOf(canvas, px, py, r * spread, r * spread);
        // The disc itself, and its smoothed edge, need the distance; the glow around it does not.
        const float discReach = r + 2 * SMOOTHING;
        canvas.paintIn(px - reach, py - reach, px + reach, py + reach, [&](float x, float y, float& a) {
            if (outsideCard(x, y)) return colour;
            const float g = glowOf.at(x, y) * strength;
            const float dx = x - px, dy = y - py;
            if (dx * dx + dy * dy >= discReach * discReach) {
                a = g;
                return colour;
            }
            const float d = length(dx, dy);
            a = std::max(g, cover(d - r));
            return d < r ? mix(core, colour, 0.35f + 0.65f * d / r) : colour;
        });
    };
    glowDisc(starX, cy, starR, 2.2f, 0.8f, WHITE, COIN);
    for (int i = 0; i < 4; ++i) {
        float sx, sy;
        if (strip) {
            sx = width - height * 0.35f - float(i % 2) * height * 0.55f;
            sy = cy + (i < 2 ? -1.0f : 1.0f) * height * 0.2f + float(i % 2) * height * 0.06f;
        } else {
            const float angle = float(M_PI) * (0.25f + 0.5f * i) + variant * 0.6f;
            const float rx = std::min(unit * 0.34f * (width > height ? 1.6f : 1.0f), cx - sr * 2);
            const float ry = std::min(unit * 0.34f, cy - sr * 2);
            sx = cx + std::cos(angle) * rx;
            sy = cy + std::sin(angle) * ry;
        }
        glowDisc(sx, sy, sr, 2.4f, 0.7f, WHITE, SPARKS[wrap(i + variant, 4)]);
    }
    // The card's rim.
    const float rimHalf = 1.5f;
    canvas.paint([&](float y) { return card.between(y, -2 * rimHalf - SMOOTHING, SMOOTHING); },
                 [&](float x, float y, float& a) {
                     a = cover(std::abs(card.distance(x, y) + rimHalf) - rimHalf);
                     return RIM;
                 });
    return canvas.image();
}

std::shared_ptr<eng::SpriteFrame> frameOf(const eng::Image& image) {
    auto texture = eng::Texture::create(image);
    if (!texture) return nullptr;
    auto frame = eng::SpriteFrame::wholeTexture(texture);
    frame->scale = ART_SCALE;
    frame->originalSize = {image.width / ART_SCALE, image.height / ART_SCALE};
    return frame;
}

std::shared_ptr<eng::SpriteFrame> paintedFrame(const std::string& name, const std::function<eng::Image()>& paint) {
    auto& cache = eng::SpriteFrameCache::instance();
    if (auto frame = cache.frame(name)) return frame;
    auto frame = frameOf(paint());
    if (frame) cache.addFrame(name, frame);
    return frame;
}

void ensureButtonFrames() {
    auto& cache = eng::SpriteFrameCache::instance();
    const struct {
        const char* name;
        ButtonStyle style;
        bool pressed;
    } frames[] = {{"host.ok", ButtonStyle::Confirm, false},
                  {"host.ok.pressed", ButtonStyle::Confirm, true},
                  {"host.cancel", ButtonStyle::Dismiss, false},
                  {"host.cancel.pressed", ButtonStyle::Dismiss, true}};
    for (const auto& f : frames)
        if (!cache.frame(f.name))
            if (auto frame = frameOf(paintButton(f.style, f.pressed))) cache.addFrame(f.name, frame);
}

} // namespace desktop::host
