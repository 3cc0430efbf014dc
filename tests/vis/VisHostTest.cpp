/*
 * Tests how VisHost finds, numbers and selects plug-ins, without running a tick. The program
 * folders hold small recording libraries, and the log shows which entry points the host called
 * while loading. A bad file in the program's own folder ends the load with an exception, while one
 * in the user's folder is reported in a returned list. The selection tests then follow the stored
 * mode value into ActiveVis and back out.
 */
#include "tests/vis/VisFixture.h"

#include "vis/VisPluginError.h"

using namespace vistest;
using quib::VisHost;
using quib::VisMenuEntry;

namespace {

std::vector<std::string> Describe(const std::vector<VisMenuEntry>& entries) {
    std::vector<std::string> lines;
    for (const VisMenuEntry& e : entries)
        lines.push_back(std::to_string(e.PluginNumber) + " " + e.Caption + " " + e.ComponentName);
    return lines;
}

// Returns the text of the load error, or an empty string when the load succeeds. Empty hooks are
// enough because no tick runs.
std::string LoadError(const std::string& program) {
    FakeAudio audio;
    VisHost host(audio, {});
    try {
        host.LoadVisPlugins(Program(program));
    } catch (const quib::VisPluginError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(VisHostTest, LoadsEveryLibraryInNameOrderAndNumbersThemFromOne) {
    // Declared before the host, the hooks are in place when it loads the libraries and are
    // destroyed after it.
    RecorderHook a(Program("three") + "Vis/a.so");
    RecorderHook b(Program("three") + "Vis/b.so");
    RecorderHook c(Program("three") + "Vis/c.so");
    VisHost host(audio, Hooks());
    host.LoadVisPlugins(Program("three"));

    EXPECT_EQ(host.PluginCount(), 3);
    EXPECT_EQ(
        Describe(host.VisMenuEntries()),
        (std::vector<std::string>{"1 Alpha PlgVis1", "2 Bravo PlgVis2", "3 Charlie PlgVis3"}));
    // One library is queried, initialised and named before the next one is touched.
    EXPECT_EQ(TheLog().events,
              (std::vector<std::string>{"Query Alpha", "Init Alpha", "GetName Alpha", "Query Bravo",
                                        "Init Bravo", "GetName Bravo", "Query Charlie",
                                        "Init Charlie", "GetName Charlie"}));
    for (const RecordedCall& call : TheLog().calls)
        if (call.what == "Init") {
            EXPECT_EQ(std::pair(call.call.width, call.call.height), std::pair(107, 37));
        }
    EXPECT_EQ(host.ActiveVis(), -1) << "nothing draws until chosen";
    // Loading makes no audio call.
    EXPECT_EQ(audio.channels.size(), 0u);
}

TEST_F(VisHostTest, NoFolderOrNoMatchingFileMeansNoPlugins) {
    for (const char* program : {"none", "empty"}) {
        VisHost host(audio, Hooks());
        host.LoadVisPlugins(Program(program));
        EXPECT_EQ(host.PluginCount(), 0) << program;
        EXPECT_TRUE(host.VisMenuEntries().empty()) << program;
    }
}

TEST_F(VisHostTest, UnusableFilesEndTheLoadWithOneLineNamingFileAndReason) {
    struct Case {
        const char* program;
        const char* file;
        const char* reason;
    } cases[] = {{"noentry", "/Vis/b.so", "no Quib_QueryAddon entry point"},
                 {"notlib", "/Vis/x.so", "cannot load"}};
    for (const Case& c : cases) {
        const std::string message = LoadError(c.program);
        // Program already ends in a slash, so + 5 skips "/Vis/" and leaves "b.so", giving a path
        // that ends in noentry/Vis/b.so.
        EXPECT_NE(message.find(Program(c.program) + "Vis/" + (c.file + 5)), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST_F(VisHostTest, TheUsersPlugInsFollowTheProgramsAndABrokenOneIsLeftOut) {
    VisHost host(audio, Hooks());
    host.LoadVisPlugins(Program("three"));
    // The user's folder holds a working plug-in and one without the entry point.
    const std::vector<std::string> problems = host.LoadUserVisPlugins(Program("noentry"));
    EXPECT_EQ(host.PluginCount(), 4);
    // Numbering carries on after the program's three, even though the name Alpha is then listed
    // twice.
    EXPECT_EQ(Describe(host.VisMenuEntries()).back(), "4 Alpha PlgVis4");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(Program("noentry") + "Vis/b.so"), std::string::npos) << problems[0];

    // Each call returns its own problems and not those of earlier calls, and neither of these two
    // adds a plug-in.
    EXPECT_EQ(host.LoadUserVisPlugins(Program("notlib")).size(), 1u);
    EXPECT_TRUE(host.LoadUserVisPlugins(Program("none")).empty());
    EXPECT_EQ(host.PluginCount(), 4);
}

// Negative values become -1 and values above the plug-in count become the count: 7 with 3 plug-ins
// gives 3, and 5 with none gives 0. Both 0 and -1 pass through as separate states.
TEST(ModeVis, MapsTheStoredValueToActiveVis) {
    struct Case {
        int stored, plugins, active;
    } cases[] = {{7, 3, 3}, {-4, 3, -1}, {-1, 3, -1}, {0, 3, 0},
                 {2, 3, 2}, {3, 3, 3},   {5, 0, 0},   {-1, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(quib::ActiveVisFromModeVis(c.stored, c.plugins), c.active)
            << c.stored << " with " << c.plugins;
}

TEST_F(VisHostTest, ModeVisAtStartAndExitAndMenuClicks) {
    VisHost host(audio, Hooks());
    host.LoadVisPlugins(Program("three"));
    host.LoadModeVis(7);
    EXPECT_EQ(host.ActiveVis(), 3);
    host.VisMenuClick(2);
    EXPECT_EQ(host.ActiveVis(), 2);
    EXPECT_EQ(host.SaveModeVis(), 2);
    host.LoadModeVis(-4);
    EXPECT_EQ(host.SaveModeVis(), -1);
    host.SwitchOff();
    // The four are LoadModeVis(7), VisMenuClick(2), LoadModeVis(-4) and SwitchOff. The last counts
    // although the value was -1 already, so the hook reports settings and not differences.
    EXPECT_EQ(activeVisChanges, 4) << "each setting is told, for the main window's timer";
}

TEST_F(VisHostTest, LoadsTheThreePluginsOfTheProgramFolder) {
    VisHost host(audio, Hooks());
    host.LoadVisPlugins(QUIB_PROGRAM_DIR);
    EXPECT_EQ(Describe(host.VisMenuEntries()),
              (std::vector<std::string>{"1 VU Meter PlgVis1", "2 OscSpectrum PlgVis2",
                                        "3 Spectrum PlgVis3"}));
}

TEST_F(VisHostTest, UnreadableBackgroundIsEmpty) {
    VisHost host(audio, Hooks());
    // Starts from a filled background, so an empty one afterwards shows that a failed load
    // discards the old picture. The first path has no file, the second is not a bitmap.
    host.SetVisBackground(gfx::Bitmap(5, 5, 0x111111));
    host.LoadVisBackground(Program("none") + "Skins/MainSkin/Spectrum.bmp");
    EXPECT_TRUE(host.VisBackground().Empty());
    host.LoadVisBackground(Program("three") + "Vis/notes.txt");
    EXPECT_TRUE(host.VisBackground().Empty());
}
