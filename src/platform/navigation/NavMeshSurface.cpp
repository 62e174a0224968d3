#include "platform/navigation/NavMeshSurface.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/navigation/detail/NavMeshData.hpp"
#include "platform/navigation/detail/NavMeshInput.hpp"
#include "platform/navigation/detail/NavMeshTileBuilder.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Layers.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

using NavigationDetail::NavMeshData;

namespace {

int CeilCells(float length, float cell) {
    // A hair of tolerance, so 0.4 m in 0.1 m cells is 4 cells and not 5.
    return static_cast<int>(std::ceil(length / cell - 1e-4f));
}
int FloorCells(float length, float cell) {
    return static_cast<int>(std::floor(length / cell + 1e-4f));
}

// Layer names (["Default", "CanClimb"]) or the bits as a number (-1: all).
std::uint32_t ReadLayerMask(FieldReader& fields, const nlohmann::json& value) {
    if (value.is_number_integer()) return static_cast<std::uint32_t>(value.get<std::int64_t>());
    if (!value.is_array())
        fields.Fail("layerMask", "expected an array of layer names or a number, got " +
                                     FieldValues::Describe(value));
    std::uint32_t mask = 0;
    for (const nlohmann::json& name : value) {
        const int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) fields.Fail("layerMask", "no layer is named " + FieldValues::Describe(name));
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Read(FieldReader& fields) {
    fields.Field("agentTypeId", agentTypeId);
    fields.Field("agentRadius", agentRadius);
    fields.Field("agentHeight", agentHeight);
    fields.Field("agentClimb", agentClimb);
    fields.Field("agentMaxSlope", agentMaxSlope);
    fields.Field("cellSize", cellSize);
    fields.Field("cellHeight", cellHeight);
    fields.Field("tileSize", tileSize);
    if (const nlohmann::json* mask = fields.Raw("layerMask"))
        layerMask = ReadLayerMask(fields, *mask);
    fields.Field("minRegionArea", minRegionArea);
    fields.Field("queryExtents", queryExtents);
    fields.Field("areaCosts", areaCosts);
    if (cellSize <= 0 || cellHeight <= 0) fields.Fail("cellSize", "cell sizes must be positive");
    if (tileSize < 8) fields.Fail("tileSize", "a tile needs at least 8 cells a side");
}

bool NavMeshSurface::BuildNavMesh() {
    stats = {};
    if (cellSize <= 0 || cellHeight <= 0 || tileSize < 8 || agentHeight <= 0 || agentRadius < 0 ||
        agentClimb < 0) {
        Log::Error(Describe() +
                   ": cannot build with these settings (cell sizes, tile size or "
                   "agent size out of range)");
        return false;
    }
    NavigationDetail::TileBuildConfig config;
    config.cellSize = cellSize;
    config.cellHeight = cellHeight;
    config.walkableSlopeDegrees = agentMaxSlope;
    config.walkableHeight = CeilCells(agentHeight, cellHeight);
    config.walkableClimb = FloorCells(agentClimb, cellHeight);
    // A cell is walkable when its centre lies farther than clearance from
    // every obstacle: whole cells of it in the erosion, the rest by pushing
    // the obstacles' footprints out (see CollectSettings::footprintInset).
    const float clearance = std::max(0.0f, agentRadius - cellSize * 0.5f);
    config.walkableRadius = FloorCells(clearance, cellSize);
    config.tileSize = tileSize;
    config.borderSize = config.walkableRadius + 3;
    config.maxEdgeLength = static_cast<int>(12.0f / cellSize);
    config.minRegionArea = static_cast<int>(minRegionArea / (cellSize * cellSize));
    config.mergeRegionArea = static_cast<int>(20.0f / (cellSize * cellSize));
    config.detailSampleDistance = cellSize * 6;
    config.detailSampleMaxError = cellHeight;
    config.agentHeight = agentHeight;
    config.agentRadius = agentRadius;
    config.agentClimb = agentClimb;

    NavigationDetail::CollectSettings collect;
    collect.layerMask = layerMask;
    collect.walkableSlopeDegrees = agentMaxSlope;
    collect.footprintInset =
        cellSize * 0.5f - (clearance - static_cast<float>(config.walkableRadius) * cellSize);
    NavigationDetail::NavMeshInput input;
    NavigationDetail::CollectNavMeshInput(collect, input);

    if (!data) data = std::make_unique<NavMeshData>();
    const bool built = data->Build(config, input, stats);
    for (const NavMeshTileFailure& f : stats.failures)
        Log::Error(Describe() + ": tile (" + std::to_string(f.tileX) + ", " +
                   std::to_string(f.tileZ) + ") failed at the " + f.stage + " stage" +
                   (f.detail.empty() ? "" : " (" + f.detail + ")") + "; the mesh goes without it");
    return built;
}

void NavMeshSurface::RemoveData() {
    data.reset();
    stats = {};
}

bool NavMeshSurface::HasData() const {
    return data && data->HasMesh();
}

namespace {

NavigationDetail::QueryOptions OptionsOf(const NavMeshSurface& s) {
    NavigationDetail::QueryOptions o;
    o.extents = s.queryExtents;
    for (std::size_t i = 0; i < o.areaCosts.size(); ++i)
        o.areaCosts[i] = i < s.areaCosts.size() ? s.areaCosts[i] : 1.0f;
    o.onMeshHorizontal = s.cellSize;
    o.onMeshVertical = s.agentHeight;
    return o;
}

}  // namespace

bool NavMeshSurface::CalculatePath(const Vector3& from, const Vector3& to,
                                   NavMeshPath& path) const {
    if (!data) {
        path.Clear();
        return false;
    }
    return data->CalculatePath(from, to, OptionsOf(*this), path);
}

bool NavMeshSurface::SamplePosition(const Vector3& point, float maxDistance,
                                    NavMeshHit& hit) const {
    hit = {};
    return data && data->SamplePosition(point, maxDistance, OptionsOf(*this), hit);
}

bool NavMeshSurface::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const {
    hit = {};
    return data && data->Raycast(from, to, OptionsOf(*this), hit);
}

std::vector<NavMeshEdge> NavMeshSurface::PolygonEdges() const {
    return data ? data->PolygonEdges() : std::vector<NavMeshEdge>{};
}

std::vector<NavMeshEdge> NavMeshSurface::OffMeshLinkSegments() const {
    return data ? data->LinkSegments() : std::vector<NavMeshEdge>{};
}

NavMeshSurface* NavMeshSurface::Default(int agentTypeId) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (NavMeshSurface* s : engine->FindObjectsOfType<NavMeshSurface>())
        if (s->Enabled() && (agentTypeId < 0 || s->agentTypeId == agentTypeId)) return s;
    return nullptr;
}

}  // namespace Platform
