/*
 * Turns a component's settings and the scene around it into a navigation mesh and answers queries
 * on it. Each way of building checks the settings first, then lets CollectInput create `data` and
 * gather the geometry and peers that `data` works from. Queries, drawing and AwaitTilesAhead use
 * whatever `data` holds and take null as no mesh, which is the state before the first build and
 * after RemoveData.
 */
#include "platform/navigation/NavMeshSurface.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log/Log.hpp"
#include "platform/navigation/detail/NavMeshData.hpp"
#include "platform/navigation/detail/NavMeshInput.hpp"
#include "platform/navigation/detail/NavMeshSettings.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Layers.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

using NavigationDetail::NavMeshData;

namespace {

// Layer names (["Default", "CanClimb"]) or the bits as a number (-1: all).
std::uint32_t ReadLayerMask(FieldReader& fields, const nlohmann::json& value) {
    // Only the low 32 bits are kept, which is how -1 becomes 0xffffffff, every layer.
    if (value.is_number_integer()) return static_cast<std::uint32_t>(value.get<std::int64_t>());
    if (!value.is_array())
        fields.Fail("layerMask", "expected an array of layer names or a number, got " +
                                     FieldValues::Describe(value));
    // An empty array leaves the mask 0, no layer at all. Names on layers 0 and 3 give 1 | 8 = 9.
    std::uint32_t mask = 0;
    for (const nlohmann::json& name : value) {
        // An entry that is not a string counts as -1, so it is reported just like an unknown name.
        const int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) fields.Fail("layerMask", "no layer is named " + FieldValues::Describe(name));
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

// Defined here because the header only forward-declares NavMeshData, and the unique_ptr needs the
// complete type to delete it.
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
    // Checked after all fields are read, so defaults and authored values are judged together. The
    // fields are public and may change later, which is why each build asks UsableSettings again.
    if (cellSize <= 0 || cellHeight <= 0) fields.Fail("cellSize", "cell sizes must be positive");
    if (tileSize < 8) fields.Fail("tileSize", "a tile needs at least 8 cells a side");
}

bool NavMeshSurface::BuildNavMesh() {
    // Cleared before the settings check, so a refused build leaves empty stats instead of those of
    // the build before.
    stats = {};
    if (!NavigationDetail::UsableSettings(*this)) {
        Log::Error(Describe() +
                   ": cannot build with these settings (cell sizes, tile size or "
                   "agent size out of range)");
        return false;
    }
    const NavigationDetail::TileBuildConfig config = NavigationDetail::BuildConfigOf(*this);
    NavigationDetail::NavMeshInput input;
    // Must come before any use of `data`: CollectInput creates it on a first build.
    const std::vector<const NavMeshData*> peers = CollectInput(input);
    const bool built = data->Build(config, input, stats, peers, tileStore);
    for (const NavMeshTileFailure& f : stats.failures)
        Log::Error(Describe() + ": tile (" + std::to_string(f.tileX) + ", " +
                   std::to_string(f.tileZ) + ") failed at the " + f.stage + " stage" +
                   (f.detail.empty() ? "" : " (" + f.detail + ")") + "; the mesh goes without it");
    return built;
}

NavMeshSurface::TilesAhead NavMeshSurface::BuildTilesAhead(int maxTiles) {
    // Unusable settings give 0 built and 0 left without a log line; BuildNavMesh is the one that
    // reports them.
    if (!NavigationDetail::UsableSettings(*this)) return {};
    NavigationDetail::NavMeshInput input;
    const std::vector<const NavMeshData*> peers = CollectInput(input);
    TilesAhead ahead;
    // A negative maxTiles is passed on as 0. The counts go to `ahead`, so LastBuildStats still
    // describes the last real build.
    ahead.left = data->BuildAhead(NavigationDetail::BuildConfigOf(*this), input,
                                  std::max(0, maxTiles), peers, ahead.built);
    return ahead;
}

int NavMeshSurface::StartTilesAhead() {
    if (!NavigationDetail::UsableSettings(*this)) return 0;
    NavigationDetail::NavMeshInput input;
    const std::vector<const NavMeshData*> peers = CollectInput(input);
    // The input is moved into `data` because the workers may still need it after this function and
    // its locals are gone.
    return data->StartAhead(NavigationDetail::BuildConfigOf(*this), std::move(input), peers);
}

void NavMeshSurface::AwaitTilesAhead(int count) {
    // Without `data` no tiles were ever started, so there is nothing to wait for.
    if (data) data->AwaitAhead(count);
}

std::vector<const NavMeshData*> NavMeshSurface::CollectInput(
    NavigationDetail::NavMeshInput& input) {
    if (!data) data = std::make_unique<NavMeshData>();
    std::vector<NavMeshSurface*> surfaces;
    NavigationDetail::CollectNavMeshInput(NavigationDetail::CollectSettingsOf(*this), input,
                                          &surfaces);
    // A level's surfaces differ in a few layers at most: where their input
    // is the same, a tile is built once for all of them.
    std::vector<const NavMeshData*> peers;
    // The collected list can contain this surface too, and surfaces that never built have no data
    // to share. The pointers are borrowed: they hold only as long as those surfaces keep their
    // data.
    for (const NavMeshSurface* other : surfaces)
        if (other != this && other->data) peers.push_back(other->data.get());
    return peers;
}

void NavMeshSurface::RemoveData() {
    data.reset();
    stats = {};
}

bool NavMeshSurface::HasData() const {
    // `data` alone is not enough: building tiles ahead creates it without making a mesh.
    return data && data->HasMesh();
}

namespace {

// Worked out anew for each query, so a change to areaCosts or queryExtents takes effect without a
// build.
NavigationDetail::QueryOptions OptionsOf(const NavMeshSurface& s) {
    NavigationDetail::QueryOptions o;
    o.extents = s.queryExtents;
    // With areaCosts {1, 5}, area 1 costs 5 and areas from 2 up cost 1; entries beyond the
    // options' array are ignored.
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
        // The caller may reuse a path, so old corners must not survive a failed query.
        path.Clear();
        return false;
    }
    return data->CalculatePath(from, to, OptionsOf(*this), path);
}

bool NavMeshSurface::SamplePosition(const Vector3& point, float maxDistance,
                                    NavMeshHit& hit) const {
    // Reset first, so that without a mesh the caller does not see an earlier result.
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

void NavMeshSurface::SetBuildThreads(int count) {
    NavigationDetail::SetBuildThreads(count);
}

int NavMeshSurface::BuildThreads() {
    return NavigationDetail::BuildThreads();
}

NavMeshSurface* NavMeshSurface::Default(int agentTypeId) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // Any negative id matches every agent type. When several surfaces fit, the order of the
    // engine's list decides.
    for (NavMeshSurface* s : engine->FindObjectsOfType<NavMeshSurface>())
        if (s->Enabled() && (agentTypeId < 0 || s->agentTypeId == agentTypeId)) return s;
    return nullptr;
}

}  // namespace Platform
