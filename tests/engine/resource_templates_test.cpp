// A resource folder's templates: every template file under it (sub-folders too), in path order, and
// none of its assets.
#include <gtest/gtest.h>

#include "engine_test.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/resources.h"

using namespace engine;

namespace {

class ResourceTemplatesTest : public testing_support::EngineTest {};

TEST_F(ResourceTemplatesTest, TemplatesInPathOrderWithoutAssets) {
    TempContent();
    const std::string tmpl = R"({"root": {"name": "T", "components": []}})";
    WriteContent("resources/Castles/b.json", tmpl);
    WriteContent("resources/Castles/B.json", tmpl);
    WriteContent("resources/Castles/a/z.json", tmpl);
    // A top-level "type" marks this file as an asset rather than a template with a "root", so it
    // must stay out of the list, as must the text file.
    WriteContent("resources/Castles/Water.json", R"({"type": "FluidMaterial"})");
    WriteContent("resources/Castles/notes.txt", "x");
    WriteContent("resources/Other/c.json", tmpl);
    std::vector<std::string> paths;
    for (const TemplateRef& t : Resources::ListTemplates("Castles")) paths.push_back(t.path);
    // Paths lose the resources/ prefix and the extension, and compare by character code: 'B' (66)
    // sorts before 'a' (97). Other/c belongs to another folder.
    EXPECT_EQ(paths, (std::vector<std::string>{"Castles/B", "Castles/a/z", "Castles/b"}));
    EXPECT_TRUE(Resources::ListTemplates("Missing").empty());
}

}  // namespace
