#pragma once
// What a record's reader sees: the fields of one JSON object, by name, with
// the value conversions of template fields. Absent fields leave the value as
// it is, so an initialiser is the default. Every field written in the file
// must be asked for; CheckAllRead reports the others, which is how typos in
// record files surface.
//
//   Records::RecordReader fields(files.DisplayPath(name), document);
//   fields.Required("id", id);
//   fields.Field("time", time);
//   fields.CheckAllRead();
//
// Nested objects get readers of their own whose messages name the whole path
// ("dailyRewards[2].reward.value").
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/templates/FieldReader.hpp"

namespace Vantoril::Records {

class RecordReader {
public:
    // `object` must outlive the reader. Throws RecordError when it is not a
    // JSON object.
    RecordReader(std::string file, const nlohmann::json& object, std::string path = {});

    // True when the field was written (and so read into `value`).
    template <Platform::AuthoredValue T>
    bool Field(std::string_view key, T& value) {
        const nlohmann::json* json = Take(key);
        if (!json) return false;
        T parsed = value;
        if (std::string problem = Platform::FieldValues::Convert(*json, parsed); !problem.empty())
            Fail(key, problem);
        value = std::move(parsed);
        return true;
    }

    template <Platform::AuthoredValue T>
    void Required(std::string_view key, T& value) {
        if (!Field(key, value)) FailMissing(key);
    }

    template <class E>
    bool Enum(std::string_view key, E& value,
              std::initializer_list<Platform::EnumName<std::type_identity_t<E>>> names) {
        const nlohmann::json* json = Take(key);
        if (!json) return false;
        if (json->is_string()) {
            const std::string& text = json->get_ref<const std::string&>();
            for (const auto& n : names)
                if (n.name == text) {
                    value = n.value;
                    return true;
                }
        }
        std::string expected;
        for (const auto& n : names)
            expected += (expected.empty() ? "\"" : ", \"") + std::string(n.name) + "\"";
        Fail(key,
             "expected one of " + expected + ", got " + Platform::FieldValues::Describe(*json));
    }

    // A required nested object.
    RecordReader Object(std::string_view key);
    // The elements of a required array of objects, in order.
    std::vector<RecordReader> Objects(std::string_view key);

    bool Has(std::string_view key) const;

    // Reports a written value the record rejects (out of range, inconsistent).
    [[noreturn]] void Fail(std::string_view key, std::string reason) const;
    // Reports a fault of the whole object.
    [[noreturn]] void FailRecord(std::string reason) const;

    // After reading: every written field must have been asked for.
    void CheckAllRead() const;

    const std::string& File() const { return file; }
    // "levelData[2]" for key "levelData[2]" of the top object, "reward.value"
    // for key "value" of the nested object "reward".
    std::string FieldPath(std::string_view key) const;

private:
    const nlohmann::json* Take(std::string_view key);
    [[noreturn]] void FailMissing(std::string_view key) const;

    std::string file;
    const nlohmann::json* object;
    std::string path;
    std::vector<std::string> asked;
};

}  // namespace Vantoril::Records
