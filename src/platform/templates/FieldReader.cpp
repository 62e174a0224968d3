/*
 * Turns the JSON fields of one template component into typed values and reports what does not fit
 * as a TemplateError naming file, object, component and field. The Convert overloads return an
 * empty string on success and the reason otherwise. Lookups through Take mark a field as read, so
 * that CheckAllRead can refuse the ones nobody asked for. Object references are only queued during
 * reading; ResolveReferences finds their targets and binds them afterwards, when the objects they
 * name must exist.
 */
#include "platform/templates/FieldReader.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/scene/TypeName.hpp"
#include "platform/templates/TemplateError.hpp"

namespace Platform {

namespace FieldValues {

namespace {

// On failure `out` may be partly filled; the callers pass a local array, so their own target stays
// unchanged.
bool ReadNumbers(const nlohmann::json& json, std::size_t count, float* out) {
    if (!json.is_array() || json.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!json[i].is_number()) return false;
        const double d = json[i].get<double>();
        // Checked before the cast, because converting a double outside the range of float is
        // undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

}  // namespace

std::string Describe(const nlohmann::json& json) {
    constexpr std::size_t kLongest = 60;
    std::string text = json.dump();
    // A dump of 61 bytes or more becomes its first 57 plus three dots, 60 in all.
    if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
    return text;
}

std::string Convert(const nlohmann::json& json, bool& out) {
    if (!json.is_boolean()) return "expected true or false, got " + Describe(json);
    out = json.get<bool>();
    return {};
}

std::string Convert(const nlohmann::json& json, int& out) {
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    if (json.is_number_integer() || json.is_number_unsigned() || json.is_number_float()) {
        // A double holds every int exactly, so the range test is exact: 3000000000 is refused
        // before it is narrowed, and 2.5 fails the trunc test.
        const double d = json.get<double>();
        // 30.0 is as good as 30: editors that write every number as a float
        // should not make integer fields unreadable.
        if (std::isfinite(d) && std::trunc(d) == d && d >= kMin && d <= kMax) {
            out = json.is_number_float() ? static_cast<int>(d) : json.get<int>();
            return {};
        }
    }
    return "expected an integer, got " + Describe(json);
}

std::string Convert(const nlohmann::json& json, float& out) {
    if (!json.is_number()) return "expected a number, got " + Describe(json);
    const double d = json.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return "expected a number in the range of a float, got " + Describe(json);
    out = static_cast<float>(d);
    return {};
}

std::string Convert(const nlohmann::json& json, double& out) {
    if (!json.is_number()) return "expected a number, got " + Describe(json);
    out = json.get<double>();
    return {};
}

std::string Convert(const nlohmann::json& json, std::string& out) {
    if (!json.is_string()) return "expected a string, got " + Describe(json);
    out = json.get<std::string>();
    return {};
}

std::string Convert(const nlohmann::json& json, Vector2& out) {
    float v[2];
    if (!ReadNumbers(json, 2, v)) return "expected an array of 2 numbers, got " + Describe(json);
    out = Vector2(v[0], v[1]);
    return {};
}

std::string Convert(const nlohmann::json& json, Vector3& out) {
    float v[3];
    if (!ReadNumbers(json, 3, v)) return "expected an array of 3 numbers, got " + Describe(json);
    out = Vector3(v[0], v[1], v[2]);
    return {};
}

std::string Convert(const nlohmann::json& json, Quaternion& out) {
    float v[3];
    if (!ReadNumbers(json, 3, v))
        return "expected Euler angles [x, y, z] in degrees, got " + Describe(json);
    out = Euler(Vector3(v[0], v[1], v[2]));
    return {};
}

std::string Convert(const nlohmann::json& json, Color& out) {
    // Alpha starts at 1 and keeps that value when only three numbers are given: [1, 0.5, 0]
    // becomes (1, 0.5, 0, 1).
    float v[4] = {1, 1, 1, 1};
    const std::size_t count = json.is_array() ? json.size() : 0;
    if ((count != 3 && count != 4) || !ReadNumbers(json, count, v))
        return "expected a color [r, g, b] or [r, g, b, a], got " + Describe(json);
    out = Color{v[0], v[1], v[2], v[3]};
    return {};
}

}  // namespace FieldValues

namespace {

// Counts the fewest insertions, deletions and substitutions that turn one text into the other,
// ignoring case: "sped" to "speed" is 1, "Speed" to "speed" is 0. One row is enough: after pass i,
// row[j] is the distance between the first i characters of a and the first j of b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since the next column needs it as its diagonal.
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

FieldReader::FieldReader(const TemplateComponent& component, const std::string& objectPath,
                         GameObject& owner, std::vector<PendingReference>& references)
    : component(component), objectPath(objectPath), owner(owner), references(references) {
    // The first kInlineFields fields are tracked as bits of takenInline; the vector is allocated
    // only for a component with more.
    if (component.fields.size() > kInlineFields)
        takenMore.assign(component.fields.size() - kInlineFields, false);
}

// The new reader starts with no field taken and queues its references in `discarded`, so a second
// read does not add them to the real list again.
FieldReader FieldReader::NotingKeys(std::vector<PendingReference>& discarded) const {
    FieldReader noting(component, objectPath, owner, discarded);
    noting.noteAsked = true;
    return noting;
}

void FieldReader::MarkTaken(std::size_t field) {
    // Keeps takenCount a count of distinct fields, even when a component reads the same key twice.
    if (IsTaken(field)) return;
    ++takenCount;
    if (field < kInlineFields)
        takenInline |= std::uint64_t{1} << field;
    else
        takenMore[field - kInlineFields] = true;
}

const TemplateField* FieldReader::Take(std::string_view key) {
    // Noted even when the field is absent: the key a misspelt field was meant to match is one that
    // is not found.
    if (noteAsked) asked.emplace_back(key);
    for (std::size_t i = 0; i < component.fields.size(); ++i)
        if (component.fields[i].name == key) {
            MarkTaken(i);
            return &component.fields[i];
        }
    return nullptr;
}

// Does not mark the field as read, so a field that is only tested for still fails CheckAllRead.
bool FieldReader::Has(std::string_view key) const {
    return component.FindField(key) != nullptr;
}

const nlohmann::json* FieldReader::Raw(std::string_view key) {
    const TemplateField* f = Take(key);
    return f ? &f->value : nullptr;
}

void FieldReader::Fail(const TemplateField& f, std::string reason) const {
    throw TemplateError(f.file, objectPath, component.type, f.name, std::move(reason));
}

void FieldReader::Fail(std::string_view key, std::string reason) const {
    const TemplateField* f = component.FindField(key);
    // A field carries its own file, which is the one to blame; without such a field the
    // component's file is named.
    throw TemplateError(f ? f->file : component.file, objectPath, component.type, std::string(key),
                        std::move(reason));
}

void FieldReader::FailMissing(std::string_view key) const {
    throw TemplateError(component.file, objectPath, component.type, std::string(key),
                        "required field is missing");
}

// Throws for the first unread field. Suggestions appear only on a reader made by NotingKeys,
// because `asked` stays empty otherwise.
void FieldReader::CheckAllRead() const {
    for (std::size_t i = 0; i < component.fields.size(); ++i) {
        if (IsTaken(i)) continue;
        const TemplateField& f = component.fields[i];
        std::string reason = "unknown field";
        const std::string* best = nullptr;
        std::size_t bestDistance = 3;  // further than this is not a typo
        // The comparison is strict, so a key needs a distance of 2 or less, and the earliest asked
        // wins a tie.
        for (const std::string& known : asked)
            if (const std::size_t d = EditDistance(f.name, known); d < bestDistance) {
                best = &known;
                bestDistance = d;
            }
        if (best) reason += " (did you mean '" + *best + "'?)";
        Fail(f, reason);
    }
}

std::string FieldReader::PathOf(const TemplateField& f, const nlohmann::json& value) const {
    if (!value.is_string())
        Fail(f, "expected an object path (text), got " + FieldValues::Describe(value));
    std::string_view path = value.get_ref<const std::string&>();
    // "/a/b", "./a/b" and "a/b/" all mean a/b below the root.
    while (true) {
        if (path.starts_with('/'))
            path.remove_prefix(1);
        else if (path.starts_with("./"))
            path.remove_prefix(2);
        else
            break;
    }
    while (path.ends_with('/')) path.remove_suffix(1);
    // "." and "/" both end as an empty path, which ResolveReferences takes as the scope object
    // itself.
    if (path == ".") path = {};
    return std::string(path);
}

// The entry holds pointers to the owner, field, component and object path, so these must stay
// alive and in place until ResolveReferences has run.
void FieldReader::Defer(const TemplateField& f, std::string path, std::string element,
                        std::function<std::string(GameObject&)> bind) {
    references.push_back(PendingReference{&owner, f.scopeUp, std::move(path), &f, &component,
                                          &objectPath, std::move(element), std::move(bind)});
}

bool FieldReader::Reference(std::string_view key, GameObject*& target) {
    const TemplateField* f = Take(key);
    if (!f) return false;
    // True means the field is present, not that a target will be set: null leaves `target` as it
    // was.
    if (f->value.is_null()) return true;
    // The target is captured by reference and written only on resolving, so it must not move or be
    // destroyed before then.
    Defer(*f, PathOf(*f, f->value), {}, [&target](GameObject& object) {
        target = &object;
        return std::string();
    });
    return true;
}

bool FieldReader::Reference(std::string_view key, std::vector<GameObject*>& targets) {
    const TemplateField* f = Take(key);
    if (!f) return false;
    if (!f->value.is_array())
        Fail(*f, "expected an array of object paths, got " + FieldValues::Describe(f->value));
    // Sized once, before any slot address is taken; resizing the vector before the references are
    // resolved would leave those pointers dangling. Null entries keep their place: ["a", null,
    // "b"] gives three slots, the middle one null.
    targets.assign(f->value.size(), nullptr);
    for (std::size_t i = 0; i < f->value.size(); ++i) {
        if (f->value[i].is_null()) continue;
        GameObject** slot = &targets[i];
        Defer(*f, PathOf(*f, f->value[i]), "element " + std::to_string(i),
              [slot](GameObject& object) {
                  *slot = &object;
                  return std::string();
              });
    }
    return true;
}

std::string FieldReader::MissingComponent(GameObject& object, const std::type_info& type) {
    return "object '" + object.Path() + "' has no " + ShortTypeName(type) + " component";
}

namespace {

[[noreturn]] void FailReference(const PendingReference& r, const std::string& problem) {
    throw TemplateError(r.field->file, *r.objectPath, r.component->type, r.field->name,
                        r.element.empty() ? problem : r.element + ": " + problem);
}

}  // namespace

void FieldReader::ResolveReferences(const std::vector<PendingReference>& references) {
    for (const PendingReference& r : references) {
        GameObject* scope = r.owner;
        // Climbs scopeUp parents but stops at the topmost object: a scopeUp of 5 with two
        // ancestors ends at the second.
        for (int i = 0; i < r.scopeUp && scope->Parent(); ++i) scope = scope->Parent();
        GameObject* target = r.path.empty() ? scope : scope->Find(r.path);
        if (!target) FailReference(r, "no object '" + r.path + "' below '" + scope->Path() + "'");
        // The bind function returns the reason it refuses a target, or an empty text. The first
        // failure throws, leaving earlier references bound and later ones untouched.
        if (std::string problem = r.bind(*target); !problem.empty()) FailReference(r, problem);
    }
}

}  // namespace Platform
