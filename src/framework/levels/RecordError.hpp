#pragma once
// An authored data record (a level, a chapter, the catalogue, a skin list, a
// reward track) that cannot be read. The message names the file and, where
// one field is at fault, its path inside the record:
//   assets/chapters/Chapter_1.json: field 'levelData[2]': expected a string, got 7
#include <stdexcept>
#include <string>

namespace Vantoril::Records {

class RecordError : public std::runtime_error {
public:
    RecordError(std::string file, std::string field, std::string reason);
    // An error about the whole file (missing, malformed, inconsistent).
    RecordError(std::string file, std::string reason);

    std::string file;
    std::string field;  // empty for the whole file
    std::string reason;
};

}  // namespace Vantoril::Records
