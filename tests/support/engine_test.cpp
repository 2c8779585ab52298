/*
 * Gives a test its own content folder, made on the first request and then reused; writing a file
 * also clears the loaded resources, so the next load can see the new text.
 */
#include "engine_test.h"

#include <cstdlib>
#include <fstream>

namespace testing_support {

std::string EngineTest::TempContent() {
    if (tempDir_.empty()) {
        char tmpl[] = "/tmp/lornfield-test-XXXXXX";
        char* d = mkdtemp(tmpl);
        tempDir_ = d ? d : "/tmp/lornfield-test";
        engine::Resources::SetContentRoot(tempDir_);
    }
    return tempDir_;
}

void EngineTest::WriteContent(const std::string& relPath, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(TempContent()) / relPath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    engine::Resources::Clear();
}

}  // namespace testing_support
