#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/content_root.h"
#include "engine/core/log.h"
#include "engine/render/frame_data.h"
#include "engine/render/gl_backend.h"
#include "engine/render/window.h"
#include "engine/ui/font.h"

namespace engine {
namespace {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aUnlit;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
flat out float vUnlit;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    vUnlit = aUnlit;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
flat in float vUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 c = vColor.rgb;
    if (vUnlit < 0.5) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        c *= uAmbient + uLightColor * diffuse;
    }
    fragColor = vec4(c, vColor.a);
}
)";

const char* const kTrailVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

const char* const kTrailFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vText = aText;
}
)";

// Glyphs are distance fields: 0.5 is the outline; the edge is smoothed over about a screen pixel.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vText;
uniform sampler2D uSprite;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float coverage = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 image = vColor * texture(uSprite, vUv);
    vec4 text = vec4(vColor.rgb, vColor.a * coverage);
    fragColor = vText > 0.5 ? text : image;
}
)";

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Program(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

GLuint MakeTexture(int w, int h, GLenum internal, GLenum format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

struct GlBackend::State {
    GLuint meshProgram = 0, trailProgram = 0, uiProgram = 0;
    GLint meshViewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1;
    GLint trailViewProjection = -1, uiScreen = -1;

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
    };
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    GLuint instanceVbo = 0;
    std::vector<float> instances;

    GLuint trailVao = 0, trailVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;

    GLuint white = 0;
    std::unordered_map<int, GLuint> sprites;
    struct FontTexture {
        GLuint texture = 0;
        std::uint32_t revision = 0;
        int height = 0;
    };
    std::unordered_map<const Font*, FontTexture> fonts;

    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool drawn = false;
    int frames = 0;

    ~State() {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : sprites)
            glDeleteTextures(1, &t);
        for (auto& [f, t] : fonts)
            glDeleteTextures(1, &t.texture);
        GLuint buffers[] = {instanceVbo, trailVbo, uiVbo, uiEbo};
        glDeleteBuffers(4, buffers);
        GLuint arrays[] = {trailVao, uiVao};
        glDeleteVertexArrays(2, arrays);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &fbo);
        glDeleteProgram(meshProgram);
        glDeleteProgram(trailProgram);
        glDeleteProgram(uiProgram);
    }

    void EnsureTarget(int w, int h) {
        if (fbo && w == width && h == height)
            return;
        if (!fbo)
            glGenFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        color = MakeTexture(w, h, GL_RGBA8, GL_RGBA, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        width = w;
        height = h;
        drawn = false;
    }

    GpuMesh& MeshOf(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh->id());
        if (it != meshes.end())
            return it->second;
        GpuMesh g;
        g.source = mesh;
        std::vector<float> data;
        data.reserve(mesh->vertices.size() * 6);
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const Vec3& p = mesh->vertices[i];
            Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
        glGenBuffers(1, &g.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh->indices.size());
        for (GLuint a = 2; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(mesh->id(), g).first->second;
    }

    /// Points the instance attributes of the bound mesh at one batch's part of the instance buffer.
    void PointInstances(size_t firstInstance) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        size_t base = firstInstance * static_cast<size_t>(stride);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + i * 4 * sizeof(float)));
        for (GLuint i = 0; i < 3; ++i)
            glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + (16 + i * 3) * sizeof(float)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 25 * sizeof(float)));
        glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride, Offset(base + 29 * sizeof(float)));
    }

    void SweepMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    GLuint Sprite(int id) {
        if (id <= 0)
            return white;
        auto it = sprites.find(id);
        if (it != sprites.end())
            return it->second;
        const std::string& path = SpriteIds::Path(id);
        GLuint tex = white;
        try {
            std::string file = ContentRoot::Current().Resolve(path).string();
            int w = 0, h = 0, n = 0;
            unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
            if (pixels) {
                // Rows from the bottom, so texture coordinate (0, 0) is the picture's bottom-left.
                std::vector<unsigned char> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
                for (int row = 0; row < h; ++row) {
                    std::copy_n(pixels + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4,
                                static_cast<size_t>(w) * 4,
                                flipped.data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4);
                }
                stbi_image_free(pixels);
                tex = MakeTexture(w, h, GL_RGBA8, GL_RGBA, flipped.data());
            } else {
                Log::Warning("sprite '{}' cannot be read ({}): drawn plain", path, stbi_failure_reason());
            }
        } catch (const std::exception& e) {
            Log::Warning("sprite '{}': {}: drawn plain", path, e.what());
        }
        sprites.emplace(id, tex);
        return tex;
    }

    GLuint FontAtlas(const Font* font) {
        if (!font)
            return white;
        FontTexture& t = fonts[font];
        if (!t.texture || t.height != font->atlasHeight()) {
            glDeleteTextures(1, &t.texture);
            t.texture =
                MakeTexture(font->atlasWidth(), font->atlasHeight(), GL_R8, GL_RED, font->atlas().data());
            t.height = font->atlasHeight();
            t.revision = font->revision();
        } else if (t.revision != font->revision()) {
            glBindTexture(GL_TEXTURE_2D, t.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font->atlasWidth(), font->atlasHeight(), GL_RED,
                            GL_UNSIGNED_BYTE, font->atlas().data());
            t.revision = font->revision();
        }
        return t.texture;
    }
};

GlBackend::GlBackend(Window& window) : window_(window), s_(std::make_unique<State>()) {}

GlBackend::~GlBackend() {
    window_.MakeCurrent();
    s_.reset();
}

std::unique_ptr<GlBackend> GlBackend::Create(Window& window, std::string& error) {
    if (!window.isOpen()) {
        error = "the window is not open";
        return nullptr;
    }
    window.MakeCurrent();
    std::unique_ptr<GlBackend> b(new GlBackend(window));
    State& s = *b->s_;
    s.meshProgram = Program(kMeshVertex, kMeshFragment, error);
    s.trailProgram = s.meshProgram ? Program(kTrailVertex, kTrailFragment, error) : 0;
    s.uiProgram = s.trailProgram ? Program(kUiVertex, kUiFragment, error) : 0;
    if (!s.uiProgram)
        return nullptr;
    s.meshViewProjection = glGetUniformLocation(s.meshProgram, "uViewProjection");
    s.lightDirection = glGetUniformLocation(s.meshProgram, "uLightDirection");
    s.lightColor = glGetUniformLocation(s.meshProgram, "uLightColor");
    s.ambient = glGetUniformLocation(s.meshProgram, "uAmbient");
    s.trailViewProjection = glGetUniformLocation(s.trailProgram, "uViewProjection");
    s.uiScreen = glGetUniformLocation(s.uiProgram, "uScreen");
    glUseProgram(s.uiProgram);
    glUniform1i(glGetUniformLocation(s.uiProgram, "uSprite"), 0);
    glUniform1i(glGetUniformLocation(s.uiProgram, "uFont"), 1);

    glGenBuffers(1, &s.instanceVbo);

    glGenVertexArrays(1, &s.trailVao);
    glBindVertexArray(s.trailVao);
    glGenBuffers(1, &s.trailVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.trailVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          Offset(offsetof(TrailVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          Offset(offsetof(TrailVertex, color)));

    glGenVertexArrays(1, &s.uiVao);
    glBindVertexArray(s.uiVao);
    glGenBuffers(1, &s.uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glGenBuffers(1, &s.uiEbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, text)));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    s.white = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, white);

    int w = 0, h = 0;
    window.DrawableSize(w, h);
    s.EnsureTarget(std::max(w, 1), std::max(h, 1));
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while starting";
        return nullptr;
    }
    Log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return b;
}

void GlBackend::DrawableSize(int& width, int& height) const {
    window_.DrawableSize(width, height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

int GlBackend::Draw(const FrameData& f) {
    State& s = *s_;
    window_.MakeCurrent();
    s.EnsureTarget(std::max(f.width, 1), std::max(f.height, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glViewport(0, 0, s.width, s.height);
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int calls = 0;

    if (f.hasCamera) {
        // One upload for every instance of the frame; each batch points at its part.
        s.instances.clear();
        std::vector<size_t> first;
        size_t count = 0;
        for (const auto* list : {&f.opaque, &f.transparent}) {
            for (const MeshBatch& b : *list) {
                first.push_back(count);
                s.instances.insert(s.instances.end(), b.instances.begin(), b.instances.end());
                count += static_cast<size_t>(b.count);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(float)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.instances.size() * sizeof(float)),
                        s.instances.data());

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
        glDisable(GL_BLEND);
        glUseProgram(s.meshProgram);
        glUniformMatrix4fv(s.meshViewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
        glUniform3fv(s.lightDirection, 1, &f.lightDirection[0]);
        glUniform3fv(s.lightColor, 1, &f.lightColor[0]);
        glUniform3fv(s.ambient, 1, &f.ambient[0]);
        size_t batch = 0;
        for (const auto* list : {&f.opaque, &f.transparent}) {
            if (list == &f.transparent) {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
            }
            for (const MeshBatch& b : *list) {
                State::GpuMesh& g = s.MeshOf(b.mesh);
                glBindVertexArray(g.vao);
                s.PointInstances(first[batch++]);
                glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
                ++calls;
            }
        }
        if (!f.trails.empty()) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glUseProgram(s.trailProgram);
            glUniformMatrix4fv(s.trailViewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
            glBindVertexArray(s.trailVao);
            glBindBuffer(GL_ARRAY_BUFFER, s.trailVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.trails.size() * sizeof(TrailVertex)),
                         f.trails.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.trails.size()));
            ++calls;
        }
        glDepthMask(GL_TRUE);
    }

    if (!f.ui.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glUseProgram(s.uiProgram);
        glUniform2f(s.uiScreen, static_cast<float>(s.width), static_cast<float>(s.height));
        glBindVertexArray(s.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.ui.vertices().size() * sizeof(UiVertex)),
                     f.ui.vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(f.ui.indices().size() * sizeof(std::uint32_t)),
                     f.ui.indices().data(), GL_STREAM_DRAW);
        for (const UiBatch& b : f.ui.batches()) {
            if (b.indexCount == 0)
                continue;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, s.FontAtlas(b.font));
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, s.Sprite(b.sprite));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           Offset(b.firstIndex * sizeof(std::uint32_t)));
            ++calls;
        }
    }
    glBindVertexArray(0);
    s.drawn = true;
    if (++s.frames % 600 == 0)
        s.SweepMeshes();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        static std::set<GLenum> reported;
        if (reported.insert(e).second)
            Log::Error("OpenGL error {} while drawing a frame", e);
    }
    return calls;
}

void GlBackend::Present() {
    State& s = *s_;
    window_.MakeCurrent();
    int w = 0, h = 0;
    DrawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, std::min(w, s.width), std::min(h, s.height),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.Swap();
}

bool GlBackend::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    State& s = *s_;
    if (!s.drawn)
        return false;
    window_.MakeCurrent();
    width = s.width;
    height = s.height;
    std::vector<std::uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; pictures start at the top.
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

}  // namespace engine
