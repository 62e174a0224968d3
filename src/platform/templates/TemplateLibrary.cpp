#include "platform/templates/TemplateLibrary.hpp"

#include <cerrno>

#include "platform/files/JsonFile.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateResolver.hpp"

namespace Platform {

namespace {

std::string NormalisedName(std::string name) {
    if (name.ends_with(".json")) name.resize(name.size() - 5);
    while (name.starts_with('/')) name.erase(0, 1);
    return name;
}

}  // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path root) : root(std::move(root)) {}

std::string TemplateLibrary::DisplayPath(const std::string& relativeFile) const {
    return root.empty() ? relativeFile : (root / relativeFile).generic_string();
}

std::shared_ptr<const nlohmann::json> TemplateLibrary::Document(const std::string& relativeFile) {
    {
        std::lock_guard lock(mutex);
        asked.insert(relativeFile);
        if (const auto it = documents.find(relativeFile); it != documents.end()) return it->second;
    }
    std::shared_ptr<const nlohmann::json> document;
    try {
        JsonReadOptions options;
        options.comments = true;  // authors leave notes in data files
        document =
            std::make_shared<const nlohmann::json>(JsonFile::Read(root / relativeFile, options));
    } catch (const JsonFileError& e) {
        if (e.ErrorNumber() == ENOENT) return nullptr;
        throw TemplateError(DisplayPath(relativeFile), e.Reason());
    }
    std::lock_guard lock(mutex);
    return documents.emplace(relativeFile, std::move(document)).first->second;
}

std::shared_ptr<const Template> TemplateLibrary::Load(const std::string& requested) {
    const std::string name = NormalisedName(requested);
    {
        std::lock_guard lock(mutex);
        if (const auto it = templates.find(name); it != templates.end()) return it->second;
    }
    if (name.empty()) throw TemplateError(DisplayPath(""), "a template needs a name");
    auto loaded = std::make_shared<const Template>(TemplateResolver(*this).Resolve(name));
    // The trial build reports field and reference errors now, while the
    // caller can still keep what it has.
    InstantiateDetached(*loaded);
    std::lock_guard lock(mutex);
    return templates.emplace(name, std::move(loaded)).first->second;
}

void TemplateLibrary::ClearCache() {
    std::lock_guard lock(mutex);
    documents.clear();
    templates.clear();
    asked.clear();
}

std::vector<std::filesystem::path> TemplateLibrary::FilesAskedFor() const {
    std::lock_guard lock(mutex);
    std::vector<std::filesystem::path> out;
    for (const auto& file : asked) out.push_back(root / file);
    return out;
}

}  // namespace Platform
