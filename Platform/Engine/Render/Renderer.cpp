#include "Engine/Render/Renderer.h"

#include "Engine/Base/Log.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace eng {
namespace {

// 16-bit indices reach 65536 vertices: one draw call covers at most this many quads.
constexpr int MAX_QUADS_PER_DRAW = 65536 / 4;

// How far a quad looks back for a run it may join: runs passed, and quads of those runs tested one
// by one (only in runs whose whole extent it overlaps). A frame has a few dozen runs and a few
// hundred quads; the bounds keep a frame of thousands of alternating runs (particles of many
// kinds) from costing their square. Past them the quad simply starts a run of its own.
constexpr int MAX_RUNS_LOOKED_BACK = 64;
constexpr int MAX_QUADS_TESTED = 1024;

const char* const VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec4 u_transform;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main() {
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
    v_color = a_color;
    v_uv = a_uv;
}
)";

const char* const FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        logf("Renderer: shader compile failed: %s", log);
    }
    return shader;
}

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

bool sameClip(const DrawBatch& b, const std::optional<PixelRect>& clip) {
    if (!clip) return !b.clipped;
    return b.clipped && b.clipX == clip->x && b.clipY == clip->y && b.clipWidth == clip->w && b.clipHeight == clip->h;
}

bool sameClip(const DrawBatch& a, const DrawBatch& b) {
    return a.clipped == b.clipped && (!a.clipped || (a.clipX == b.clipX && a.clipY == b.clipY &&
                                                     a.clipWidth == b.clipWidth && a.clipHeight == b.clipHeight));
}

void applyBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Normal:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    }
}

// The rectangle a quad's corners span, in world points.
struct Bounds {
    float minX, minY, maxX, maxY;

    static Bounds of(const Quad& q) {
        Bounds b{q.v[0].position.x, q.v[0].position.y, q.v[0].position.x, q.v[0].position.y};
        for (int i = 1; i < 4; ++i) {
            b.minX = std::min(b.minX, q.v[i].position.x);
            b.minY = std::min(b.minY, q.v[i].position.y);
            b.maxX = std::max(b.maxX, q.v[i].position.x);
            b.maxY = std::max(b.maxY, q.v[i].position.y);
        }
        return b;
    }
    void add(const Bounds& o) {
        minX = std::min(minX, o.minX);
        minY = std::min(minY, o.minY);
        maxX = std::max(maxX, o.maxX);
        maxY = std::max(maxY, o.maxY);
    }
    // Rectangles that only touch share no pixel: the rasteriser gives an edge's pixels to one side.
    // A bound that is not a number overlaps everything, so such a quad keeps its place.
    bool overlaps(const Bounds& o) const {
        return !(maxX <= o.minX || o.maxX <= minX || maxY <= o.minY || o.maxY <= minY);
    }
};

bool allZero(const Quad& q) {
    for (const Vertex& v : q.v)
        if (v.color.r || v.color.g || v.color.b || v.color.a) return false;
    return true;
}

} // namespace

Color4B premultipliedColor(Color3B color, float opacity) {
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    const auto scale = [a](uint8_t c) { return static_cast<uint8_t>(std::lround(c * a)); };
    return {scale(color.r), scale(color.g), scale(color.b), static_cast<uint8_t>(std::lround(a * 255))};
}

struct Renderer::Impl {
    GLuint program = 0;
    GLint aPosition = -1, aColor = -1, aUv = -1;
    GLint uTransform = -1, uTexture = -1;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::shared_ptr<Texture> white;
    std::unique_ptr<TexturePages> pages;

    int framebufferWidth = 0, framebufferHeight = 0;
    Rect viewport;
    Rect visible;
    Bounds visibleBounds{0, 0, 0, 0};
    // Where a run's quads are in the queue, and what they cover together.
    struct RunExtent {
        Bounds bounds; // world points
        int first = 0; // the run's first and last queued quads; `nextInRun` links the rest
        int last = 0;
    };

    // Quads as queued, each with its bounds and the run it joined; endFrame() sorts them into
    // `quads` run by run. All these keep their storage from frame to frame, so a steady frame
    // allocates nothing.
    std::vector<Quad> queued;
    std::vector<Bounds> queuedBounds;
    std::vector<int> runOf;
    std::vector<int> nextInRun; // the next queued quad of the same run, or -1
    std::vector<Quad> quads;    // drawing order, run after run
    std::vector<DrawBatch> batches;
    std::vector<RunExtent> runs; // one for each batch
    std::vector<int> cursor;     // endFrame()'s next free place in each run

    // True when a quad of the run overlaps `bounds`, or when finding out would cost more than
    // `budget` (quads tested, which it uses up).
    bool runOverlaps(size_t run, const Bounds& bounds, int& budget) const {
        const RunExtent& r = runs[run];
        if (!r.bounds.overlaps(bounds)) return false;
        for (int q = r.first; q >= 0; q = nextInRun[static_cast<size_t>(q)]) {
            if (--budget < 0 || queuedBounds[static_cast<size_t>(q)].overlaps(bounds)) return true;
        }
        return false;
    }
    std::vector<Rect> clipStack; // world rectangles, each already intersected with its parent
    bool unbalancedLogged = false;

    std::optional<PixelRect> currentClip() const {
        if (clipStack.empty()) return std::nullopt;
        const Rect& r = clipStack.back();
        const float sx = viewport.size.width / visible.size.width;
        const float sy = viewport.size.height / visible.size.height;
        const float x0 = viewport.minX() + (r.minX() - visible.minX()) * sx;
        const float y0 = viewport.minY() + (r.minY() - visible.minY()) * sy;
        const float x1 = viewport.minX() + (r.maxX() - visible.minX()) * sx;
        const float y1 = viewport.minY() + (r.maxY() - visible.minY()) * sy;
        PixelRect p;
        p.x = static_cast<int>(std::lround(x0));
        p.y = static_cast<int>(std::lround(y0));
        p.w = std::max(0, static_cast<int>(std::lround(x1)) - p.x);
        p.h = std::max(0, static_cast<int>(std::lround(y1)) - p.y);
        return p;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    m.program = glCreateProgram();
    glAttachShader(m.program, vs);
    glAttachShader(m.program, fs);
    glLinkProgram(m.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m.program, GL_LINK_STATUS, &linked);
    if (!linked) logLine("Renderer: shader program failed to link");
    m.aPosition = glGetAttribLocation(m.program, "a_position");
    m.aColor = glGetAttribLocation(m.program, "a_color");
    m.aUv = glGetAttribLocation(m.program, "a_uv");
    m.uTransform = glGetUniformLocation(m.program, "u_transform");
    m.uTexture = glGetUniformLocation(m.program, "u_texture");

    // Every quad's six indices follow the same pattern, so one static index buffer serves all.
    std::vector<GLushort> indices(static_cast<size_t>(MAX_QUADS_PER_DRAW) * 6);
    for (int q = 0; q < MAX_QUADS_PER_DRAW; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        GLushort* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = static_cast<GLushort>(base + 2);
        i[4] = static_cast<GLushort>(base + 1);
        i[5] = static_cast<GLushort>(base + 3);
    }
    glGenBuffers(1, &m.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.vertexBuffer);

    Image white = Image::filled(1, 1, {255, 255, 255, 255});
    m.white = Texture::create(white);
    m.pages = std::make_unique<TexturePages>();
}

Renderer::~Renderer() {
    Impl& m = *impl_;
    m.white.reset();
    m.pages.reset();
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    glDeleteProgram(m.program);
}

const std::vector<Quad>& Renderer::lastQuads() const {
    return impl_->quads;
}

const std::vector<DrawBatch>& Renderer::lastBatches() const {
    return impl_->batches;
}

const Texture* Renderer::whiteTexture() const {
    return impl_->white.get();
}

TexturePages& Renderer::pages() {
    return *impl_->pages;
}

void Renderer::beginFrame(int framebufferWidth, int framebufferHeight, const Rect& viewport, const Rect& visible) {
    Impl& m = *impl_;
    m.framebufferWidth = framebufferWidth;
    m.framebufferHeight = framebufferHeight;
    m.viewport = viewport;
    m.visible = visible;
    m.visibleBounds = {visible.minX(), visible.minY(), visible.maxX(), visible.maxY()};
    m.queued.clear();
    m.queuedBounds.clear();
    m.runOf.clear();
    m.nextInRun.clear();
    m.quads.clear();
    m.batches.clear();
    m.runs.clear();
    m.clipStack.clear();
    current_ = {};
    pixelsPerPoint_ = visible.size.width > 0 ? viewport.size.width / visible.size.width : 1;

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::drawQuad(const Texture* texture, BlendMode blend, const Quad& quad) {
    if (allZero(quad)) return;
    Impl& m = *impl_;
    const GLuint name = texture ? texture->glName() : m.white->glName();
    const auto clip = m.currentClip();
    if (clip && (clip->w == 0 || clip->h == 0)) return; // clipped away entirely
    // Outside the visible rectangle a quad would reach no pixel of the viewport.
    const Bounds bounds = Bounds::of(quad);
    if (!bounds.overlaps(m.visibleBounds)) return;
    // A quad may join an earlier run of the same texture, blend and clip when no quad queued in a
    // later run overlaps it: drawing it sooner then changes no pixel. The search stops at the first
    // run in the way.
    const int index = static_cast<int>(m.queued.size());
    int run = -1;
    int budget = MAX_QUADS_TESTED;
    const int last = static_cast<int>(m.batches.size()) - 1;
    for (int i = last; i >= 0 && last - i < MAX_RUNS_LOOKED_BACK; --i) {
        const DrawBatch& b = m.batches[static_cast<size_t>(i)];
        if (b.texture == name && b.blend == blend && sameClip(b, clip)) {
            run = i;
            break;
        }
        if (m.runOverlaps(static_cast<size_t>(i), bounds, budget)) break;
    }
    if (run < 0) {
        DrawBatch& b = m.batches.emplace_back();
        b.texture = name;
        b.blend = blend;
        if (clip) {
            b.clipped = true;
            b.clipX = clip->x;
            b.clipY = clip->y;
            b.clipWidth = clip->w;
            b.clipHeight = clip->h;
        }
        m.runs.push_back({bounds, index, index});
        run = last + 1;
    } else {
        Impl::RunExtent& r = m.runs[static_cast<size_t>(run)];
        r.bounds.add(bounds);
        m.nextInRun[static_cast<size_t>(r.last)] = index;
        r.last = index;
    }
    m.queued.push_back(quad);
    m.queuedBounds.push_back(bounds);
    m.runOf.push_back(run);
    m.nextInRun.push_back(-1);
    ++m.batches[static_cast<size_t>(run)].quadCount;
}

void Renderer::pushClip(const Rect& worldRect) {
    Impl& m = *impl_;
    Rect r = worldRect;
    if (!m.clipStack.empty()) r = m.clipStack.back().intersection(worldRect);
    m.clipStack.push_back(r);
}

void Renderer::popClip() {
    Impl& m = *impl_;
    if (m.clipStack.empty()) {
        logLine("Renderer: popClip without a clip");
        return;
    }
    m.clipStack.pop_back();
}

void Renderer::endFrame() {
    Impl& m = *impl_;
    if (!m.clipStack.empty() && !m.unbalancedLogged) {
        logLine("Renderer: endFrame with clips still pushed");
        m.unbalancedLogged = true;
    }
    m.clipStack.clear();

    // Lay the queued quads out run after run, each run in the order its quads came.
    m.cursor.resize(m.batches.size());
    int first = 0;
    for (size_t i = 0; i < m.batches.size(); ++i) {
        m.batches[i].firstQuad = first;
        m.cursor[i] = first;
        first += m.batches[i].quadCount;
    }
    m.quads.resize(m.queued.size());
    for (size_t i = 0; i < m.queued.size(); ++i)
        m.quads[static_cast<size_t>(m.cursor[static_cast<size_t>(m.runOf[i])]++)] = m.queued[i];

    if (!m.quads.empty()) {
        glViewport(static_cast<GLint>(std::lround(m.viewport.minX())),
                   static_cast<GLint>(std::lround(m.viewport.minY())),
                   static_cast<GLsizei>(std::lround(m.viewport.size.width)),
                   static_cast<GLsizei>(std::lround(m.viewport.size.height)));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glUseProgram(m.program);
        const float w = m.visible.size.width, h = m.visible.size.height;
        glUniform4f(m.uTransform, 2 / w, 2 / h, -2 * m.visible.minX() / w - 1, -2 * m.visible.minY() / h - 1);
        glUniform1i(m.uTexture, 0);
        glActiveTexture(GL_TEXTURE0);

        // The whole frame goes up in one upload; each batch then points the attributes at its quads.
        glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.quads.size() * sizeof(Quad)), m.quads.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
        glEnableVertexAttribArray(static_cast<GLuint>(m.aPosition));
        glEnableVertexAttribArray(static_cast<GLuint>(m.aColor));
        glEnableVertexAttribArray(static_cast<GLuint>(m.aUv));

        std::optional<BlendMode> blend;
        const DrawBatch* clip = nullptr; // the batch whose clip is in force
        GLuint texture = 0;
        for (const DrawBatch& b : m.batches) {
            if (blend != b.blend) {
                applyBlend(b.blend);
                blend = b.blend;
            }
            if (texture != b.texture) {
                glBindTexture(GL_TEXTURE_2D, b.texture);
                texture = b.texture;
            }
            if (!clip || !sameClip(*clip, b)) {
                if (b.clipped) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(b.clipX, b.clipY, b.clipWidth, b.clipHeight);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
                clip = &b;
            }
            for (int first = b.firstQuad; first < b.firstQuad + b.quadCount; first += MAX_QUADS_PER_DRAW) {
                const int count = std::min(MAX_QUADS_PER_DRAW, b.firstQuad + b.quadCount - first);
                const auto base = static_cast<size_t>(first) * sizeof(Quad);
                glVertexAttribPointer(static_cast<GLuint>(m.aPosition), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                      reinterpret_cast<const void*>(base + offsetof(Vertex, position)));
                glVertexAttribPointer(static_cast<GLuint>(m.aColor), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                      reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
                glVertexAttribPointer(static_cast<GLuint>(m.aUv), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                      reinterpret_cast<const void*>(base + offsetof(Vertex, uv)));
                glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
                ++current_.drawCalls;
                current_.quads += count;
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }
    // The queue stays until the next frame begins, so the frame can be read back.
    last_ = current_;
    current_ = {};
}

Image Renderer::readPixels() const {
    const Impl& m = *impl_;
    Image image;
    if (m.framebufferWidth <= 0 || m.framebufferHeight <= 0) return image;
    image.width = m.framebufferWidth;
    image.height = m.framebufferHeight;
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> bottomUp(row * image.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&bottomUp[row * (image.height - 1 - y)], row, &image.pixels[row * y]);
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

} // namespace eng
