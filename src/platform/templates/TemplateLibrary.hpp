#pragma once
// Templates by name, read from JSON files below an asset root:
// "levels/Level_1_03" is <root>/levels/Level_1_03.json, and a node
// {"prefab": "crate"} stands for <root>/prefabs/crate.json.
//
// Load checks everything it can before anything is torn down for it: the
// JSON, the node keys, layers, transforms, component types, prefabs and their
// overrides, and finally the fields and references, by building the template
// once detached and throwing the build away. It touches no engine state, so a
// worker thread may load while the main thread runs.
//
// Libraries of one process share their templates: another library on the
// same root (the next level run's) takes a loaded template as it is while
// every file it was made from still reads the same, and loads it afresh,
// checks and all, once one of them has changed.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/templates/Template.hpp"

namespace Platform {

class TemplateLibrary {
public:
    // A file below the root and the tree it parsed to.
    using ParsedFile = std::pair<std::string, std::shared_ptr<const nlohmann::json>>;

    explicit TemplateLibrary(std::filesystem::path root);
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    const std::filesystem::path& Root() const { return root; }

    // Throws TemplateError. Loaded templates are kept; loading one again is
    // a lookup.
    std::shared_ptr<const Template> Load(const std::string& name);
    // The template when this library has loaded it already, else null; reads
    // no file and checks nothing.
    std::shared_ptr<const Template> Loaded(const std::string& name) const;
    // Forgets parsed files and loaded templates, so edited files are read again.
    void ClearCache();
    // Every file a load has asked for since the last ClearCache, in name
    // order, whether it was there, malformed or missing: what to watch so
    // that an edit to any of them, or a file made where one was missing, is
    // noticed.
    std::vector<std::filesystem::path> FilesAskedFor() const;

    // How messages name a file: the root joined with the relative path.
    std::string DisplayPath(const std::string& relativeFile) const;

private:
    friend class TemplateResolver;

    // The parsed file, or null when there is no such file. Throws TemplateError
    // with the line and column for malformed JSON.
    std::shared_ptr<const nlohmann::json> Document(const std::string& relativeFile);
    // Each file still parses to the tree it did.
    bool StillReadsAs(const std::vector<ParsedFile>& files);

    std::filesystem::path root;
    mutable std::mutex mutex;  // guards the caches and the files asked for
    std::map<std::string, std::shared_ptr<const nlohmann::json>> documents;
    std::set<std::string> asked;
    std::map<std::string, std::shared_ptr<const Template>> templates;
};

}  // namespace Platform
