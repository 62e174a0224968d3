#include "platform/templates/TemplateLibrary.hpp"

#include <cerrno>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/files/JsonFileCache.hpp"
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

// Loaded templates for every library of the process, by asset root and name,
// each with the files it was made from. Another game of the same process (a
// level run after another) takes a kept template as long as each of those
// files still reads as the tree it was made from: a changed file is noticed,
// and the resolving and the trial build are done once.
class SharedTemplates {
public:
    // Far more than the game's templates; tests load from many roots.
    static constexpr std::size_t kMaxKept = 1024;

    struct Kept {
        std::shared_ptr<const Template> loaded;
        std::vector<TemplateLibrary::ParsedFile> files;
    };

    std::optional<Kept> Find(const std::string& key) {
        std::lock_guard lock(mutex);
        const auto it = kept.find(key);
        if (it == kept.end()) return std::nullopt;
        return it->second;
    }

    void Keep(const std::string& key, Kept entry) {
        std::lock_guard lock(mutex);
        if (kept.size() >= kMaxKept) kept.clear();
        kept[key] = std::move(entry);
    }

private:
    std::mutex mutex;
    std::unordered_map<std::string, Kept> kept;
};

SharedTemplates& Shared() {
    // Never destroyed, like the file cache: the process's end frees it whole.
    static SharedTemplates* const shared = new SharedTemplates;
    return *shared;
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
        document = JsonFileCache::Shared().Read(root / relativeFile, options);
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
    const std::string sharedKey = root.generic_string() + '\n' + name;
    std::shared_ptr<const Template> loaded;
    if (const auto kept = Shared().Find(sharedKey); kept && StillReadsAs(kept->files))
        loaded = kept->loaded;
    if (!loaded) {
        TemplateResolver resolver(*this);
        loaded = std::make_shared<const Template>(resolver.Resolve(name));
        // The trial build reports field and reference errors now, while the
        // caller can still keep what it has.
        InstantiateDetached(*loaded);
        Shared().Keep(sharedKey, {loaded, resolver.FilesRead()});
    }
    std::lock_guard lock(mutex);
    return templates.emplace(name, std::move(loaded)).first->second;
}

std::shared_ptr<const Template> TemplateLibrary::Loaded(const std::string& requested) const {
    const std::string name = NormalisedName(requested);
    std::lock_guard lock(mutex);
    const auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
}

bool TemplateLibrary::StillReadsAs(const std::vector<ParsedFile>& files) {
    // In the order the resolving read them: a file that fails to read now
    // fails as it would for a fresh load, since those before it are the same.
    for (const auto& [file, tree] : files)
        if (Document(file) != tree) return false;
    return true;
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
