/*
 * Builds the message for a template failure from its parts and keeps each part as a member too, so
 * a caller can read them separately.
 */
#include "platform/templates/TemplateError.hpp"

namespace Platform {

namespace {

std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& component, const std::string& field,
                    const std::string& reason) {
    std::string where;
    // Object "A" and field "f" with no component give: object 'A', field 'f'. The comma depends on
    // the text so far, so a skipped part leaves no stray separator.
    const auto add = [&where](const char* label, const std::string& value) {
        if (value.empty()) return;
        if (!where.empty()) where += ", ";
        where += label;
        where += " '" + value + "'";
    };
    add("object", objectPath);
    add("component", component);
    add("field", field);
    std::string message = file.empty() ? std::string("<template>") : file;
    if (!where.empty()) message += ": " + where;
    return message + ": " + reason;
}

}  // namespace

// The base class is initialised first, so Compose reads the strings before the members move them
// away.
TemplateError::TemplateError(std::string file, std::string objectPath, std::string component,
                             std::string field, std::string reason)
    : std::runtime_error(Compose(file, objectPath, component, field, reason)),
      file(std::move(file)),
      objectPath(std::move(objectPath)),
      component(std::move(component)),
      field(std::move(field)),
      reason(std::move(reason)) {}

TemplateError::TemplateError(std::string file, std::string reason)
    : TemplateError(std::move(file), {}, {}, {}, std::move(reason)) {}

}  // namespace Platform
