/*
 * Checks how loading a scene fails: that faulty data ends in a DataError and that its message
 * leads the reader to the fault. A table of small scene texts goes through LoadSceneString, and
 * the whole message is compared, so a change of wording in the loader needs a change here. The
 * later tests cover the limits on nesting and file size, then faults in template files and the
 * folders template paths may reach, with real files in a temporary folder. Each test registers its
 * component types anew before it loads.
 */
#include <gtest/gtest.h>

#include "data/TestComponents.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneData.h"
#include "engine/data/TemplateLibrary.h"
#include "services/TempDir.h"

namespace datatest {
namespace {

// A component whose field takes a name that scene data keeps for itself.
struct Clash : Component {
    int type = 0;
    // In scene data the key "type" names the component's class, so a field of that name would have
    // to share the key. The ReservedFieldName case expects the loader to refuse it.
    void Reflect(Fields& f) override { f.Field("type", type); }
};

// The name becomes part of the GoogleTest name, so it must be unique in the table and made of
// letters, digits or '_'. The message is the complete text of the error, not a part of it.
struct ErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this function through the namespace of ErrorCase, so it has to stay beside the
// type. Without it a failing case would be shown as the bytes of its pointers.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Each case is one scene file with one fault; `K(...)` wraps its Kitchen fields.
#define K(fields) R"({ "objects": [ { "name": "Stage", "children": [ { "name": "Kit", "components": [ { "type": "Kitchen", )" fields R"( } ] } ] }, { "name": "Box", "components": [ { "type": "Marker" } ] } ] })"

// A message reads from the outside in: file, object path, component type, field, fault. An object
// without a usable name is given by its position, as in "A/children[0]", and a list element by its
// index, as in "slots[1]". In the scene that K builds, Kitchen sits on Stage/Kit and the only
// Marker on Box. So "/Stage/Kid" fails because there is no such object, while "Stage/Kit" is found
// and fails for want of a Marker. SameKeyInSiblingsIsFine repeats "name" in two objects and
// expects the complaint about "bad" instead, which shows that duplicates are judged within one
// object.
const ErrorCase kCases[] = {
    {"BadJson", R"({ "objects": [ } )",
     "level.json: line 1, column 16: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    {"NumberOverflow", R"({ "objects": [ 1e999 ] })", "level.json: number overflow parsing '1e999'"},
    {"DuplicateKey", R"({ "objects": [], "objects": [] })", R"(level.json: duplicate key "objects")"},
    {"NotAnObject", "[]", "level.json: expected an object"},
    {"UnknownTopKey", R"({ "object": [] })", R"(level.json: unknown key "object")"},
    {"UnknownSettingsKey", R"({ "settings": { "fixedDt": 1 } })", R"(level.json: settings: unknown key "fixedDt")"},
    {"BadFixedDelta", R"({ "settings": { "fixedDelta": 0 } })", "level.json: settings: fixedDelta: expected a number of seconds from 0.001 to 0.1"},
    // A step so small or a step cap so high that a frame never ends; a step longer than a frame.
    {"TinyFixedDelta", R"({ "settings": { "fixedDelta": 1e-30 } })", "level.json: settings: fixedDelta: expected a number of seconds from 0.001 to 0.1"},
    {"HugeFixedDelta", R"({ "settings": { "fixedDelta": 1e30 } })", "level.json: settings: fixedDelta: expected a number of seconds from 0.001 to 0.1"},
    {"EndlessFixedSteps", R"({ "settings": { "maxFixedStepsPerFrame": 2000000000 } })", "level.json: settings: maxFixedStepsPerFrame: expected an integer from 1 to 100"},
    // Placements beyond what physics and the navigation grid can hold.
    {"FarPosition", R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "position": [0, 0, 1e38] } ] } ] })",
     "level.json: A/B: position[2]: 1e+38 is outside -100000 to 100000"},
    {"HugeScale", R"({ "objects": [ { "name": "A", "scale": [-20000, 1, 1] } ] })", "level.json: A: scale[0]: -20000 is outside -10000 to 10000"},
    {"NestedDuplicateKey", R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "tag": "x", "tag": "y" } ] } ] })",
     R"(level.json: duplicate key "tag")"},
    {"SameKeyInSiblingsIsFine", R"({ "objects": [ { "name": "A" }, { "name": "A", "bad": 1 } ] })", R"(level.json: A: unknown key "bad")"},
    {"UnknownObjectKey", R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "positon": [0, 0, 0] } ] } ] })",
     R"(level.json: A/B: unknown key "positon")"},
    {"MissingName", R"({ "objects": [ { "name": "A", "children": [ {} ] } ] })", R"(level.json: A/children[0]: missing "name")"},
    {"NameWithSlash", R"({ "objects": [ { "name": "A/B" } ] })",
     R"(level.json: objects[0]: name: must not be empty or ".", nor contain "/")"},
    {"BadPosition", R"({ "objects": [ { "name": "A", "position": [0, 0] } ] })",
     "level.json: A: position: expected an array of 3 numbers"},
    {"BadRotation", R"({ "objects": [ { "name": "A", "rotation": [0, 0, 0, 0] } ] })",
     "level.json: A: rotation: expected [x, y, z] Euler degrees or an [x, y, z, w] quaternion"},
    {"MissingType", R"({ "objects": [ { "name": "A", "components": [ {} ] } ] })",
     R"(level.json: A: components[0]: missing "type")"},
    {"UnknownType", R"({ "objects": [ { "name": "A", "components": [ { "type": "Kichen" } ] } ] })",
     R"(level.json: A: components[0]: unknown component type "Kichen")"},
    {"BadEnabled", K(R"("enabled": 1)"), "level.json: Stage/Kit: Kitchen: enabled: expected a boolean"},
    {"UnknownField", K(R"("speeed": 1)"), R"(level.json: Stage/Kit: Kitchen: unknown field "speeed")"},
    {"UnknownNestedField", K(R"("slots": [ {}, { "cout": 1 } ])"),
     R"(level.json: Stage/Kit: Kitchen: slots[1]: unknown field "cout")"},
    {"WrongKindBool", K(R"("flag": "yes")"), "level.json: Stage/Kit: Kitchen: flag: expected a boolean"},
    {"WrongKindInt", K(R"("count": 1.5)"), "level.json: Stage/Kit: Kitchen: count: expected an integer"},
    {"IntOutOfRange", K(R"("count": 3000000000)"), "level.json: Stage/Kit: Kitchen: count: out of range"},
    {"WrongKindFloat", K(R"("speed": "fast")"), "level.json: Stage/Kit: Kitchen: speed: expected a number"},
    {"FloatOutOfRange", K(R"("speed": 1e300)"), "level.json: Stage/Kit: Kitchen: speed: out of range"},
    {"WrongKindVector", K(R"("v3": [1, 2])"), "level.json: Stage/Kit: Kitchen: v3: expected an array of 3 numbers"},
    {"WrongKindList", K(R"("numbers": 3)"), "level.json: Stage/Kit: Kitchen: numbers: expected an array"},
    {"WrongKindStruct", K(R"("slot": [])"), "level.json: Stage/Kit: Kitchen: slot: expected an object"},
    {"AboveMaximum", K(R"("count": 11)"), "level.json: Stage/Kit: Kitchen: count: 11 is above the maximum 10"},
    {"BelowMinimum", K(R"("speed": -0.5)"), "level.json: Stage/Kit: Kitchen: speed: -0.5 is below the minimum 0"},
    {"VectorElementLimit", K(R"("v3": [0, 101, 0])"), "level.json: Stage/Kit: Kitchen: v3[1]: 101 is above the maximum 100"},
    {"ListElementLimit", K(R"("numbers": [1, 100])"), "level.json: Stage/Kit: Kitchen: numbers[1]: 100 is above the maximum 99"},
    {"NestedLimit", K(R"("slots": [ { "count": -1 } ])"),
     "level.json: Stage/Kit: Kitchen: slots[0].count: -1 is below the minimum 0"},
    {"UnknownEnumName", K(R"("mood": "Happy")"), R"(level.json: Stage/Kit: Kitchen: mood: "Happy" is not one of Calm, Angry)"},
    {"UnknownEnumNumber", K(R"("mood": 3)"), "level.json: Stage/Kit: Kitchen: mood: 3 is not one of Calm (0), Angry (5)"},
    {"EnumWithoutNames", K(R"("plain": "B")"), "level.json: Stage/Kit: Kitchen: plain: expected an integer"},
    {"WrongKindReference", K(R"("object": 3)"), "level.json: Stage/Kit: Kitchen: object: expected an object path or null"},
    {"DanglingReference", K(R"("object": "/Stage/Kid")"), R"(level.json: Stage/Kit: Kitchen: object: "/Stage/Kid" names no object)"},
    {"TrailingSlash", K(R"("object": "Stage/")"), R"(level.json: Stage/Kit: Kitchen: object: "Stage/" names no object)"},
    {"DotInASceneFile", K(R"("object": ".")"), R"(level.json: Stage/Kit: Kitchen: object: "." names no object)"},
    {"WrongComponentType", K(R"("marker": "Stage/Kit")"), R"(level.json: Stage/Kit: Kitchen: marker: "Stage/Kit" has no Marker)"},
    {"WrongComponentTypeInList", K(R"("markers": ["Box", "Stage"])"),
     R"(level.json: Stage/Kit: Kitchen: markers[1]: "Stage" has no Marker)"},
    {"MissingTemplateFile", K(R"("prefab": "templates/Crate.json")"),
     R"(level.json: Stage/Kit: Kitchen: prefab: cannot open template file "templates/Crate.json")"},
    {"WrongKindTemplate", K(R"("prefab": true)"), "level.json: Stage/Kit: Kitchen: prefab: expected a template file path or null"},
    {"ReservedFieldName", R"({ "objects": [ { "name": "A", "components": [ { "type": "Clash" } ] } ] })",
     "level.json: A: Clash: type: this field name is kept for scene data"},
};
#undef K

class LoaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LoaderErrors, NameThePlaceAndTheFault) {
    ComponentTypes types;
    RegisterTestTypes(types);
    // Needed by the ReservedFieldName case alone; the shared test types do not clash.
    types.Register<Clash>("Clash");
    try {
        // No file is read here: "level.json" is just the name that the messages begin with.
        LoadSceneString(GetParam().text, "level.json", types);
        FAIL() << "loaded";
    } catch (const DataError& e) {
        // Making a std::string of one side compares the characters; two plain char pointers would
        // be compared by address.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The lambda names each test after its case, for example
// Table/LoaderErrors.NameThePlaceAndTheFault/BadJson, so a single case can be picked by a filter
// and keeps its name when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Table, LoaderErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nesting up to the limit loads; one level more is an error, before anything walks the tree.
TEST(LoaderLimits, NestingDeeperThanTheLimitIsAnError) {
    ComponentTypes types;
    RegisterTestTypes(types);
    // Puts that many arrays inside each other as the value of "numbers": a depth of 2 gives [[]].
    auto nested = [](int depth) {
        return R"({ "objects": [ { "name": "A", "components": [ { "type": "Kitchen", "numbers": )" +
               std::string(depth, '[') + std::string(depth, ']') + " } ] } ] }";
    };
    // Five containers hold the field (the file's object, "objects", the object, "components",
    // the component), so 124 arrays in it reach the limit of 128 and 125 go past it.
    try {
        LoadSceneString(nested(124), "level.json", types);
        FAIL() << "loaded";
    } catch (const DataError& e) {
        // This load has to fail too, since "numbers" holds integers and not arrays. What matters
        // is that the error is not the one about depth.
        EXPECT_STRNE(e.what(), "level.json: nested deeper than 128 levels") << "the limit is not reached yet";
    }
    try {
        LoadSceneString(nested(125), "level.json", types);
        FAIL() << "loaded";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "level.json: nested deeper than 128 levels");
    }
}

// A file bigger than any level is refused by its size, without parsing it.
TEST(LoaderLimits, AFileAboveTheSizeLimitIsAnError) {
    ComponentTypes types;
    RegisterTestTypes(types);
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "huge.json";
    // Whole entries are added until the text has passed the limit, and the last one closes the
    // list without a comma. The result is well-formed JSON, so its size is the one thing to
    // complain about.
    std::string text = R"({ "objects": [ )";
    while (text.size() <= kMaxDataFileBytes) text += R"({ "name": "x" }, )";
    text += R"({ "name": "x" } ] })";
    WriteBytes(file, text);
    try {
        LoadSceneFile(file, types);
        FAIL() << "loaded";
    } catch (const DataError& e) {
        // The expected byte count comes from the text itself, so it stays right if the limit
        // constant changes; the "16 MiB" in the wording would then have to be changed by hand.
        EXPECT_EQ(std::string(e.what()), file.string() + ": the file is " + std::to_string(text.size()) +
                                             " bytes; a level or template file may be at most 16 MiB");
    }
}

// Errors inside a template name the template file and the path inside it.
TEST(LoaderTemplateErrors, NameTheTemplateFile) {
    ComponentTypes types;
    RegisterTestTypes(types);
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "t");
    // The prefab path is relative to the level's own folder, so it leads to t/Crate.json beside
    // the level file.
    WriteBytes(dir.Path() / "level.json", R"({ "objects": [ { "name": "Stage", "components": [
        { "type": "Kitchen", "prefab": "t/Crate.json" } ] } ] })");
    const std::string level = (dir.Path() / "level.json").string(), crate = (dir.Path() / "t/Crate.json").string();
    // The first text breaks off after 19 characters, so its end is reported at column 20. "/Stage"
    // draws the complaint about a missing Marker rather than a missing object, so a path with a
    // leading slash does find the level's Stage from inside a template. "../Lid.json" starts from
    // the template's folder t, not from the level's, and the message shows the path with the step
    // up already resolved.
    const std::pair<const char*, std::string> cases[] = {
        {R"({ "name": "Crate", )", crate + ": line 1, column 20: syntax error while parsing object key - unexpected end of input; expected string literal"},
        {R"({ "name": "Crate", "children": [ { "name": "Lid", "components": [ { "type": "Kitchen", "object": "Crate/Lid" } ] } ] })",
         crate + R"(: Crate/Lid: Kitchen: object: "Crate/Lid" names no object)"},  // paths start below the root
        {R"({ "name": "Crate", "components": [ { "type": "Kitchen", "marker": "/Stage" } ] })",
         crate + R"(: Crate: Kitchen: marker: "/Stage" has no Marker)"},
        {R"({ "name": "Crate", "components": [ { "type": "Kitchen", "prefab": "../Lid.json" } ] })",
         crate + R"(: Crate: Kitchen: prefab: cannot open template file ")" + (dir.Path() / "Lid.json").string() + "\""},
    };
    // The level stays the same and only the template is rewritten, so each load has to read the
    // template file again. ADD_FAILURE lets the remaining cases run, where FAIL would leave the
    // test.
    for (const auto& [text, message] : cases) {
        WriteBytes(dir.Path() / "t/Crate.json", text);
        try {
            LoadSceneFile(level, types);
            ADD_FAILURE() << "loaded " << text;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    std::filesystem::remove(dir.Path() / "level.json");
    // The inner catch checks the message and throws the error again, because EXPECT_THROW sees
    // only the type of what leaves the statement.
    EXPECT_THROW(
        try { LoadSceneFile(level, types); } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), level + ": cannot open the file");
            throw;
        },
        DataError);
}

// A level's template paths reach only its own folder tree (for a level in a set's levels/
// folder, the set, templates/ beside it) and the game's data folder: a level may come from
// anyone, so it must not open the player's other files, by path, by climbing out or through a
// link. A file it may open but cannot parse is reported without its text.
TEST(LoaderTemplateErrors, PathsStayInsideTheLevelsTreeAndTheGamesData) {
    ComponentTypes types;
    RegisterTestTypes(types);
    TempDir dir;
    namespace fs = std::filesystem;
    for (const char* folder : {"set/levels", "set/templates", "outside", "game"}) fs::create_directories(dir.Path() / folder);
    // The same valid template is written to all three places, so whether a case loads depends on
    // where the file lies and not on what it holds.
    const std::string crate = R"({ "name": "Crate" })";
    WriteBytes(dir.Path() / "set/templates/Crate.json", crate);
    WriteBytes(dir.Path() / "outside/Crate.json", crate);
    WriteBytes(dir.Path() / "game/Crate.json", crate);
    // Lies in a permitted folder but is not JSON, so it gets as far as the parser and fails there.
    WriteBytes(dir.Path() / "set/templates/Secret.json", "password=hunter2");
    // The link itself lies in a permitted folder and only its target is outside, so a check of the
    // written path alone would let it through.
    fs::create_symlink(dir.Path() / "outside/Crate.json", dir.Path() / "set/templates/Link.json");
    SetGameDataFolder(dir.Path() / "game");
    const fs::path level = dir.Path() / "set/levels/level.json";
    const std::string outside = "lies outside the level's folders and the game's data";
    struct Case {
        const char* what;
        std::string path;
        std::string error;  // empty: loads
    };
    // Relative paths start from set/levels, so "../templates/Crate.json" is
    // set/templates/Crate.json, while "../../outside/Crate.json" has already left the set. In the
    // long climb, steps up beyond the root stay at the root, so it needs no exact count, just more
    // steps than the temporary folder is deep. The paths that lead out must fail for their place:
    // an error about opening or parsing the file would not contain the expected words.
    const Case cases[] = {
        {"the set's templates", "../templates/Crate.json", ""},
        {"the game's data, by absolute path", (dir.Path() / "game/Crate.json").string(), ""},
        {"beside the set", "../../outside/Crate.json", outside},
        {"an absolute path elsewhere", "/etc/passwd", outside},
        {"climbing out of everything", "../../../../../../../../etc/passwd", outside},
        {"a link inside that leads out", "../templates/Link.json", outside},
        {"inside, but not a template", "../templates/Secret.json", "syntax error"},
    };
    for (const Case& c : cases)
        for (const bool field : {false, true}) {
            // A template can be named in two ways, by an object's "template" key or by a
            // component's field, and each path is tried through both, as the same limits must hold
            // for either.
            const std::string entry = field ? R"({ "name": "K", "components": [ { "type": "Kitchen", "prefab": )" + Quoted(c.path) + " } ] }"
                                            : R"({ "name": "K", "template": )" + Quoted(c.path) + " }";
            WriteBytes(level, R"({ "objects": [ )" + entry + " ] }");
            try {
                LoadSceneFile(level, types);
                // Reached only when the load succeeded, so a case that expects an error fails
                // here.
                EXPECT_EQ(c.error, "") << c.what << (field ? " (a field)" : "");
            } catch (const DataError& e) {
                const std::string message = e.what();
                EXPECT_NE(c.error, "") << c.what << ": " << message;
                EXPECT_NE(message.find(c.error), std::string::npos) << c.what << ": " << message;
                EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
                // A syntax error may quote the characters the parser stopped at. This looks for an
                // opening quote followed by the file's first letter, which would give away its
                // start even when the rest is left out.
                EXPECT_EQ(message.find("'p"), std::string::npos) << "the file's text: " << message;
            }
        }
    // A level alone in a folder reaches that folder's tree only.
    fs::create_directories(dir.Path() / "alone");
    // The same template loads for the level in set/levels, where the set's folder counts as part
    // of the level's tree. From alone/ the path leads out of the tree, and the game's data folder
    // is still game/, so neither permission covers it.
    WriteBytes(dir.Path() / "alone/level.json", R"({ "objects": [ { "name": "K", "template": "../set/templates/Crate.json" } ] })");
    EXPECT_THROW(LoadSceneFile(dir.Path() / "alone/level.json", types), DataError);
    // The game data folder is set for the whole program, not for one load, so it is cleared again
    // for the tests that follow. The expectations above do not leave the test when they fail, so
    // this still runs after a failed one.
    SetGameDataFolder({});
}

}  // namespace
}  // namespace datatest
