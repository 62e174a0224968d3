/*
 * Runs Recast's pipeline for one grid tile and packs the outcome as Detour tile data. BuildTile
 * turns the tile's triangles into a heightfield, then regions, contours, polygons and a detail
 * mesh, each stage reading what an earlier one left, and adds the off-mesh links at the end. A
 * failed stage ends the build with its name and Recast's messages; a tile without polygons ends it
 * with empty data and no stage name. TileRectOf repeats the bounds arithmetic of BuildTile, so the
 * two must change together.
 */
#include "platform/navigation/detail/NavMeshTileBuilder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/navigation/detail/Hash.hpp"

namespace Platform::NavigationDetail {

namespace {

// One overload for each Recast type lets a single deleter serve every RecastPtr, so each early
// return in BuildTile frees what was allocated so far with the matching Recast function.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Detour's standard query filter passes over polygons whose flags share no bit with its include
// mask, so polygons and links need at least one bit set to be usable.
constexpr unsigned short kWalkFlag = 1;

// Keeps what Recast says about its failures, to go with the failed stage.
class RecastMessages final : public rcContext {
public:
    // The base constructor's argument turns on logging and timing together; only the log is
    // wanted.
    RecastMessages() : rcContext(true) { enableTimer(false); }
    std::string text;

protected:
    // Progress messages are dropped, so `text` holds warnings and errors, in the order they came,
    // separated by "; ".
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        if (!text.empty()) text += "; ";
        text.append(msg, static_cast<std::size_t>(len));
    }
};

}  // namespace

// Covers the config's fields one by one. A new field that influences BuildTile has to be added
// here too, or two configs that differ only in it will hash alike.
std::uint64_t TileBuildConfig::Hash() const {
    NavigationDetail::Hash h;
    h.Add(cellSize);
    h.Add(cellHeight);
    h.Add(walkableSlopeDegrees);
    h.Add(walkableHeight);
    h.Add(walkableClimb);
    h.Add(walkableRadius);
    h.Add(tileSize);
    h.Add(borderSize);
    h.Add(maxEdgeLength);
    h.Add(maxSimplificationError);
    h.Add(minRegionArea);
    h.Add(mergeRegionArea);
    h.Add(maxVertsPerPoly);
    h.Add(detailSampleDistance);
    h.Add(detailSampleMaxError);
    h.Add(agentHeight);
    h.Add(agentRadius);
    h.Add(agentClimb);
    return h.Value();
}

// With the default config a tile is 32 * 0.2 = 6.4 wide and the pad is 6 * 0.2 = 1.2, so tile 1
// runs from (6.4 - 1.2) + 1.2 = 6.4 to (12.8 + 1.2) - 1.2 = 12.8. The pad cancels on paper but not
// in float rounding, so the terms must not be simplified away.
TileRect TileRectOf(const TileBuildConfig& config, int tileX, int tileZ) {
    // Recast widens the heightfield by the border and rcBuildContours narrows
    // the result again; repeating the same float steps gives the same bounds.
    const float tw = config.TileWidth();
    const float pad = static_cast<float>(config.borderSize) * config.cellSize;
    TileRect r;
    r.minX = (static_cast<float>(tileX) * tw - pad) + pad;
    r.minZ = (static_cast<float>(tileZ) * tw - pad) + pad;
    r.maxX = (static_cast<float>(tileX + 1) * tw + pad) - pad;
    r.maxZ = (static_cast<float>(tileZ + 1) * tw + pad) - pad;
    return r;
}

TileBuildResult BuildTile(const TileBuildConfig& config, const NavMeshInput& input,
                          const TileInput& tile) {
    rcConfig cfg{};
    cfg.cs = config.cellSize;
    cfg.ch = config.cellHeight;
    cfg.walkableSlopeAngle = config.walkableSlopeDegrees;
    cfg.walkableHeight = config.walkableHeight;
    cfg.walkableClimb = config.walkableClimb;
    cfg.walkableRadius = config.walkableRadius;
    cfg.maxEdgeLen = config.maxEdgeLength;
    cfg.maxSimplificationError = config.maxSimplificationError;
    cfg.minRegionArea = config.minRegionArea;
    cfg.mergeRegionArea = config.mergeRegionArea;
    cfg.maxVertsPerPoly = config.maxVertsPerPoly;
    cfg.detailSampleDist = config.detailSampleDistance;
    cfg.detailSampleMaxError = config.detailSampleMaxError;
    cfg.tileSize = config.tileSize;
    cfg.borderSize = config.borderSize;
    // The border lies on both sides: 32 + 2 * 6 = 44 cells across by default.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;

    const float tw = config.TileWidth();
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Heights snap to a lattice fixed in the world, so that a tile's cells do
    // not depend on what else is in the level. Recast rounds a surface up to
    // the next cell top; the lattice sits a hair below whole multiples of the
    // cell height so that surfaces at such heights (floors at 0) are not
    // pushed a whole cell up by float error.
    cfg.bmin[0] = static_cast<float>(tile.tileX) * tw - pad;
    // Leaves about one cell below the lowest geometry. For minY 0 and cell height 0.1 the field
    // starts at -0.099, so a floor at 0 lies 0.99 cells up and rounds to 1, a top at 0.001.
    cfg.bmin[1] = (std::floor(tile.minY / cfg.ch) - 1) * cfg.ch + 0.01f * cfg.ch;
    cfg.bmin[2] = static_cast<float>(tile.tileZ) * tw - pad;
    cfg.bmax[0] = static_cast<float>(tile.tileX + 1) * tw + pad;
    cfg.bmax[1] = std::ceil(tile.maxY / cfg.ch) * cfg.ch + cfg.ch;
    cfg.bmax[2] = static_cast<float>(tile.tileZ + 1) * tw + pad;

    RecastMessages ctx;
    TileBuildResult result;
    // Moves `result` out, so it may only be called as the return value. The data is still empty at
    // every point where this is used.
    auto fail = [&](const char* stage) {
        result.failedStage = stage;
        result.detail = ctx.text;
        return std::move(result);
    };
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return fail("heightfield");
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    // One area per triangle, so `tile.triangles` must hold three indices for each entry. The areas
    // are used as they come: no slope test is made here, and walkability by slope has to be
    // settled in the input.
    const int triangleCount = static_cast<int>(tile.areas.size());
    if (!rcRasterizeTriangles(&ctx, input.vertices.data(), vertexCount, tile.triangles.data(),
                              tile.areas.data(), triangleCount, *solid, cfg.walkableClimb))
        return fail("rasterise");
    // This filter makes low obstacles walkable again and would undo the ledge filter's work, so it
    // has to run first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact heightfield");
    // The compact heightfield holds its own copy of the open spans, so the solid one can go before
    // the later stages allocate.
    solid.reset();
    // Erosion pulls walkable ground back from its edges by the agent's radius. The border supplies
    // ground beyond the tile, so the cut falls there and not along the seam with the neighbouring
    // tile.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");
    // rcBuildRegions grows its regions from this field, which must be computed after erosion has
    // settled the areas.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("contours");
    // Nothing walkable is a valid outcome: data stays empty and failedStage null, which tells it
    // apart from a failure.
    if (contours->nconts == 0) return result;

    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return fail("polygon mesh");
    if (polys->npolys == 0) return result;
    // Samples heights from the compact heightfield, which is why that stays alive until here.
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return fail("detail mesh");
    // rcBuildPolyMeshDetail lifts its vertices a cell above the polygon
    // vertices; put them back on the surface the polygons describe.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kWalkFlag;

    // Detour wants the links as parallel arrays. Each takes six floats, start then end: link 2 has
    // its start at 12 to 14 and its end at 15 to 17.
    const std::size_t linkCount = tile.links.size();
    std::vector<float> linkVerts(linkCount * 6), linkRadii(linkCount);
    std::vector<unsigned short> linkFlags(linkCount, kWalkFlag);
    std::vector<unsigned char> linkAreas(linkCount), linkDirs(linkCount);
    std::vector<unsigned int> linkIds(linkCount);
    for (std::size_t i = 0; i < linkCount; ++i) {
        const InputLink& l = *tile.links[i];
        std::memcpy(&linkVerts[i * 6], &l.start, sizeof(float) * 3);
        std::memcpy(&linkVerts[i * 6 + 3], &l.end, sizeof(float) * 3);
        linkRadii[i] = l.radius;
        linkAreas[i] = l.area;
        // Without the flag a link can be crossed only from start to end.
        linkDirs[i] = l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        linkIds[i] = l.userId;
    }

    // The params only borrow pointers, so the meshes and link arrays must outlive the
    // dtCreateNavMeshData call.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(linkCount);
    // Detour takes these in world units, unlike the cell counts in `cfg`: by default 2 here
    // against 20 cells of height.
    params.walkableHeight = config.agentHeight;
    params.walkableRadius = config.agentRadius;
    params.walkableClimb = config.agentClimb;
    params.tileX = tile.tileX;
    // Detour's second grid axis is the world's Z.
    params.tileY = tile.tileZ;
    params.tileLayer = 0;
    // The polygon mesh's bounds are already narrowed by the border; those in `cfg` still include
    // it.
    std::memcpy(params.bmin, polys->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, polys->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("tile data");
    // Detour allocated the block, so it is copied into the vector and then released with Detour's
    // own dtFree.
    result.data.assign(data, data + size);
    dtFree(data);
    return result;
}

}  // namespace Platform::NavigationDetail
