#include "Desktop/Host/SheetArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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

Rgb mix(Rgb a, Rgb b, float t) {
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

    /// The same, only for the pixels inside the box from (x0, y0) to (x1, y1), in points.
    template <typename Shade> void paintIn(float x0, float y0, float x1, float y1, Shade shade) {
        const int left = std::max(0, int(x0 * ART_SCALE)), right = std::min(w_, int(x1 * ART_SCALE) + 1);
        const int top = std::max(0, int(y0 * ART_SCALE)), bottom = std::min(h_, int(y1 * ART_SCALE) + 1);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                float alpha = 0;
                const Rgb c = shade((x + 0.5f) / ART_SCALE, (y + 0.5f) / ART_SCALE, alpha);
                if (alpha <= 0) continue;
                alpha = std::min(alpha, 1.0f);
                uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
                const float keep = (1 - alpha) / 255;
                p[0] = toByte(p[0] * keep + c.r * alpha);
                p[1] = toByte(p[1] * keep + c.g * alpha);
                p[2] = toByte(p[2] * keep + c.b * alpha);
                p[3] = toByte(p[3] * keep + alpha);
            }
    }

    /// The same, only along the edges of the box (x0, y0)-(x1, y1): from `outside` beyond them
    /// to `inside` within them, where the rims and glows of rounded shapes lie.
    template <typename Shade>
    void paintEdges(float x0, float y0, float x1, float y1, float outside, float inside, Shade shade) {
        paintIn(x0 - outside, y0 - outside, x1 + outside, y0 + inside, shade);
        paintIn(x0 - outside, y1 - inside, x1 + outside, y1 + outside, shade);
        paintIn(x0 - outside, y0 + inside, x0 + inside, y1 - inside, shade);
        paintIn(x1 - inside, y0 + inside, x1 + outside, y1 - inside, shade);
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
    // 0 to 1 into 0 to 255, rounded to the nearest.
    static uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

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
    const float outside = length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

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

/// exp(-(u² + v²)): the soft falloff of glows and nebulae.
float gauss(float u, float v) {
    return std::exp(-(u * u + v * v));
}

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
    // The faint glow of the rim into space.
    canvas.paintEdges(x0, y0, x1, y1, glow, radius, [&](float x, float y, float& a) {
        const float d = roundBox(x, y, cx, cy, hw, hh, radius);
        if (d <= 0 || glow <= 0) return RIM;
        const float t = 1 - d / glow;
        a = t > 0 ? 0.32f * t * t : 0;
        return RIM;
    });
    // Dark glass, lit from the top left: the inside at full cover, the rounded edges by distance.
    auto glass = [&](float x, float y) {
        const Rgb c = mix(mix(PANEL, SPACE_HIGH, 0.35f), mix(PANEL, SPACE_DEEP, 0.55f), (y - glow) / height);
        const float light = std::max(0.0f, 1 - length((x - glow) / width, (y - glow) / height) * 1.4f);
        return mix(c, RIM, 0.22f * light * light);
    };
    canvas.paintIn(x0 + radius, y0 + radius, x1 - radius, y1 - radius, [&](float x, float y, float& a) {
        a = 0.97f;
        return glass(x, y);
    });
    canvas.paintEdges(x0, y0, x1, y1, 0.5f, radius, [&](float x, float y, float& a) {
        a = cover(roundBox(x, y, cx, cy, hw, hh, radius)) * 0.97f;
        return glass(x, y);
    });
    // One highlight along the upper edge, inside the rim.
    canvas.paintEdges(x0, y0, x1, y1, 0, radius + 2, [&](float x, float y, float& a) {
        const float d = roundBox(x, y, cx, cy, hw - 7, hh - 7, radius - 7);
        const float band = std::abs(d + 1.5f);
        const float fade = std::clamp(1 - (y - glow) / (height * 0.45f), 0.0f, 1.0f);
        a = cover(band - 1.2f) * 0.16f * fade;
        return WHITE;
    });
    // The luminous rim, brighter at the top.
    canvas.paintEdges(x0, y0, x1, y1, 1, radius + 2, [&](float x, float y, float& a) {
        const float d = roundBox(x, y, cx, cy, hw, hh, radius);
        a = cover(std::abs(d + 1.75f) - 1.75f);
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
    // The dark outline around face and lip, then the lip, then the face.
    canvas.paint([&](float x, float y, float& a) {
        const float d =
            std::min(roundBox(x, y, cx, faceCy, hw, faceH, radius), roundBox(x, y, cx, lipCy, hw, faceH, radius));
        a = cover(d - 2);
        return OUTLINE;
    });
    canvas.paint([&](float x, float y, float& a) {
        a = cover(roundBox(x, y, cx, lipCy, hw, faceH, radius));
        return lipColour;
    });
    canvas.paint([&](float x, float y, float& a) {
        a = cover(roundBox(x, y, cx, faceCy, hw, faceH, radius));
        return mix(top, bottom, (y - (faceCy - faceH)) / (2 * faceH));
    });
    // Gloss on the upper half of the face.
    canvas.paint([&](float x, float y, float& a) {
        const float d = roundBox(x, y, cx, faceCy - faceH * 0.45f, hw - 10, faceH * 0.42f, radius - 10);
        const float face = roundBox(x, y, cx, faceCy, hw - 4, faceH - 4, radius - 4);
        a = cover(std::max(d, face)) * (pressed ? 0.16f : 0.28f);
        return WHITE;
    });
    // The icon on the left: a tick to go ahead, a cross to step back; white on a dark edge.
    const float ix = 40, iy = faceCy;
    auto icon = [&](float x, float y) {
        if (confirm)
            return std::min(segment(x, y, ix - 12, iy, ix - 3, iy + 9),
                            segment(x, y, ix - 3, iy + 9, ix + 13, iy - 10));
        return std::min(segment(x, y, ix - 10, iy - 10, ix + 10, iy + 10),
                        segment(x, y, ix - 10, iy + 10, ix + 10, iy - 10));
    };
    canvas.paint([&](float x, float y, float& a) {
        a = cover(icon(x, y) - 6.5f) * 0.85f;
        return OUTLINE;
    });
    canvas.paint([&](float x, float y, float& a) {
        a = cover(icon(x, y) - 4);
        return WHITE;
    });
    return canvas.image();
}

eng::Image paintSampleAd(float width, float height, int variant) {
    Canvas canvas(width, height);
    const float radius = std::min(18.0f, std::min(width, height) / 4);
    const float cx = width / 2, cy = height / 2;
    const Rgb nebula[3] = {hex(0x5a2ea6), hex(0x1f8a9a), hex(0x7a3f9c)};
    const Rgb haze = nebula[((variant % 3) + 3) % 3];
    // Space with a nebula, clipped to a rounded card.
    canvas.paint([&](float x, float y, float& a) {
        a = cover(roundBox(x, y, cx, cy, cx, cy, radius));
        Rgb c = mix(SPACE_HIGH, SPACE_DEEP, y / height);
        const float n = gauss((x - width * 0.3f) / (width * 0.35f), (y - height * 0.35f) / (height * 0.3f));
        const float m = gauss((x - width * 0.78f) / (width * 0.3f), (y - height * 0.7f) / (height * 0.35f));
        c = mix(c, haze, 0.45f * n);
        return mix(c, INFO, 0.18f * m);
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
            if (roundBox(x, y, cx, cy, cx, cy, radius) > 0) return WHITE;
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
        canvas.paintIn(px - reach, py - reach, px + reach, py + reach, [&](float x, float y, float& a) {
            if (roundBox(x, y, cx, cy, cx, cy, radius) > 0) return colour;
            const float d = length(x - px, y - py);
            a = std::max(gauss(d / (r * spread), 0) * strength, cover(d - r));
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
        glowDisc(sx, sy, sr, 2.4f, 0.7f, WHITE, SPARKS[(i + variant) % 4]);
    }
    // The card's rim.
    canvas.paint([&](float x, float y, float& a) {
        a = cover(std::abs(roundBox(x, y, cx, cy, cx, cy, radius) + 1.5f) - 1.5f);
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
