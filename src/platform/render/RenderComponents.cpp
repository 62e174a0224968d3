/*
 * Registers the render components with ComponentRegistry, each under a string equal to its class
 * name.
 */
#include "platform/render/Camera.hpp"
#include "platform/render/FigureRenderer.hpp"
#include "platform/render/Highlight.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleBurst.hpp"
#include "platform/render/RingGauge.hpp"
#include "platform/render/RopeRenderer.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Platform {

// Nothing here registers by itself at start-up: the entries are made when this function runs. A
// further component needs its header above and a line here.
void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<FigureRenderer>("FigureRenderer");
    ComponentRegistry::Register<ParticleBurst>("ParticleBurst");
    ComponentRegistry::Register<RingGauge>("RingGauge");
    ComponentRegistry::Register<Highlight>("Highlight");
    ComponentRegistry::Register<RopeRenderer>("RopeRenderer");
}

}  // namespace Platform
