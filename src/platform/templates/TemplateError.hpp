#pragma once
// A template that cannot be loaded or built. The message names where the
// author has to look: the file, the object, the component and the field, e.g.
//   assets/prefabs/crate.json: object 'Level_1_03/Crate 2', component
//   'CanBeGrabbedObject', field 'force': expected a number, got "heavy"
// Parts that do not apply are empty and left out of the message.
#include <stdexcept>
#include <string>

namespace Platform {

class TemplateError : public std::runtime_error {
public:
    TemplateError(std::string file, std::string objectPath, std::string component,
                  std::string field, std::string reason);
    // An error about a whole file (cannot open it, cannot parse it).
    TemplateError(std::string file, std::string reason);

    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;
    std::string reason;
};

}  // namespace Platform
