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
    source.build = [&library, templateName](Scene& scene, const std::shared_ptr<void>& prepared) {
        const std::shared_ptr<const Template> loaded =
            prepared ? static_cast<const Prepared*>(prepared.get())->loaded
                     : library.Load(templateName);
        scene.AddRoot(InstantiateDetached(*loaded));
    };
    return source;
}

}  // namespace Platform
