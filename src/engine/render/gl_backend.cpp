#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/frame_data.h"
#include "engine/render/gl_backend.h"
#include "engine/render/window.h"
#include "engine/ui/font.h"

namespace engine {
namespace {

// Every 3D shader gets this function, so meshes, shadows and particles fog alike.
// Pixel code reads no uniforms: the software rasteriser (llvmpipe) fetches each uniform of a fragment
// shader lane by lane, bounds-checked, for every block of pixels, so what a pixel needs of them (the
// fog's colour and ramp) comes from the vertex stage, flat or interpolated.
const char* const kFog = R"(#version 330 core
uniform float uFogOn;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
// What lies beyond this plane (world) is hidden by the backdrop drawn first, without the depth test:
// it is cut off instead (a frame without a backdrop leaves the cut switched off).
uniform vec4 uClipPlane;
// Fog goes by depth along the view: that is linear across a triangle, so a vertex can work it out
// and a pixel only clamps what it interpolates. Beyond 0..1 it is clamped by the caller.
float FogRamp(vec3 world) {
    float d = dot(world - uCameraPosition, uCameraForward);
    if (uFogEnd <= uFogStart)
        return (d - uFogEnd) * 1e4;  // a hard edge at the end
    return (d - uFogStart) / (uFogEnd - uFogStart);
}
)";

// The mesh shaders come in variants (TEXTURED, EMISSIVE), so that a batch without them pays nothing
// for them in the vertex stage and triangle setup (which a software rasteriser runs on the CPU). Each
// program compiled costs llvmpipe memory, so what costs a pixel next to nothing is not a variant: fog
// is switched by a uniform (a frame without it mixes in none), and EMISSIVE is only for textured
// batches (without a texture the glow is added per vertex).
// Diffuse light is worked out per vertex and interpolated: on flat faces (most of the pixels) that is
// the same picture, and a software rasteriser's cost is per pixel; unlit meshes get a light of 1.
// The colour arrives lit, so a pixel interpolates one vector for both, and the fog ramp rides in its
// fourth place: the alpha is the instance's, the same at every vertex, and comes flat with the fog's
// colour (a flat value costs a pixel nothing; an interpolated one costs llvmpipe three operations a
// component for every eight pixels).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmissiveUnlit;
uniform mat4 uViewProjection;
flat out vec4 vFog;  // rgb: the fog's colour, a: the instance's alpha
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef EMISSIVE
flat out vec3 vEmissive;
#endif
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;  // rgb: lit, a: the fog ramp
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    gl_ClipDistance[0] = dot(uClipPlane, world);
    vFog = vec4(uFogColor, aColor.a);
    float fog = uFogOn < 0.5 ? 0.0 : FogRamp(world.xyz);
#ifdef TEXTURED
    vUv = aUv;
#endif
    vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vec3 light = aEmissiveUnlit.w < 0.5 ? uAmbient + uLightColor * diffuse : vec3(1.0);
#ifdef EMISSIVE
    vColor = vec4(aColor.rgb * light, fog);
    vEmissive = aEmissiveUnlit.rgb;
#else
    // Without a texture to multiply first, the glow is the same sum at every pixel: add it here.
    vColor = vec4(aColor.rgb * light + aEmissiveUnlit.rgb, fog);
#endif
}
)";

const char* const kMeshFragment = R"(
flat in vec4 vFog;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef EMISSIVE
flat in vec3 vEmissive;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = vec4(vColor.rgb, vFog.a);
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef EMISSIVE
    c.rgb += vEmissive;
#endif
    c.rgb = mix(c.rgb, vFog.rgb, clamp(vColor.a, 0.0, 1.0));
    fragColor = c;
}
)";

// Particles and blob shadows: each quad's four corners are laid out on the CPU when uploading
// (a software rasteriser handles one big draw far faster than thousands of tiny instances).
const char* const kQuadVertex = R"(
layout(location = 0) in vec4 aPosition;  // world xyz, softness
layout(location = 1) in vec2 aCorner;    // -1..1 across the quad
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform float uFogFades;  // 1 fades the quad out in fog (shadows, added light); 0 tints it the fog's colour
// Particles face the camera, so a quad lies at one depth: its values need no perspective correction
// (which costs llvmpipe a division a pixel) and its fog is the same all over, mixed in here. A shadow
// on the ground is off by a hair, and fogged as its corners are.
// vQuad: the corner over the softness, and (1 - softness) / softness, so that a pixel divides nothing.
noperspective out vec3 vQuad;
noperspective out vec4 vColor;  // fogged
void main() {
    gl_Position = uViewProjection * vec4(aPosition.xyz, 1.0);
    gl_ClipDistance[0] = dot(uClipPlane, vec4(aPosition.xyz, 1.0));
    float softness = max(aPosition.w, 0.001);
    vQuad = vec3(aCorner / softness, 1.0 / softness - 1.0);
    float fog = uFogOn < 0.5 ? 0.0 : clamp(FogRamp(aPosition.xyz), 0.0, 1.0);
    vColor = uFogFades > 0.5 ? vec4(aColor.rgb, aColor.a * (1.0 - fog))
                             : vec4(mix(aColor.rgb, uFogColor, fog), aColor.a);
}
)";

// A quad's corners, drawn as a fan of two triangles. (An octagon around the disc blends a sixth fewer
// pixels, but its three times as many triangles cost llvmpipe more memory than the pixels save time.)
constexpr Vec2 kQuadOutline[] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
constexpr std::uint32_t kQuadCorners = 4;
constexpr std::uint32_t kQuadIndices = (kQuadCorners - 2) * 3;

/// One corner of a particle or shadow quad as the quad shader reads it.
struct QuadVertex {
    Vec4 position;  // xyz, softness
    Vec2 corner;
    Vec4 color;
};

const char* const kQuadFragment = R"(
noperspective in vec3 vQuad;
noperspective in vec4 vColor;
out vec4 fragColor;
void main() {
    // smoothstep(1 - softness, 1, r): beyond r = 1 the edge is 0, blended away, no discard needed.
    float t = clamp(length(vQuad.xy) - vQuad.z, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - t * t * (3.0 - 2.0 * t)));
}
)";

const char* const kTrailVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uClipPlane;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    gl_ClipDistance[0] = dot(uClipPlane, vec4(aPosition, 1.0));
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
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Glyphs, images and plain colour (no texture) each have a program of their own, so a pixel of a
// panel fetches nothing and only glyphs pay for the smoothing.
// Glyphs are distance fields: 0.5 is the outline; the edge is smoothed over about a screen pixel.
const char* const kUiTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
}
)";

const char* const kUiImageFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

const char* const kUiPlainFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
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

GLuint Program(const std::string& vs, const std::string& fs, std::string& error) {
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

/// A 3D program: both stages get the defines, then the fog function.
GLuint FoggedProgram(const char* vs, const char* fs, const std::string& defines, std::string& error) {
    std::string head = std::string(kFog) + defines;
    return Program(head + vs, head + fs, error);
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

GLuint MakeTexture(int w, int h, GLenum internal, GLenum format, const void* pixels,
                   GLint wrap = GL_CLAMP_TO_EDGE) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

/// Points one float attribute at a field of a per-instance struct.
void InstanceAttribute(GLuint location, GLint size, GLsizei stride, size_t offset) {
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, Offset(offset));
}

// A plane every point lies on the kept side of.
constexpr Vec4 kNoCut(0.0f, 0.0f, 0.0f, 1.0f);

struct FogUniforms {
    GLint on = -1, color = -1, start = -1, end = -1, camera = -1, forward = -1, clip = -1;
    void Find(GLuint program) {
        on = glGetUniformLocation(program, "uFogOn");
        color = glGetUniformLocation(program, "uFogColor");
        start = glGetUniformLocation(program, "uFogStart");
        end = glGetUniformLocation(program, "uFogEnd");
        camera = glGetUniformLocation(program, "uCameraPosition");
        forward = glGetUniformLocation(program, "uCameraForward");
        clip = glGetUniformLocation(program, "uClipPlane");
    }
    /// `cut`: the plane that what is drawn is cut at (kNoCut for none).
    void Set(const FrameData& f, const Vec4& cut) const {
        glUniform1f(on, f.fog.enabled ? 1.0f : 0.0f);
        glUniform3fv(color, 1, &f.fog.color[0]);
        glUniform1f(start, f.fog.start);
        glUniform1f(end, f.fog.end);
        glUniform3fv(camera, 1, &f.cameraPosition[0]);
        Vec3 cameraForward(f.view[0][2], f.view[1][2], f.view[2][2]);
        glUniform3fv(forward, 1, &cameraForward[0]);
        glUniform4fv(clip, 1, &cut[0]);
    }
};

}  // namespace

/// One variant of the mesh program and its uniforms.
struct MeshProgram {
    GLuint program = 0;
    GLint viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1;
    FogUniforms fog;

    bool Make(bool textured, bool emissive, std::string& error) {
        std::string defines =
            std::string(textured ? "#define TEXTURED\n" : "") + (emissive ? "#define EMISSIVE\n" : "");
        program = FoggedProgram(kMeshVertex, kMeshFragment, defines, error);
        if (!program)
            return false;
        viewProjection = glGetUniformLocation(program, "uViewProjection");
        lightDirection = glGetUniformLocation(program, "uLightDirection");
        lightColor = glGetUniformLocation(program, "uLightColor");
        ambient = glGetUniformLocation(program, "uAmbient");
        fog.Find(program);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        return true;
    }
    void Use(const FrameData& f, const Vec4& cut) const {
        glUseProgram(program);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
        glUniform3fv(lightDirection, 1, &f.lightDirection[0]);
        glUniform3fv(lightColor, 1, &f.lightColor[0]);
        glUniform3fv(ambient, 1, &f.ambient[0]);
        fog.Set(f, cut);
    }
};

struct GlBackend::State {
    MeshProgram meshPrograms[3];  // plain, textured, textured and emissive; made on first use
    bool meshProgramFailed[3] = {};
    GLuint quadProgram = 0, trailProgram = 0;
    GLint quadViewProjection = -1, quadFogFades = -1;
    GLint trailViewProjection = -1, trailClip = -1;
    enum UiKind { kUiText, kUiImage, kUiPlain, kUiKinds };
    GLuint uiPrograms[kUiKinds] = {};
    GLint uiScreen[kUiKinds] = {-1, -1, -1};
    FogUniforms quadFog;

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, uvVbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
    };
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    GLuint instanceVbo = 0;
    std::vector<MeshInstance> instances;
    std::vector<size_t> firstInstance;  // per batch, opaque then transparent (the backdrop's is 0)

    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    std::vector<QuadVertex> quadVertices;
    size_t quadIndexCapacity = 0;  // quads the index buffer covers

    GLuint trailVao = 0, trailVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;

    GLuint white = 0;
    struct GpuTexture {
        GLuint texture = 0;
        std::weak_ptr<const Texture> source;
    };
    std::unordered_map<std::uint64_t, GpuTexture> textures;  // key: texture id * 2 + repeats
    struct FontTexture {
        GLuint texture = 0;
        std::uint32_t revision = 0;
        int height = 0;
    };
    std::unordered_map<const Font*, FontTexture> fonts;

    int width = 0, height = 0;
    // The frame last drawn, and whether the back buffer still holds it (until it is presented).
    const FrameData* last = nullptr;
    bool backHoldsLast = false;
    int frames = 0;
    // On a software rasteriser a depth clear is a pass over every pixel: frames alternate halves of
    // the depth range instead (see Draw). The size the depth buffer was last cleared at.
    bool depthHalves = false;
    bool depthUpperHalf = false;
    int depthWidth = 0, depthHeight = 0;
    GLenum depthFunc = GL_LESS;

    ~State() {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.uvVbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : textures)
            glDeleteTextures(1, &t.texture);
        for (auto& [f, t] : fonts)
            glDeleteTextures(1, &t.texture);
        GLuint buffers[] = {instanceVbo, quadVbo, quadEbo, trailVbo, uiVbo, uiEbo};
        glDeleteBuffers(6, buffers);
        GLuint arrays[] = {quadVao, trailVao, uiVao};
        glDeleteVertexArrays(3, arrays);
        glDeleteTextures(1, &white);
        for (const MeshProgram& m : meshPrograms)
            glDeleteProgram(m.program);
        for (GLuint p : {quadProgram, trailProgram, uiPrograms[0], uiPrograms[1], uiPrograms[2]})
            glDeleteProgram(p);
    }

    GpuMesh& MeshOf(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh->id());
        if (it != meshes.end())
            return it->second;
        GpuMesh g;
        g.source = mesh;
        // Texture coordinates in a buffer of their own: untextured draws never fetch them.
        std::vector<float> data, uvs;
        data.reserve(mesh->vertices.size() * 6);
        uvs.reserve(mesh->vertices.size() * 2);
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const Vec3& p = mesh->vertices[i];
            Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
            Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            uvs.insert(uvs.end(), {uv.x, uv.y});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 6 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
        glGenBuffers(1, &g.uvVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.uvVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uvs.size() * sizeof(float)), uvs.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
        glGenBuffers(1, &g.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh->indices.size());
        for (GLuint a = 3; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(mesh->id(), g).first->second;
    }

    /// Points the instance attributes of the bound mesh at one batch's part of the instance buffer.
    void PointInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = sizeof(MeshInstance);
        size_t base = first * sizeof(MeshInstance);
        for (GLuint i = 0; i < 4; ++i)
            InstanceAttribute(3 + i, 4, stride, base + offsetof(MeshInstance, model) + i * sizeof(Vec4));
        for (GLuint i = 0; i < 3; ++i)
            InstanceAttribute(7 + i, 3, stride, base + offsetof(MeshInstance, normal) + i * sizeof(Vec3));
        InstanceAttribute(10, 4, stride, base + offsetof(MeshInstance, color));
        static_assert(offsetof(MeshInstance, unlit) == offsetof(MeshInstance, emissive) + sizeof(Vec3));
        InstanceAttribute(11, 4, stride, base + offsetof(MeshInstance, emissive));  // and unlit as w
    }

    void Sweep() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.uvVbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// The GPU copy of a decoded picture (uploaded on first use); white for none.
    GLuint TextureOf(const std::shared_ptr<const Texture>& t, bool repeat) {
        if (!t || t->rgba.empty())
            return white;
        std::uint64_t key = t->id() * 2 + (repeat ? 1 : 0);
        auto it = textures.find(key);
        if (it != textures.end())
            return it->second.texture;
        GLuint tex = MakeTexture(t->width, t->height, GL_RGBA8, GL_RGBA, t->rgba.data(),
                                 repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        textures.emplace(key, GpuTexture{tex, t});
        return tex;
    }

    GLuint Sprite(const FrameData& f, int id) {
        for (const auto& [sprite, texture] : f.sprites) {
            if (sprite == id)
                return TextureOf(texture, false);
        }
        return white;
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

    // The passes, in the order Draw runs them.

    /// One upload of every mesh instance and every quad of the frame; each batch points at its part.
    void UploadInstances(const FrameData& f) {
        instances.clear();
        firstInstance.clear();
        instances.insert(instances.end(), f.backdrop.instances.begin(), f.backdrop.instances.end());
        for (const auto* list : {&f.opaque, &f.transparent}) {
            for (const MeshBatch& b : *list) {
                firstInstance.push_back(instances.size());
                instances.insert(instances.end(), b.instances.begin(), b.instances.end());
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                     instances.data(), GL_STREAM_DRAW);
        quadVertices.clear();
        for (const QuadBatch* q : {&f.shadows, &f.particlesAlpha, &f.particlesAdditive}) {
            for (const QuadInstance& i : q->quads) {
                for (Vec2 c : kQuadOutline)
                    quadVertices.push_back(
                        {Vec4(i.centre + i.axisX * c.x + i.axisY * c.y, i.softness), c, i.color});
            }
        }
        if (quadVertices.empty())
            return;
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)),
                     quadVertices.data(), GL_STREAM_DRAW);
        size_t quadCount = quadVertices.size() / kQuadCorners;
        if (quadCount > quadIndexCapacity) {
            quadIndexCapacity = std::max(quadCount, quadIndexCapacity * 2);
            std::vector<std::uint32_t> indices;
            indices.reserve(quadIndexCapacity * kQuadIndices);
            for (std::uint32_t q = 0; q < quadIndexCapacity; ++q) {
                std::uint32_t v = q * kQuadCorners;
                for (std::uint32_t k = 1; k + 1 < kQuadCorners; ++k)  // a fan from the first corner
                    indices.insert(indices.end(), {v, v + k, v + k + 1});
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
        }
        glBindVertexArray(0);
    }

    /// A mesh program variant, compiled when first needed; the plain one (made at start) when it fails.
    const MeshProgram& MeshProgramFor(int variant) {
        MeshProgram& m = meshPrograms[variant];
        if (m.program || meshProgramFailed[variant])
            return m.program ? m : meshPrograms[0];
        std::string error;
        if (!m.Make(variant >= 1, variant == 2, error)) {
            meshProgramFailed[variant] = true;
            Log::Error("mesh shader variant {}: {}: drawn plain", variant, error);
            return meshPrograms[0];
        }
        return m;
    }

    /// One batch's draw, its instances from `first` on in the instance buffer.
    void DrawBatch(const FrameData& f, const MeshBatch& b, size_t first, const MeshProgram*& current,
                   const Vec4& cut) {
        const MeshProgram& program = MeshProgramFor(b.texture ? (b.emissive ? 2 : 1) : 0);
        if (&program != current) {
            program.Use(f, cut);
            current = &program;
        }
        GpuMesh& g = MeshOf(b.mesh);
        glBindVertexArray(g.vao);
        if (b.texture)
            glBindTexture(GL_TEXTURE_2D, TextureOf(b.texture, true));
        PointInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    }

    /// Meshes of one pass; `batch` counts on through opaque and transparent.
    int DrawMeshes(const FrameData& f, const std::vector<MeshBatch>& list, size_t& batch) {
        const MeshProgram* current = nullptr;
        glActiveTexture(GL_TEXTURE0);
        for (const MeshBatch& b : list)
            DrawBatch(f, b, firstInstance[batch++], current, f.backdropPlane);
        return static_cast<int>(list.size());
    }

    /// The backdrop covers every pixel and hides all that lies beyond its face: drawn first without the
    /// depth test, a pixel of it costs its shading alone (with the test, every pixel of it paid for the
    /// test, hidden or not, and the visible ones for both). What follows is cut at its face's plane
    /// instead, which leaves what the depth test against it would have left.
    int DrawBackdrop(const FrameData& f) {
        if (f.backdrop.count == 0)
            return 0;
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        const MeshProgram* current = nullptr;
        DrawBatch(f, f.backdrop, 0, current, kNoCut);  // its own face lies on the plane
        glEnable(GL_CLIP_DISTANCE0);
        return 1;
    }

    int DrawOpaque(const FrameData& f, size_t& batch) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(depthFunc);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
        glDisable(GL_BLEND);
        return DrawMeshes(f, f.opaque, batch);
    }

    int DrawTransparent(const FrameData& f, size_t& batch) {
        if (f.transparent.empty())
            return 0;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        return DrawMeshes(f, f.transparent, batch);
    }

    /// One instanced call for a quad batch starting at `first` in the quad buffer.
    int DrawQuads(const FrameData& f, const QuadBatch& q, size_t first, bool fogFades) {
        if (q.quads.empty())
            return 0;
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        if (q.blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glUseProgram(quadProgram);
        glUniformMatrix4fv(quadViewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
        glUniform1f(quadFogFades, fogFades ? 1.0f : 0.0f);
        quadFog.Set(f, f.backdropPlane);
        glBindVertexArray(quadVao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(q.quads.size() * kQuadIndices), GL_UNSIGNED_INT,
                       Offset(first * kQuadIndices * sizeof(std::uint32_t)));
        return 1;
    }

    int DrawTrails(const FrameData& f) {
        if (f.trails.empty())
            return 0;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(trailProgram);
        glUniformMatrix4fv(trailViewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
        glUniform4fv(trailClip, 1, &f.backdropPlane[0]);
        glBindVertexArray(trailVao);
        glBindBuffer(GL_ARRAY_BUFFER, trailVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.trails.size() * sizeof(TrailVertex)),
                     f.trails.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.trails.size()));
        return 1;
    }

    int DrawScene(const FrameData& f) {
        UploadInstances(f);
        int calls = DrawBackdrop(f);
        size_t batch = 0;
        calls += DrawOpaque(f, batch);
        size_t quad = 0;
        calls += DrawQuads(f, f.shadows, quad, true);
        quad += f.shadows.quads.size();
        calls += DrawTransparent(f, batch);
        calls += DrawQuads(f, f.particlesAlpha, quad, false);
        quad += f.particlesAlpha.quads.size();
        calls += DrawQuads(f, f.particlesAdditive, quad, true);
        calls += DrawTrails(f);
        glDepthMask(GL_TRUE);
        glDisable(GL_CLIP_DISTANCE0);
        return calls;
    }

    int DrawUi(const FrameData& f) {
        if (f.ui.empty())
            return 0;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.ui.vertices().size() * sizeof(UiVertex)),
                     f.ui.vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(f.ui.indices().size() * sizeof(std::uint32_t)),
                     f.ui.indices().data(), GL_STREAM_DRAW);
        int calls = 0;
        int current = -1;
        glActiveTexture(GL_TEXTURE0);
        const std::vector<UiVertex>& vertices = f.ui.vertices();
        const std::vector<std::uint32_t>& indices = f.ui.indices();
        for (const UiBatch& b : f.ui.batches()) {
            // A batch mixes glyphs and images in drawing order: each run of one kind is one GL call
            // (the stats count batches, as the frame does).
            if (b.indexCount > 0)
                ++calls;
            std::uint32_t end = b.firstIndex + b.indexCount;
            for (std::uint32_t run = b.firstIndex; run + 3 <= end;) {
                bool text = vertices[indices[run]].text > 0.5f;
                std::uint32_t next = run + 3;
                while (next + 3 <= end && (vertices[indices[next]].text > 0.5f) == text)
                    next += 3;
                GLuint texture = text ? FontAtlas(b.font) : Sprite(f, b.sprite);
                int kind = text ? kUiText : texture == white ? kUiPlain : kUiImage;
                if (kind != current) {
                    glUseProgram(uiPrograms[kind]);
                    glUniform2f(uiScreen[kind], static_cast<float>(width), static_cast<float>(height));
                    current = kind;
                }
                if (kind != kUiPlain)
                    glBindTexture(GL_TEXTURE_2D, texture);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(next - run), GL_UNSIGNED_INT,
                               Offset(run * sizeof(std::uint32_t)));
                run = next;
            }
        }
        return calls;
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
    if (!s.meshPrograms[0].Make(false, false, error))
        return nullptr;
    s.quadProgram = FoggedProgram(kQuadVertex, kQuadFragment, "", error);
    s.trailProgram = s.quadProgram ? Program(kTrailVertex, kTrailFragment, error) : 0;
    const char* uiFragments[State::kUiKinds] = {kUiTextFragment, kUiImageFragment, kUiPlainFragment};
    if (!s.trailProgram)
        return nullptr;
    for (int k = 0; k < State::kUiKinds; ++k) {
        s.uiPrograms[k] = Program(kUiVertex, uiFragments[k], error);
        if (!s.uiPrograms[k])
            return nullptr;
        s.uiScreen[k] = glGetUniformLocation(s.uiPrograms[k], "uScreen");
        glUseProgram(s.uiPrograms[k]);
        glUniform1i(glGetUniformLocation(s.uiPrograms[k], "uTexture"), 0);
    }
    s.quadViewProjection = glGetUniformLocation(s.quadProgram, "uViewProjection");
    s.quadFogFades = glGetUniformLocation(s.quadProgram, "uFogFades");
    s.quadFog.Find(s.quadProgram);
    s.trailViewProjection = glGetUniformLocation(s.trailProgram, "uViewProjection");
    s.trailClip = glGetUniformLocation(s.trailProgram, "uClipPlane");

    glGenBuffers(1, &s.instanceVbo);

    glGenVertexArrays(1, &s.quadVao);
    glBindVertexArray(s.quadVao);
    glGenBuffers(1, &s.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    glGenBuffers(1, &s.quadEbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.quadEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          Offset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, color)));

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
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    s.white = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, white);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while starting";
        return nullptr;
    }
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    s.depthHalves = renderer.find("llvmpipe") != std::string::npos;
    Log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer);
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
    s.width = std::max(f.width, 1);
    s.height = std::max(f.height, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    // When an opaque box covers the screen every pixel is drawn this frame: clearing the picture
    // first would be a pass over it for nothing.
    GLbitfield clear = f.hasCamera && f.screenCovered ? 0 : GL_COLOR_BUFFER_BIT;
    if (s.depthHalves) {
        // Frames take turns with the two halves of the depth range, near to far: [0, 0.5] tested
        // "less", then [1, 0.5] tested "greater", so whatever the last frame left is behind all of
        // this one and the depth buffer needs clearing only when new (to 0.5, behind both halves).
        if (s.width != s.depthWidth || s.height != s.depthHeight) {
            s.depthWidth = s.width;
            s.depthHeight = s.height;
            s.depthUpperHalf = true;  // this frame takes the lower half
            glClearDepth(0.5);
            clear |= GL_DEPTH_BUFFER_BIT;
        }
        s.depthUpperHalf = !s.depthUpperHalf;
        glDepthRange(s.depthUpperHalf ? 1.0 : 0.0, 0.5);
        s.depthFunc = s.depthUpperHalf ? GL_GREATER : GL_LESS;
    } else {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear)
        glClear(clear);
    int calls = f.hasCamera ? s.DrawScene(f) : 0;
    calls += s.DrawUi(f);
    glBindVertexArray(0);
    s.last = &f;
    s.backHoldsLast = true;
    if (++s.frames % 600 == 0)
        s.Sweep();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        static std::set<GLenum> reported;
        if (reported.insert(e).second)
            Log::Error("OpenGL error {} while drawing a frame", e);
    }
    return calls;
}

void GlBackend::Present() {
    window_.MakeCurrent();
    // An EGL pbuffer's swap (SDL's offscreen driver) flushes nothing: without this llvmpipe would
    // queue frame after frame and its memory would grow; elsewhere the swap's own flush finds it done.
    glFlush();
    window_.Swap();
    s_->backHoldsLast = false;
}

bool GlBackend::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    State& s = *s_;
    if (!s.last)
        return false;
    window_.MakeCurrent();
    // Once presented, the back buffer's content is undefined: the same frame is drawn into it again
    // (never presented), which costs one frame only when a screenshot is asked for.
    if (!s.backHoldsLast)
        Draw(*s.last);
    width = s.width;
    height = s.height;
    std::vector<std::uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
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
