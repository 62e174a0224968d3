/*
 * Reads one JSON object by key and remembers each key asked for, so that CheckAllRead can reject
 * what was written but never read. Failures are thrown as RecordError with the file and the dotted
 * path of the field. Nested objects and array elements get separate readers with their own list of
 * asked keys, so CheckAllRead has to be called on each of them. Readers point into the parsed
 * document, which must outlive them all.
 */
#include "framework/levels/RecordReader.hpp"

#include <algorithm>

#include "framework/levels/RecordError.hpp"

namespace Vantoril::Records {

RecordReader::RecordReader(std::string file, const nlohmann::json& object, std::string path)
    : file(std::move(file)), object(&object), path(std::move(path)) {
    // In this body the plain names mean the parameters. The file and path parameters have been
    // moved from by now, so the messages use this->file and this->path.
    if (!object.is_object()) {
        const std::string reason =
            "expected an object of fields, got " + Platform::FieldValues::Describe(object);
        if (this->path.empty()) throw RecordError(this->file, reason);
        throw RecordError(this->file, this->path, reason);
    }
}

std::string RecordReader::FieldPath(std::string_view key) const {
    if (path.empty()) return std::string(key);
    return path + "." + std::string(key);
}

const nlohmann::json* RecordReader::Take(std::string_view key) {
    // Noted before the lookup, so an optional field that is absent still counts as asked for.
    asked.emplace_back(key);
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

bool RecordReader::Has(std::string_view key) const {
    // Does not note the key: a field that is tested here but never read is still reported as
    // unknown.
    return object->contains(key);
}

RecordReader RecordReader::Object(std::string_view key) {
    const nlohmann::json* json = Take(key);
    // FailMissing does not return, so json is not null below.
    if (!json) FailMissing(key);
    return RecordReader(file, *json, FieldPath(key));
}

std::vector<RecordReader> RecordReader::Objects(std::string_view key) {
    const nlohmann::json* json = Take(key);
    if (!json) FailMissing(key);
    if (!json->is_array())
        Fail(key, "expected an array of objects, got " + Platform::FieldValues::Describe(*json));
    // The third element of "levelData" gets the path "levelData[2]", and an element that is not an
    // object throws from its reader's constructor. An empty array gives an empty vector.
    std::vector<RecordReader> items;
    items.reserve(json->size());
    for (std::size_t i = 0; i < json->size(); ++i)
        items.emplace_back(file, (*json)[i], FieldPath(key) + "[" + std::to_string(i) + "]");
    return items;
}

void RecordReader::Fail(std::string_view key, std::string reason) const {
    throw RecordError(file, FieldPath(key), std::move(reason));
}

void RecordReader::FailRecord(std::string reason) const {
    if (path.empty()) throw RecordError(file, std::move(reason));
    throw RecordError(file, path, std::move(reason));
}

void RecordReader::FailMissing(std::string_view key) const {
    Fail(key, "missing required field");
}

void RecordReader::CheckAllRead() const {
    // Throws at the first unknown field, so a record with two typos reports them one run at a
    // time.
    for (const auto& [key, value] : object->items())
        if (std::find(asked.begin(), asked.end(), key) == asked.end()) Fail(key, "unknown field");
}

}  // namespace Vantoril::Records
