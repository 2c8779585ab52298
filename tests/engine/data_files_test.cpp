// Broken data files: fields of the wrong type in every reader, readers that throw, templates that
// include themselves, and text nested past the JSON limit.
#include <functional>
#include <stdexcept>

#include "engine/anim/skeleton_data.h"
#include "engine/fluid/fluid_assets.h"
#include "engine/json_record.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/loader.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/kernel/scene.h"
#include "engine/localization/localization_manager.h"
#include "engine_test.h"

using namespace engine;

namespace {
// The default is not zero, so a reader that cleared the field instead of leaving it alone would
// fail the check for 7. As a nested record it also gives the error its dotted path, 'inner.a'.
struct Inner {
    float a = 7;
    void Serialize(Archive& ar) { ar("a", a); }
};

// Holds one field for each kind of value the reader must turn down: number, integer, vector,
// colour, list, nested record, rotation and text. The initial values double as the expected
// results, so changing one here means changing the matching check in the case table.
class FieldKinds : public Component {
public:
    float speed = 1;
    int count = 2;
    // Three different components show up a half-finished read: with [0, "1", 0] a reader that
    // stored values as it went would leave x at 0 before meeting the text, and the comparison with
    // {1, 2, 3} would fail.
    Vec3 offset{1, 2, 3};
    Color tint = Color::Red();
    std::vector<float> weights{0.5f};
    Inner inner;
    Quat turn = Quat::Identity();
    std::string label = "x";
    // Left out of Serialize, so a data file cannot set it: true means that Awake has run.
    bool awoken = false;
    void Serialize(Archive& ar) override {
        ar("speed", speed);
        ar("count", count);
        ar("offset", offset);
        ar("tint", tint);
        ar("weights", weights);
        ar("inner", inner);
        ar("turn", turn);
        ar("label", label);
    }
    void Awake() override { awoken = true; }
};
// Registered under the name that the JSON texts below give as a component's "type".
LF_REGISTER_COMPONENT(FieldKinds)

// A component whose own reading code fails half-way.
class ThrowingReader : public Component {
public:
    float before = 0;
    void Serialize(Archive& ar) override {
        ar("before", before);
        // Throws only while reading, after `before` has been filled, so a test can tell the part
        // read ahead of the fault from what follows it.
        if (ar.reading()) throw std::runtime_error("reader gave up");
    }
};
LF_REGISTER_COMPONENT(ThrowingReader)

// Instantiates its own template when it is created.
class SelfSpawner : public Component {
public:
    // Runs while Templates/Spawner is still being built, so the recursion comes from code and not
    // from the template's data. The result is kept because a refused request shows as null here.
    void Awake() override { spawned = Instantiate(TemplateRef{"Templates/Spawner"}); }
    GameObject* spawned = nullptr;
};
LF_REGISTER_COMPONENT(SelfSpawner)

class FieldAsset : public Asset {
public:
    float rate = 3;
    void Serialize(Archive& ar) override { ar("rate", rate); }
};
LF_REGISTER_ASSET(FieldAsset)

class DataFiles : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TempContent();
    }
    // Loads one object as the only one of the scene "scenes/Bad.json".
    GameObject* LoadScene(const std::string& node) {
        // `node` must be the complete JSON text of one object; it becomes the single entry of the
        // "objects" list.
        WriteContent("scenes/Bad.json", R"({"objects": [)" + node + "]}");
        SceneManager::SetBuildList({SceneInfo{0, "scenes/Bad.json", "Bad"}});
        // A bad field must not fail the scene as a whole, so the load is expected to succeed in
        // each case that comes through here.
        EXPECT_TRUE(SceneManager::LoadSceneImmediate(0));
        // The second name serves the case whose "name" is a number: that object is expected to
        // keep the default name "GameObject". The result is null when neither is found.
        return GameObject::Find("Box") ? GameObject::Find("Box") : GameObject::Find("GameObject");
    }
    // Errors that mention `fragment`.
    std::vector<std::string> Errors(const std::string& fragment) const {
        // Whole messages are returned, not just a count, so that the caller can go on to look for
        // the file and the object in the same message.
        std::vector<std::string> out;
        for (const LogEntry& e : Log::Captured())
            if (e.type == LogType::Error && e.message.find(fragment) != std::string::npos) out.push_back(e.message);
        return out;
    }
};

// Passes a null object on as a null component, so a failed load can be checked by the caller.
FieldKinds* Kinds(GameObject* g) { return g ? g->GetComponent<FieldKinds>() : nullptr; }

std::string Box(const std::string& objectFields, const std::string& componentFields = "") {
    // `objectFields` must bring its own trailing comma, since "components" follows it directly,
    // while `componentFields` must not start with one, since it is added here. Box("", R"("speed":
    // "fast")") gives {"name": "Box", "components": [{"type": "FieldKinds", "speed": "fast"}]}.
    return R"({"name": "Box", )" + objectFields + R"("components": [{"type": "FieldKinds")" +
           (componentFields.empty() ? "" : ", " + componentFields) + "}]}";
}

// Each case: one field of the wrong type in one reader. The field keeps its default, exactly one
// error names the file, the object and the field, and everything else of the file is read.
struct BadField {
    const char* name;
    std::function<void()> load;
    // Called after `load`; reads what that left in the test's local variables.
    std::function<bool()> keptDefault;
    // This and the next two are fragments to search for, not whole messages. `field` picks out the
    // error, then `file` and `object` must both appear in it.
    const char* file;
    const char* object;
    const char* field;
};

TEST_F(DataFiles, AFieldOfTheWrongTypeKeepsItsDefaultWithOneErrorNamingFileObjectAndField) {
    // These four are shared by the lambdas of the table through references: `load` fills one and
    // `keptDefault` reads it.
    GameObject* g = nullptr;
    std::unique_ptr<SkeletonData> skeleton;
    FieldAsset* asset = nullptr;
    FluidBlueprint* blueprint = nullptr;
    // Makes a `load` function for a scene case. The inner lambda copies `node`, because the text
    // passed in is a temporary and the load runs only later, in the loop.
    auto scene = [this, &g](std::string node) { return [this, &g, node] { g = LoadScene(node); }; };
    // Building the table loads nothing. Two cases use well-formed numbers that must still be
    // refused: 1e300 cannot fit an int, and 2147483647 does fit a 32-bit one but is beyond what
    // `capacity` accepts.
    const BadField cases[] = {
        {"position with a text", scene(Box(R"("position": [0, "1", 0], )")),
         [&] { return g->transform().localPosition() == Vec3{}; }, "scenes/Bad.json", "Box", "'position'"},
        {"rotation as a text", scene(Box(R"("rotation": "quarter", )")),
         [&] { return g->transform().localRotation() == Quat::Identity(); }, "scenes/Bad.json", "Box", "'rotation'"},
        {"scale with a text", scene(Box(R"("scale": {"x": "2"}, )")),
         [&] { return g->transform().localScale() == Vec3{1, 1, 1}; }, "scenes/Bad.json", "Box", "'scale'"},
        {"active as a text", scene(Box(R"("active": "no", )")), [&] { return g->activeSelf(); }, "scenes/Bad.json",
         "Box", "'active'"},
        {"tag as a number", scene(Box(R"("tag": 5, )")), [&] { return g->tag() == "Untagged"; },
         "scenes/Bad.json", "Box", "'tag'"},
        {"name as a number", scene(R"({"name": 42})"), [&] { return g && g->name() == "GameObject"; },
         "scenes/Bad.json", "GameObject", "'name'"},
        {"components as an object", scene(R"({"name": "Box", "components": {"type": "FieldKinds"}})"),
         [&] { return Kinds(g) == nullptr; }, "scenes/Bad.json", "Box", "'components'"},
        {"children as a text", scene(R"({"name": "Box", "children": "none"})"),
         [&] { return g->transform().children().empty(); }, "scenes/Bad.json", "Box", "'children'"},
        {"component enabled as a text", scene(Box("", R"("enabled": "no")")), [&] { return Kinds(g)->enabled(); },
         "scenes/Bad.json", "Box (FieldKinds)", "'enabled'"},
        {"number as a text", scene(Box("", R"("speed": "fast")")), [&] { return Kinds(g)->speed == 1; },
         "scenes/Bad.json", "Box (FieldKinds)", "'speed'"},
        {"integer out of range", scene(Box("", R"("count": 1e300)")), [&] { return Kinds(g)->count == 2; },
         "scenes/Bad.json", "Box (FieldKinds)", "'count'"},
        {"vector with a text", scene(Box("", R"("offset": [0, "1", 0])")),
         [&] { return Kinds(g)->offset == Vec3{1, 2, 3}; }, "scenes/Bad.json", "Box (FieldKinds)", "'offset'"},
        {"colour channel as a text", scene(Box("", R"("tint": {"r": "red"})")),
         [&] { return Kinds(g)->tint == Color::Red(); }, "scenes/Bad.json", "Box (FieldKinds)", "'tint'"},
        {"object where a list stands", scene(Box("", R"("weights": {"a": 1})")),
         [&] { return Kinds(g)->weights == std::vector<float>{0.5f}; }, "scenes/Bad.json", "Box (FieldKinds)",
         "'weights'"},
        {"field of a nested record", scene(Box("", R"("inner": {"a": "b"})")), [&] { return Kinds(g)->inner.a == 7; },
         "scenes/Bad.json", "Box (FieldKinds)", "'inner.a'"},
        {"rotation with a text", scene(Box("", R"("turn": [0, 0, "z"])")),
         [&] { return Kinds(g)->turn == Quat::Identity(); }, "scenes/Bad.json", "Box (FieldKinds)", "'turn'"},
        {"template field",
         [this, &g] {
             WriteContent("resources/Templates/Bad.json", R"({"root": )" + Box("", R"("label": [])") + "}");
             // The reference leaves out the "resources/" folder and the ".json" ending, yet the
             // error must name the full path.
             g = Instantiate(TemplateRef{"Templates/Bad"});
         },
         [&] { return Kinds(g)->label == "x"; }, "resources/Templates/Bad.json", "Box (FieldKinds)", "'label'"},
        {"asset field",
         [this, &asset] {
             // An asset has no object name, so its type stands in the error where a scene object's
             // name would.
             WriteContent("resources/Assets/Bad.json", R"({"type": "FieldAsset", "rate": "x"})");
             asset = Resources::Load<FieldAsset>("Assets/Bad");
         },
         [&] { return asset && asset->rate == 3; }, "resources/Assets/Bad.json", "FieldAsset", "'rate'"},
        {"size out of range",
         [this, &blueprint] {
             WriteContent("resources/Blueprints/Huge.json", R"({"type": "FluidBlueprint", "capacity": 2147483647})");
             blueprint = Resources::Load<FluidBlueprint>("Blueprints/Huge");
         },
         [&] { return blueprint && blueprint->capacity == FluidBlueprint{}.capacity; }, "resources/Blueprints/Huge.json",
         "FluidBlueprint", "'capacity'"},
        {"skeleton bone",
         [&skeleton] {
             // The text is handed over directly, so the second argument serves as the file name
             // that the error must show.
             skeleton = SkeletonData::FromJsonText(R"({"bones": [{"name": "root", "x": "1"}]})", "Skeletons/Bad");
         },
         [&] { return skeleton && skeleton->bones.at(0).x == 0; }, "Skeletons/Bad", "bone root", "'x'"},
        {"skeleton constraint",
         [&skeleton] {
             // The bones are there so that the constraint's references resolve. Its one bad field
             // must not drop the constraint, hence the check that `ik` still has one entry.
             skeleton = SkeletonData::FromJsonText(
                 R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
                     "ik": [{"name": "reach", "target": "root", "bones": ["arm"], "bendPositive": "yes"}]})",
                 "Skeletons/Bad");
         },
         [&] { return skeleton && skeleton->ik.size() == 1 && skeleton->ik[0].bendPositive; }, "Skeletons/Bad",
         "IK constraint reach", "'bendPositive'"},
        {"language name",
         [this] {
             // With the name unusable, the language is still listed, under its code "en".
             WriteContent("lang/languages.json", R"({"languages": [{"code": "en", "name": 5}]})");
             WriteContent("lang/en.json", R"({"terms": {"Menu/play": "Play"}})");
             // Reset comes after the files are written, so that the query below works from them.
             // `keptDefault` asks again before the errors are counted, so a second report of the
             // same fault would fail the case.
             LocalizationManager::Reset();
             LocalizationManager::GetAllLanguages();
         },
         [] { return LocalizationManager::GetAllLanguages() == std::vector<std::string>{"en"}; }, "languages.json",
         "language en", "'name'"},
        {"term",
         [this] {
             WriteContent("lang/languages.json", R"({"languages": [{"code": "en"}]})");
             // Only "Menu/quit" is bad; "Menu/play" in the same file must still translate.
             WriteContent("lang/en.json", R"({"terms": {"Menu/play": "Play", "Menu/quit": [1]}})");
             LocalizationManager::Reset();
             LocalizationManager::GetAllLanguages();
         },
         [] { return LocalizationManager::GetTranslation("Menu/play") == "Play"; }, "en.json", "term", "Menu/quit"},
    };
    for (const BadField& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world and a new capture. Most scene cases use the name
        // "Box", and two cases look for 'name', so leftovers would be found or counted again.
        World::Reset();
        Log::StartCapture();
        // Cleared so that a load which yields nothing is not judged by the result of the case
        // before.
        g = nullptr;
        skeleton.reset();
        asset = nullptr;
        blueprint = nullptr;
        ASSERT_NO_THROW(c.load());
        EXPECT_TRUE(c.keptDefault());
        const auto errors = Errors(c.field);
        // An assertion, not an expectation, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.object), std::string::npos) << errors[0];
    }
}

TEST_F(DataFiles, AReaderThatThrowsNeitherEscapesTheLoaderNorLeavesItsBatchOpen) {
    // The throwing component stands first, so the second one shows whether reading goes on after
    // the fault.
    const auto nodes = nlohmann::json::parse(R"([
        {"name": "A", "components": [{"type": "ThrowingReader", "before": 4}, {"type": "FieldKinds", "speed": 9}]}])");
    std::vector<GameObject*> roots;
    ASSERT_NO_THROW(roots = DataLoader::Build(nodes, "scenes/Throws.json", {}));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_FLOAT_EQ(roots[0]->GetComponent<ThrowingReader>()->before, 4);  // read before the fault
    FieldKinds* other = roots[0]->GetComponent<FieldKinds>();
    EXPECT_FLOAT_EQ(other->speed, 9);  // the next component is read all the same
    EXPECT_TRUE(other->awoken);
    EXPECT_EQ(Errors("reader gave up").size(), 1u);
    // The file is named by one error only: the healthy second component adds none.
    EXPECT_EQ(Errors("scenes/Throws.json").size(), 1u);
    // The batch is closed: an object made now runs its creation step at once.
    FieldKinds* later = GameObject::Create("later")->AddComponent<FieldKinds>();
    EXPECT_TRUE(later->awoken);
}

TEST_F(DataFiles, ATemplateThatIncludesItselfIsRefusedNamingTheChain) {
    WriteContent("resources/Templates/Loop.json", R"({"root": {"name": "Loop", "children": [{"template": "Templates/Loop"}]}})");
    // A and B include each other in two ways: A has B as a child, while B's root is itself started
    // from A. Both must count as links of the same chain.
    WriteContent("resources/Templates/A.json", R"({"root": {"name": "A", "children": [{"template": "Templates/B"}]}})");
    WriteContent("resources/Templates/B.json", R"({"root": {"name": "B", "template": "Templates/A"}})");
    WriteContent("resources/Templates/Spawner.json", R"({"root": {"name": "Spawner", "components": [{"type": "SelfSpawner"}]}})");

    GameObject* loop = Instantiate(TemplateRef{"Templates/Loop"});
    ASSERT_NE(loop, nullptr);
    // Only the inner request is refused; the outer object is still built, without that child.
    EXPECT_TRUE(loop->transform().children().empty());
    EXPECT_EQ(Errors("Template Templates/Loop instantiates itself: Templates/Loop -> Templates/Loop").size(), 1u);

    // Through another template, from a scene.
    WriteContent("scenes/Uses.json", R"({"objects": [{"template": "Templates/A"}, {"name": "after"}]})");
    SceneManager::SetBuildList({SceneInfo{0, "scenes/Uses.json", "Uses"}});
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(0));
    GameObject* a = GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->transform().children().empty());  // B refused: it starts from A
    // The refusal stays local: the next object of the scene is built all the same.
    EXPECT_NE(GameObject::Find("after"), nullptr);
    EXPECT_EQ(Errors("Templates/A -> Templates/B -> Templates/A").size(), 1u);

    // A creation step that instantiates the template it is being built from.
    GameObject* spawner = Instantiate(TemplateRef{"Templates/Spawner"});
    ASSERT_NE(spawner, nullptr);
    // Awake asked for the template while it was still in the chain, so it got null instead of
    // recursing without end.
    EXPECT_EQ(spawner->GetComponent<SelfSpawner>()->spawned, nullptr);
    EXPECT_EQ(Errors("Templates/Spawner -> Templates/Spawner").size(), 1u);
    // Once built, the template can be instantiated again.
    EXPECT_NE(Instantiate(TemplateRef{"Templates/Loop"}), nullptr);
}

std::string Nested(int levels, const std::string& inner = "1") {
    // Nested(3) gives [[[1]]].
    return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
}

TEST_F(DataFiles, TextNestedPastTheLimitIsRefusedOrCutShort) {
    nlohmann::json j;
    EXPECT_EQ(json::ParseText(Nested(json::kMaxNesting), j), json::ParseStatus::Ok);
    // The innermost number adds no level, so the depth equals the count of brackets, and a text
    // exactly at the limit is accepted.
    EXPECT_EQ(json::NestingDepth(j), json::kMaxNesting);
    std::string error;
    const std::string deep = R"({"keep": 5, "deep": )" + Nested(100000) + "}";
    ASSERT_EQ(json::ParseText(deep, j, &error), json::ParseStatus::TooDeep);
    // TooDeep still hands back a value: what lies within the limit is kept and the rest is cut
    // off.
    EXPECT_EQ(j["keep"], 5);
    EXPECT_LE(json::NestingDepth(j), json::kMaxNesting);
    EXPECT_NE(error.find("nested deeper than"), std::string::npos);
    EXPECT_FALSE(json::Parse(deep, j));  // the logging form refuses it
    // Gives [[[[[1,]]]]], whose trailing comma is a syntax error: bad text is told apart from deep
    // text.
    EXPECT_EQ(json::ParseText(Nested(5, "1,"), j), json::ParseStatus::Broken);

    // A scene of objects nested 100,000 deep, and a template as deep: refused, nothing built.
    Log::StartCapture();
    std::string scene;
    // Each turn opens an object and a list, so the text is about 200,000 brackets deep; the second
    // loop closes them in reverse order.
    for (int i = 0; i < 100000; ++i) scene += R"({"children": [)";
    scene += R"({"name": "leaf"})";
    for (int i = 0; i < 100000; ++i) scene += "]}";
    WriteContent("scenes/Deep.json", R"({"objects": [)" + scene + "]}");
    SceneManager::SetBuildList({SceneInfo{0, "scenes/Deep.json", "Deep"}});
    EXPECT_FALSE(SceneManager::LoadSceneImmediate(0));
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    EXPECT_EQ(Errors("nested deeper than").size(), 1u);
    WriteContent("resources/Templates/Deep.json", R"({"root": )" + scene + "}");
    EXPECT_EQ(Instantiate(TemplateRef{"Templates/Deep"}), nullptr);
    // The capture goes on from the scene, so the total of 2 means one more error for the template.
    EXPECT_EQ(Errors("nested deeper than").size(), 2u);
}

}  // namespace

namespace {
// A template instance sets chosen fields of its template's components before any creation step.
class FieldsOverTemplate : public DataFiles {};

TEST_F(FieldsOverTemplate, TheListedFieldsReplaceTheTemplatesAndTheRestStay) {
    WriteContent("resources/Templates/Kinds.json",
                 R"({"root": {"name": "Box", "components": [{"type": "FieldKinds", "speed": 3, "label": "template"}]}})");
    // Entries of "fields" are matched to the template's components by "type". The node gives no
    // name: "Box" comes from the template's root, and LoadScene finds it by that.
    GameObject* box = LoadScene(R"({"template": "Templates/Kinds", "fields": [{"type": "FieldKinds", "speed": 9},
                                                                             {"type": "Missing", "speed": 1}]})");
    FieldKinds* k = Kinds(box);
    ASSERT_NE(k, nullptr);
    // A 3 here would mean that the instance's value was not applied, a 1 that the template's was
    // not read either.
    EXPECT_FLOAT_EQ(k->speed, 9);
    // "x" here would mean that the component had been made afresh and not changed in place.
    EXPECT_EQ(k->label, "template");
    EXPECT_TRUE(k->awoken);
    // An entry that matches no component is reported once and does not stop the load.
    EXPECT_EQ(Errors("No component Missing on Box").size(), 1u);
}
}  // namespace
