#include "platform/templates/TemplateSceneSource.hpp"

#include "platform/templates/Instantiate.hpp"

namespace Platform {

namespace {

struct Prepared {
    std::shared_ptr<const Template> loaded;
};

}  // namespace

SceneSource TemplateSceneSource(TemplateLibrary& library, std::string templateName) {
    SceneSource source;
    source.prepare = [&library, templateName]() -> std::shared_ptr<void> {
        return std::make_shared<Prepared>(Prepared{library.Load(templateName)});
    };
    // The game loads its scenes' templates at boot: a background load then
    // has nothing left to do on a worker.
    source.alreadyPrepared = [&library, templateName]() -> std::shared_ptr<void> {
        if (auto loaded = library.Loaded(templateName))
            return std::make_shared<Prepared>(Prepared{std::move(loaded)});
        return nullptr;
    };
    source.build = [&library, templateName](Scene& scene, const std::shared_ptr<void>& prepared) {
        const std::shared_ptr<const Template> loaded =
            prepared ? static_cast<const Prepared*>(prepared.get())->loaded
                     : library.Load(templateName);
        scene.AddRoot(InstantiateDetached(*loaded));
    };
    return source;
}

}  // namespace Platform
