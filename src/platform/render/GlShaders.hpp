#pragma once
// The GLSL of the OpenGL backend. Colours arrive linear (converted from
// authored sRGB on the CPU); the targets are sRGB, so blending is linear.
#include <string>

namespace Platform::GlShaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vNormal;
out vec4 vLightClip;
invariant gl_Position;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vLocal = aPosition;
    vNormal = uNormalMatrix * aNormal;
    vLightClip = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// The lit surfaces, after a line that sets SHADOW_TAPS (MeshFragment).
inline constexpr const char* kMeshFragmentBody = R"(
in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
in vec4 vLightClip;
uniform vec4 uColor;
uniform float uGlow;
uniform int uPattern;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uCamera;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

float Lines(float x, float width) {
    float f = abs(fract(x) - 0.5);
    return smoothstep(0.5 - width, 0.5 - width * 0.4, f);
}

vec3 Pattern(vec3 albedo, vec3 n) {
    if (uPattern == 1) {  // floor tiles, one unit each
        vec2 cell = floor(vWorld.xz);
        float checker = mod(cell.x + cell.y, 2.0);
        albedo *= mix(0.93, 1.03, checker);
        float grout = max(Lines(vWorld.x, 0.025), Lines(vWorld.z, 0.025));
        albedo *= 1.0 - 0.18 * grout;
    } else if (uPattern == 2) {  // bricks on plain walls
        float along = abs(n.x) > abs(n.z) ? vWorld.z : vWorld.x;
        float row = floor(vWorld.y / 0.3);
        float brick = along / 0.6 + mod(row, 2.0) * 0.5;
        float mortar = max(Lines(vWorld.y / 0.3, 0.06), Lines(brick, 0.035));
        if (abs(n.y) > 0.9) mortar = 0.0;
        float shade = fract(sin(dot(vec2(floor(brick), row), vec2(12.9898, 78.233))) * 43758.5);
        albedo *= (0.92 + 0.1 * shade) * (1.0 - 0.3 * mortar);
    } else if (uPattern == 3) {  // crate planks with a frame
        vec3 a = abs(vLocal);
        float frame = 0.0;
        if (abs(n.x) > 0.5) frame = max(a.y, a.z);
        else if (abs(n.y) > 0.5) frame = max(a.x, a.z);
        else frame = max(a.x, a.y);
        float plank = abs(n.y) > 0.5 ? vLocal.x : vLocal.y;
        float seams = Lines(plank * 4.0 + 0.5, 0.05);
        albedo *= 1.0 - 0.22 * seams;
        albedo *= frame > 0.4 ? 0.72 : 1.0;
    } else if (uPattern == 4) {  // handholds on climbable walls
        float ledge = Lines(vWorld.y / 0.5, 0.09);
        if (abs(n.y) > 0.9) ledge = 0.0;
        albedo = mix(albedo, albedo * 1.35 + 0.04, ledge);
    }
    return albedo;
}

float Shadow(vec3 n) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0015 + 0.002 * (1.0 - abs(dot(n, uLightDirection)));
#if SHADOW_TAPS == 1
    // One filtered tap blends 2 x 2 texels: a soft edge one texel wide.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    // Four filtered taps: each already blends 2 x 2 texels, so the edge is
    // soft over about three texels.
    float lit = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            lit += texture(uShadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * 1.5 * uShadowTexel,
                                            p.z - bias));
    return lit * 0.25;
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 albedo = Pattern(uColor.rgb, n);
    if (uUnlit == 1) {
        fragColor = vec4(albedo + uGlow * 0.5, uColor.a);
        return;
    }
    float direct = max(dot(n, -uLightDirection), 0.0) * Shadow(n);
    vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
    // A soft rim keeps dark sides from merging with their shadows.
    vec3 toEye = normalize(uCamera - vWorld);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
    vec3 lit = albedo * (ambient + uSun * direct) + rim * uSky;
    lit += uGlow * (albedo * 0.6 + vec3(0.25, 0.22, 0.08));
    fragColor = vec4(lit, uColor.a);
}
)";

// The mesh fragment shader with `shadowTaps` filtered shadow lookups (1 or 4).
inline std::string MeshFragment(int shadowTaps) {
    return std::string("#version 330 core\n#define SHADOW_TAPS ") + (shadowTaps == 1 ? "1" : "4") +
           kMeshFragmentBody;
}

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
invariant gl_Position;
void main() {
    // The same arithmetic as the mesh shader's, so the camera's depth pass
    // and the lit pass agree to the bit.
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uLightViewProjection * world;
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Sprites and overlay items: quads whose corners carry -1..1 coordinates; the
// shape is cut out of the quad by its distance function, anti-aliased.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;  // shape, inner radius share
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
flat out int vShape;
out float vInner;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vShape = int(aShape.x + 0.5);
    vInner = aShape.y;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
flat in int vShape;
in float vInner;
out vec4 fragColor;
void main() {
    vec2 p = vCorner;
    float d;
    if (vShape == 0) {  // disc
        d = length(p) - 1.0;
    } else if (vShape == 1) {  // heart
        vec2 q = p * 1.2;
        q.y += 0.1;
        float a = q.x * q.x + q.y * q.y - 1.0;
        d = a * a * a - q.x * q.x * q.y * q.y * q.y;
    } else if (vShape == 2) {  // tear drop, point up
        float bulb = length(p - vec2(0.0, -0.35)) - 0.62;
        float halfWidth = 0.62 * clamp((0.95 - p.y) / 1.3, 0.0, 1.0);
        float cone = max(abs(p.x) - halfWidth, max(p.y - 0.95, -0.35 - p.y));
        d = min(bulb, cone);
    } else if (vShape == 3) {  // star
        float a = atan(p.y, p.x);
        float r = 0.55 + 0.45 * pow(abs(cos(2.5 * a + 1.5708)), 3.0);
        d = length(p) - r;
    } else if (vShape == 5) {  // ring
        float l = length(p);
        d = max(l - 1.0, vInner - l);
    } else {  // square
        d = max(abs(p.x), abs(p.y)) - 1.0;
    }
    float w = max(fwidth(d), 1e-4);
    float cover = 1.0 - smoothstep(-w, w, d);
    if (cover <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * cover);
}
)";

inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The interface: screen pixels through an orthographic projection, colours
// as authored (sRGB) and blended as such, alpha times the atlas coverage.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Plain quads have a program of their own: a software renderer looks the
// atlas up for every pixel of a quad even behind a branch it never takes.
inline constexpr const char* kUiPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

inline constexpr const char* kUiTexturedFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// The scene drawn smaller than the window, stretched over the whole of it by
// one triangle that covers the screen, with one linear lookup a pixel: on a
// software renderer every further lookup costs about a whole screen's worth
// of plain pixels (a cubic's nine would cost more than the scale saves).
// Read without sRGB decoding where the driver allows, it mixes and writes the
// encoded values as they are, which is both the cheap way and the one the
// interface's blending works in; so plain colours over the whole screen (a
// popup's dimmer) fold in here as scene * uKeep + uAdd.
inline constexpr const char* kUpscaleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uKeep;
uniform vec3 uAdd;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb * uKeep + uAdd, 1.0); }
)";

}  // namespace Platform::GlShaders
