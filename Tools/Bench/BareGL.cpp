/*
 * Replays one captured frame with plain GL calls. The constructor builds the program and fills the
 * vertex and index buffers once; draw() then sets the frame's state, points the attributes at
 * those buffers and issues one indexed call per batch. Both depend on the same layout: four
 * vertices and six indices per quad, in capture order, so a batch's first quad gives its place in
 * the index buffer directly.
 */
#include "BareGL.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace bench {
namespace {

// The renderer's own shading, so both sides pay the same per pixel.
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
    if (!ok) std::fprintf(stderr, "qorvane-bench: the baseline shader does not compile\n");
    return shader;
}

constexpr GLuint POSITION = 0, COLOR = 1, UV = 2;

// GL_ONE as the source factor in Normal takes colours as already multiplied by their alpha. A
// source alpha of 0.25 adds its colour whole and keeps 0.75 of what was there.
void blend(eng::BlendMode mode) {
    switch (mode) {
    case eng::BlendMode::Normal:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case eng::BlendMode::Additive:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case eng::BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case eng::BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    }
}

} // namespace

BareQuads::BareQuads(const std::vector<eng::Quad>& quads, const std::vector<eng::DrawBatch>& batches,
                     int framebufferWidth, int framebufferHeight, const eng::Rect& viewport, const eng::Rect& visible)
    : batches_(batches), framebufferWidth_(framebufferWidth), framebufferHeight_(framebufferHeight),
      viewport_(viewport), visible_(visible) {
    const GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations bound by name take effect only at the next link, so these calls must stay ahead of
    // glLinkProgram; draw() uses the same constants without asking GL.
    glBindAttribLocation(program_, POSITION, "a_position");
    glBindAttribLocation(program_, COLOR, "a_color");
    glBindAttribLocation(program_, UV, "a_uv");
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    transform_ = glGetUniformLocation(program_, "u_transform");

    // 16-bit indices reach 16384 quads; a game frame holds a few hundred.
    if (quads.size() > 65536 / 4)
        std::fprintf(stderr, "qorvane-bench: the baseline draws only the first 16384 quads\n");
    // The frame's quads, ready once; every frame then only points at them.
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(eng::Quad)), quads.data(),
                 GL_STATIC_DRAW);
    std::vector<GLushort> indices(std::min<size_t>(quads.size(), 65536 / 4) * 6);
    for (size_t q = 0; q < indices.size() / 6; ++q) {
        // The cap on quads keeps this within 16 bits: the last one, 16383, starts at 65532 and its
        // fourth vertex is 65535.
        const auto base = static_cast<GLushort>(q * 4);
        // Two triangles share the edge between vertices 1 and 2. Quad 1 gives 4, 5, 6 and 6, 5, 7.
        const GLushort pattern[6] = {base,
                                     static_cast<GLushort>(base + 1),
                                     static_cast<GLushort>(base + 2),
                                     static_cast<GLushort>(base + 2),
                                     static_cast<GLushort>(base + 1),
                                     static_cast<GLushort>(base + 3)};
        std::copy(pattern, pattern + 6, &indices[q * 6]);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
}

// Needs the context that made these objects to be current. The batches' textures are not owned
// here and stay.
BareQuads::~BareQuads() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
}

void BareQuads::draw() const {
    // glClear obeys the scissor box, so a clip left on would keep part of the previous frame.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth_, framebufferHeight_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(static_cast<GLint>(std::lround(viewport_.minX())), static_cast<GLint>(std::lround(viewport_.minY())),
               static_cast<GLsizei>(std::lround(viewport_.size.width)),
               static_cast<GLsizei>(std::lround(viewport_.size.height)));
    glEnable(GL_BLEND);
    glUseProgram(program_);
    const float w = visible_.size.width, h = visible_.size.height;
    // Maps the visible rectangle onto clip space, -1 to 1. With minX 100 and width 800 the scale
    // is 0.0025 and the offset -1.25, so x = 100 lands on -1 and x = 900 on 1.
    glUniform4f(transform_, 2 / w, 2 / h, -2 * visible_.minX() / w - 1, -2 * visible_.minY() / h - 1);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(POSITION);
    glEnableVertexAttribArray(COLOR);
    glEnableVertexAttribArray(UV);
    // With a buffer bound, the last argument is a byte offset into it, and each call records the
    // buffer bound at that moment; the bind above must come first.
    glVertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex),
                          reinterpret_cast<const void*>(offsetof(eng::Vertex, position)));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(eng::Vertex),
                          reinterpret_cast<const void*>(offsetof(eng::Vertex, color)));
    glVertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex),
                          reinterpret_cast<const void*>(offsetof(eng::Vertex, uv)));
    for (const eng::DrawBatch& b : batches_) {
        blend(b.blend);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.clipX, b.clipY, b.clipWidth, b.clipHeight);
        } else {
            // Scissor state carries over between batches, so an unclipped one must switch off its
            // predecessor's clip.
            glDisable(GL_SCISSOR_TEST);
        }
        // The offset is in bytes: a batch starting at quad 10 begins at 10 * 6 * 2 = 120.
        glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(GLushort)));
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace bench
