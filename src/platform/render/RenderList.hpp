#pragma once
// One frame's worth of things to draw, as the renderer collected them from
// the scene: meshes with their materials, tubes, sprites (particles, rings),
// debug lines, the 2D overlay and the interface on top. Backends draw a list;
// tests read it.
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/MeshCache.hpp"
#include "platform/render/MeshData.hpp"
#include "platform/ui/UiMesh.hpp"

namespace Platform {

// A surface pattern worked out from world position, so that a scaled floor
// or wall keeps its tiles the same size.
enum class SurfacePattern : std::uint8_t { Plain, Tiles, Bricks, Planks, Stripes };

struct Material {
    Color color;  // sRGB as authored; alpha below 1 blends
    SurfacePattern pattern = SurfacePattern::Plain;
    float glow = 0;  // added light, 0..1
    bool castsShadow = true;
    bool unlit = false;  // markers and gauges keep their colour in the dark
};

struct MeshDraw {
    std::uint32_t mesh = 0;
    Matrix4 model{1.0f};
    Material material;
};

struct TubeDraw {
    MeshData mesh;
    Material material;
};

enum class SpriteShape : std::uint8_t { Disc, Heart, Drop, Star, Square, Ring };

// A camera-facing quad of `size` world units.
struct SpriteDraw {
    Vector3 position;
    float size = 0.1f;
    float spin = 0;  // degrees about the view axis
    Color color;
    SpriteShape shape = SpriteShape::Disc;
};

struct LineDraw {
    Vector3 from, to;
    Color color;
};

// A 2D item in screen pixels from the bottom-left corner.
struct OverlayDraw {
    Vector2 centre;
    Vector2 halfSize;  // a disc or ring uses x as its radius
    Color color;
    SpriteShape shape = SpriteShape::Square;
    float inner = 0;  // a ring's inner radius as a share of its outer one
};

class UiAtlas;

// The interface's triangles in screen pixels over everything else, textured
// by the atlas pages they name and cut by their clip rectangles.
struct InterfaceDraw {
    UiMesh mesh;
    std::vector<ScreenRect> clips;
    const UiAtlas* atlas = nullptr;  // null: nothing to draw
};

class RenderList {
public:
    explicit RenderList(MeshCache& cache) : cache(&cache) {}

    void Mesh(const MeshKey& key, const Matrix4& model, const Material& material);
    void Tube(MeshData mesh, const Material& material);
    void Sprite(const SpriteDraw& sprite) { sprites.push_back(sprite); }
    void Line(const Vector3& from, const Vector3& to, const Color& color) {
        lines.push_back({from, to, color});
    }

    // Light added to everything drawn until reset (the grab highlight).
    float glow = 0;

    MeshCache& Cache() const { return *cache; }

    std::vector<MeshDraw> meshes;
    std::vector<TubeDraw> tubes;
    std::vector<SpriteDraw> sprites;
    std::vector<LineDraw> lines;
    std::vector<OverlayDraw> overlay;
    InterfaceDraw ui;

private:
    MeshCache* cache;
};

// The view and light a list is drawn with.
struct RenderView {
    int width = 1, height = 1;  // pixels
    bool hasCamera = false;
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 lightDirection{0, -1, 0};                     // the way the light travels
    Vector3 sceneMin{-10, -1, -10}, sceneMax{10, 4, 10};  // what shadows must cover
    Color sky{0.58f, 0.74f, 0.86f, 1};
};

}  // namespace Platform
