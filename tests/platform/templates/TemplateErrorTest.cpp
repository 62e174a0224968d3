// Every way a template file can be wrong is reported at Load, naming the file,
// the object, the component and the field the author has to fix.
#include <gtest/gtest.h>

#include <map>

#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/templates/TemplateResolver.hpp"
#include "platform/templates/TemplateTestSupport.hpp"

namespace TemplateTests {
namespace {

// A prefab with a component on a grandchild, for the override cases.
constexpr const char* kCrate = R"({
  "name": "Crate",
  "components": [ { "type": "Grabbable" } ],
  "children": [ { "name": "Handle", "children": [
      { "name": "Grip", "components": [ { "type": "Grip" } ] } ] } ]
})";

// Wraps the members of a root object named L, which is why the expected object paths begin with L.
// The body is pasted in after a comma, so it must hold at least one member: "rotation": "north"
// becomes { "name": "L", "rotation": "north"}.
std::string Level(const std::string& body) {
    return R"({ "name": "L", )" + body + "}";
}

// One faulty set of files and the error that loading it must give. The object path, component and
// field are compared exactly, the file by its ending and the reason by a part of it.
struct ErrorCase {
    const char* title;
    // Paths are relative to a temporary asset root made anew for each case.
    std::map<std::string, std::string> files;  // relative path -> content
    // The name given to Load, without the .json extension.
    const char* load;
    // This is the file where the mistake was written, not always the one loaded. A bad force in
    // prefabs/heavy.json is blamed on the prefab even when a level loads it, while a bad value in
    // an override is blamed on the level.
    const char* file;  // the end of the named file
    // Object names from the root down, as they stand in the built level, even if the mistake is in
    // a prefab. An instance takes the name given to it, as in L/Crate 2, or else that of its
    // prefab, as in L/Crate; a prefab without a name goes by its file, as in L/a/b/a.
    const char* objectPath;
    // For an unknown type this is the name as written. For an override it is the component the key
    // asks for: Handle:Grip gives Grip, while the object path stays at the instance, L/Crate, and
    // the reason names the inner object.
    const char* component;
    // The JSON key at fault, kept as misspelt if it is unknown. A bad list element is reported
    // under the list's key with its index, counted from 0, in the reason: in [1, "two"] the fault
    // is element 1.
    const char* field;
    const char* reason;  // part of the reason
};

const std::vector<ErrorCase>& Cases() {
    // Built once, on the first call. When adding a case, keep the rest of its files valid, since
    // Load throws a single error and a second mistake could hide the intended one. Two cases are
    // well-formed JSON and still must fail: 1e999 is larger than a double can hold, and 600 nested
    // brackets pass the limit of 512 levels.
    static const std::vector<ErrorCase> cases{
        {"unknown component type",
         {{"levels/bad.json",
           Level(R"("children": [ { "name": "A", "components": [ { "type": "Nope" } ] } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/A",
         "Nope",
         "type",
         "unknown component type"},
        {"missing required field",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Spawner", "count": 2 } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Spawner",
         "levelTemplate",
         "required field is missing"},
        {"wrong value type, written in the prefab",
         {{"prefabs/heavy.json",
           R"({ "name": "Heavy", "components": [ { "type": "Grabbable", "force": "heavy" } ] })"},
          {"levels/bad.json",
           Level(R"("children": [ { "prefab": "heavy", "name": "Crate 2" } ])")}},
         "levels/bad",
         "prefabs/heavy.json",
         "L/Crate 2",
         "Grabbable",
         "force",
         R"(expected a number, got "heavy")"},
        {"wrong value type, written in an override",
         {{"prefabs/crate.json", kCrate},
          {"levels/bad.json", Level(R"("children": [ { "prefab": "crate",
                     "override": { "Handle/Grip:Grip": { "radius": [1] } } } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/Crate/Handle/Grip",
         "Grip",
         "radius",
         "expected a number, got [1]"},
        {"fraction for an integer",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Walker", "steps": 2.5 } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Walker",
         "steps",
         "expected an integer, got 2.5"},
        {"name outside the enum",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Walker", "gait": "Fly" } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Walker",
         "gait",
         R"(expected one of "Walk", "Run", "Swim", got "Fly")"},
        {"bad element of a list",
         {{"levels/bad.json",
           Level(R"("components": [ { "type": "Walker", "waypoints": [1, "two"] } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Walker",
         "waypoints",
         "element 1: expected an integer"},
        {"unknown field, with the likely intended one",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Walker", "sped": 3 } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Walker",
         "sped",
         "unknown field (did you mean 'speed'?)"},
        {"unknown field beside fields that were read",
         {{"levels/bad.json",
           Level(R"("components": [ { "type": "Walker", "speed": 3, "gait": "Run",
                                      "waypionts": [1] } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Walker",
         "waypionts",
         "unknown field (did you mean 'waypoints'?)"},
        {"unknown field beside references",
         {{"levels/bad.json", Level(R"("children": [ { "name": "A" } ],
             "components": [ { "type": "Follower", "target": "A", "path": ["A"],
                               "targt": "A" } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Follower",
         "targt",
         "unknown field (did you mean 'target'?)"},
        {"field on a component that reads none",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Marker", "size": 1 } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Marker",
         "size",
         "unknown field"},
        {"unknown layer",
         {{"levels/bad.json", Level(R"("children": [ { "name": "A", "layer": "Lava" } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/A",
         "",
         "layer",
         R"(unknown layer "Lava")"},
        {"position of two numbers",
         {{"levels/bad.json", Level(R"("children": [ { "name": "A", "position": [1, 2] } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/A",
         "",
         "position",
         "expected an array of 3 numbers"},
        {"rotation that is not angles",
         {{"levels/bad.json", Level(R"("rotation": "north")")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "",
         "rotation",
         "expected Euler angles"},
        {"unknown node key",
         {{"levels/bad.json", Level(R"("children": [ { "name": "A", "postion": [1, 2, 3] } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/A",
         "",
         "postion",
         "unknown key"},
        {"override of a component the object lacks",
         {{"prefabs/crate.json", kCrate},
          {"levels/bad.json",
           Level(R"("children": [ { "prefab": "crate", "override": { "Handle:Grip": {} } } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/Crate",
         "Grip",
         "override",
         "no Grip component on 'L/Crate/Handle'"},
        {"override of an object the prefab lacks",
         {{"prefabs/crate.json", kCrate},
          {"levels/bad.json",
           Level(R"("children": [ { "prefab": "crate", "override": { "Lid:Grip": {} } } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/Crate",
         "",
         "override",
         "no object 'Lid'"},
        {"reference to no object",
         {{"levels/bad.json",
           Level(R"("components": [ { "type": "Follower", "target": "Missing/Thing" } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Follower",
         "target",
         "no object 'Missing/Thing' below 'L'"},
        {"reference to an object without the component",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Follower", "grip": "A" } ],
                                       "children": [ { "name": "A" } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L",
         "Follower",
         "grip",
         "object 'L/A' has no Grip"},
        {"prefab cycle",
         {{"prefabs/a.json", R"({ "children": [ { "prefab": "b" } ] })"},
          {"prefabs/b.json", R"({ "children": [ { "prefab": "a" } ] })"},
          {"levels/bad.json", Level(R"("children": [ { "prefab": "a" } ])")}},
         "levels/bad",
         "prefabs/b.json",
         "L/a/b/a",
         "",
         "prefab",
         "prefab cycle: levels/bad.json -> prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
        {"prefab holding itself, loaded directly",
         {{"prefabs/self.json", R"({ "children": [ { "prefab": "self", "name": "Inner" } ] })"}},
         "prefabs/self",
         "prefabs/self.json",
         "self/Inner",
         "",
         "prefab",
         "prefab cycle"},
        {"malformed JSON",
         {{"levels/bad.json", "{\n  \"name\": \"L\",\n  \"children\": [ { \"name\": } ]\n}\n"}},
         "levels/bad",
         "levels/bad.json",
         "",
         "",
         "",
         "malformed JSON at line 3"},
        {"malformed JSON in a prefab",
         {{"prefabs/broken.json", "{ \"name\": \"B\"\n  \"children\": [] }"},
          {"levels/bad.json", Level(R"("children": [ { "prefab": "broken" } ])")}},
         "levels/bad",
         "prefabs/broken.json",
         "",
         "",
         "",
         "malformed JSON at line 2"},
        {"a number beyond a double",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Walker", "speed": 1e999 } ])")}},
         "levels/bad",
         "levels/bad.json",
         "",
         "",
         "",
         "malformed JSON: number overflow parsing '1e999'"},
        {"a field nested deeper than a file may be",
         {{"levels/bad.json", Level(R"("components": [ { "type": "Walker", "waypoints": )" +
                                    std::string(600, '[') + std::string(600, ']') + "}]")}},
         "levels/bad",
         "levels/bad.json",
         "",
         "",
         "",
         "nested deeper than 512 levels"},
        {"missing prefab file",
         {{"levels/bad.json", Level(R"("children": [ { "prefab": "ghost", "name": "G" } ])")}},
         "levels/bad",
         "levels/bad.json",
         "L/G",
         "",
         "prefab",
         "prefabs/ghost.json"},
        {"missing template file",
         {},
         "levels/none",
         "levels/none.json",
         "",
         "",
         "",
         "no such template file"},
    };
    return cases;
}

using TemplateErrors = TemplateTest;

TEST_F(TemplateErrors, LoadNamesTheFileObjectComponentAndField) {
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.title);
        // Each case gets its own directory and library, so no file or loaded template carries over
        // from the case before.
        TempAssets assets;
        for (const auto& [path, text] : c.files) assets.Write(path, text);
        TemplateLibrary library(assets.root);
        try {
            library.Load(c.load);
            // This records a failure without leaving the test, so the remaining cases still run.
            // An exception of another type is not caught below and would end the whole test.
            ADD_FAILURE() << "loaded without an error";
            continue;
        } catch (const TemplateError& e) {
            const std::string message = e.what();
            // The root differs from run to run, so the name is checked from both ends: here its
            // ending, and next that it starts with the root, written with forward slashes.
            EXPECT_TRUE(e.file.ends_with(c.file)) << e.file;
            EXPECT_EQ(e.file.find(assets.root.generic_string()), 0u) << e.file;
            EXPECT_EQ(e.objectPath, c.objectPath);
            EXPECT_EQ(e.component, c.component);
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
            EXPECT_EQ(message.find(e.file + ": "), 0u) << message;
            // Tests the first character, so a case that expects no object path skips this check.
            // The component's place in the message is not checked in this loop; the message test
            // at the end covers it.
            if (*c.objectPath) {
                EXPECT_NE(message.find("object '" + std::string(c.objectPath) + "'"),
                          std::string::npos)
                    << message;
            }
            if (*c.field) {
                EXPECT_NE(message.find("field '" + std::string(c.field) + "'"), std::string::npos)
                    << message;
            }
        }
    }
}

// Every level of objects is a frame in the loader and in every walk over
// the built objects: thousands of them overflowed the stack.
TEST_F(TemplateErrors, ObjectsNestedTooDeeplyAreAnErrorNamingWhere) {
    // Builds L with a chain of single children below it, the root not being counted. A depth of 2
    // gives { "name": "L", "children": [ { "name": "n1", "children": [ { "name": "n2" } ] } ] }.
    const auto chain = [](int depth) {
        std::string open, close;
        for (int i = 1; i <= depth; ++i) {
            open += R"(, "children": [ { "name": "n)" + std::to_string(i) + "\"";
            close += " } ]";
        }
        return R"({ "name": "L")" + open + close + " }";
    };
    TempAssets assets;
    // The limit itself must still load and one more must not, which pins the comparison against
    // being off by one.
    assets.Write("levels/deepest.json", chain(TemplateResolver::kMaxDepth));
    assets.Write("levels/deeper.json", chain(TemplateResolver::kMaxDepth + 1));
    // Each object adds two JSON levels, its array and itself, so 200 objects make 401 levels. That
    // is under the parser's 512, so this file reaches the check on object depth.
    assets.Write("levels/deep.json", chain(200));
    // With 8000 objects the file has 16001 JSON levels, so the parser's limit stops it before any
    // object is built.
    assets.Write("levels/deepest_file.json", chain(8000));
    TemplateLibrary library(assets.root);
    EXPECT_NO_THROW(library.Load("levels/deepest"));
    try {
        library.Load("levels/deepest_file");
        ADD_FAILURE() << "loaded without an error";
    } catch (const TemplateError& e) {
        // The reason is compared whole here, so it must carry no line number or other addition.
        EXPECT_EQ(e.reason, "malformed JSON: nested deeper than 512 levels");
    }
    for (const char* name : {"levels/deeper", "levels/deep"}) {
        SCOPED_TRACE(name);
        try {
            library.Load(name);
            ADD_FAILURE() << "loaded without an error";
        } catch (const TemplateError& e) {
            EXPECT_TRUE(e.file.ends_with(std::string(name) + ".json")) << e.file;
            // Both files are refused at the same place: n64 is the last object allowed, and its
            // children key would open level 65. The chain of 200 shows that loading stops there
            // instead of going on to the bottom.
            EXPECT_TRUE(e.objectPath.ends_with("/n64")) << e.objectPath;
            EXPECT_EQ(e.field, "children");
            // The number is spelled out, so a change of kMaxDepth has to be made here and in the
            // n64 above as well.
            EXPECT_EQ(e.reason, "objects nested deeper than 64 levels");
        }
    }
}

TEST_F(TemplateErrors, MessageReadsAsOneLineForTheAuthor) {
    // The error is built directly, without a file, to fix the order and punctuation of the whole
    // message. The loop over the cases looks only for parts of it.
    const TemplateError e("assets/prefabs/crate.json", "Level_1_03/Crate 2", "CanBeGrabbedObject",
                          "force", R"(expected a number, got "heavy")");
    EXPECT_STREQ(e.what(),
                 "assets/prefabs/crate.json: object 'Level_1_03/Crate 2', component "
                 "'CanBeGrabbedObject', field 'force': expected a number, got \"heavy\"");
    // With just a file and a reason, the object, component and field parts drop out along with
    // their commas.
    EXPECT_STREQ(TemplateError("a.json", "no such template file").what(),
                 "a.json: no such template file");
}

}  // namespace
}  // namespace TemplateTests
