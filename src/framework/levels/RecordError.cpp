/*
 * Builds an exception whose message joins the file, the field path and the reason, and keeps the
 * three parts readable on their own.
 */
#include "framework/levels/RecordError.hpp"

namespace Vantoril::Records {

namespace {

std::string Compose(const std::string& file, const std::string& field, const std::string& reason) {
    // An empty file and the field "id" give "<record>: field 'id': " followed by the reason.
    std::string message = file.empty() ? std::string("<record>") : file;
    if (!field.empty()) message += ": field '" + field + "'";
    return message + ": " + reason;
}

}  // namespace

// The base class is initialised first, so Compose reads the strings before they are moved into the
// members.
RecordError::RecordError(std::string file, std::string field, std::string reason)
    : std::runtime_error(Compose(file, field, reason)),
      file(std::move(file)),
      field(std::move(field)),
      reason(std::move(reason)) {}

RecordError::RecordError(std::string file, std::string reason)
    : RecordError(std::move(file), {}, std::move(reason)) {}

}  // namespace Vantoril::Records
