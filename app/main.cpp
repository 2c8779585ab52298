/*
 * Turns the command line into options and runs the application with them, its result becoming the
 * exit code; a parse error exits with 2, help with 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/application.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options;
    std::string error;
    if (!engine::Application::Parse(args, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), engine::Application::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::Application::Usage(), stdout);
        return 0;
    }
    return engine::Application::Run(options);
}
