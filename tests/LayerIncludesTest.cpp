// The layers as the includes see them: a folder includes its own headers and those of the
// layers below it, never one beside or above it. The plug-ins' ABI side includes nothing of
// the program but the pixel types.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lower numbers lie lower.
const std::map<std::string, int>& Levels() {
    // The table is both the list of folders scanned and the rule they are held to: a folder left
    // out is neither read nor checked as a target. Folders sharing a number may not include each
    // other, since the test asks for a strictly lower one.
    static const std::map<std::string, int> levels = {
        {"platform/bytes", 0},
        {"platform/os", 0},
        {"platform/i18n", 0},
        {"platform/gfx", 1},
        {"platform/audio", 1},
        {"platform/ui", 2},
        {"tags", 3},
        {"plugins", 3},
        {"skin", 4},
        {"vis", 4},
        {"playback", 5},
        {"playlist", 6},
        {"app", 7},
        {"tools", 8},
    };
    return levels;
}

// "platform/ui/Window.h" -> "platform/ui"; "skin/x/Y.h" -> "skin".
std::string LayerOf(const std::string& path) {
    const auto first = path.find('/');
    if (first == std::string::npos)
        return {};
    // The folders under platform are layers of their own, so two path parts are kept. A header
    // directly in platform has no second slash and gives an empty name, as does one without a
    // folder.
    if (path.compare(0, first, "platform") == 0) {
        const auto second = path.find('/', first + 1);
        return second == std::string::npos ? std::string{} : path.substr(0, second);
    }
    return path.substr(0, first);
}

struct Include {
    std::string file;
    std::string target;
};

std::vector<Include> ProjectIncludes() {
    // Matches quoted includes only; system and library headers in angle brackets are passed over.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> includes;
    const fs::path root(QUIB_SOURCE_DIR);
    for (const auto& [layer, level] : Levels()) {
        // A listed folder that does not exist makes the iterator throw, so a stale table entry
        // fails the test.
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h" && ext != ".c")
                continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (std::regex_search(line, m, include))
                    includes.push_back({fs::relative(entry.path(), root).string(), m[1].str()});
            }
        }
    }
    return includes;
}

TEST(LayerIncludes, EveryIncludePointsDownOrIntoItsOwnFolder) {
    const auto& levels = Levels();
    const auto includes = ProjectIncludes();
    // Without a lower bound, a scan that found nothing would pass the loop below.
    ASSERT_GT(includes.size(), 100u);
    for (const Include& inc : includes) {
        const std::string from = LayerOf(inc.file);
        const std::string to = LayerOf(inc.target);
        const auto target = levels.find(to);
        if (from == to || target == levels.end())
            continue; // its own folder, or a header beside the file
        // tags (3) including platform/os (0) passes, as 0 < 3; skin (4) including vis (4) fails.
        // The lookup of the including folder finds its key because the scan visits only folders of
        // the table.
        EXPECT_LT(target->second, levels.at(from))
            << inc.file << " includes " << inc.target << ", which does not lie below it";
    }
}

TEST(LayerIncludes, PluginsSeeOnlyThePixelTypes) {
    for (const Include& inc : ProjectIncludes()) {
        if (LayerOf(inc.file) != "plugins")
            continue;
        const std::string to = LayerOf(inc.target);
        // Stricter than the test above: a folder missing from the table is refused here, not
        // skipped.
        EXPECT_TRUE(to.empty() || to == "plugins" || to == "platform/gfx")
            << inc.file << " includes " << inc.target;
    }
}

} // namespace
