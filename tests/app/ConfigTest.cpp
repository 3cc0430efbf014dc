/*
 * Checks how window positions and a mode number survive a round trip through an INI file, from
 * whole loads and saves down to the parser. For the file tests a fixture makes a fresh temporary
 * folder; a test places a file, pipe, link or permission there, calls SaveConfig or LoadConfig,
 * then compares bytes on disk or returned values. Loading passes values through the ranges of a
 * 1024x768 screen, so expected rectangles are the clamped ones. On trouble LoadConfig returns
 * defaults and fills a string, while SaveConfig throws ConfigError.
 */
#include "app/Config.h"
#include "app/ConfigIni.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quib {
namespace {

namespace fs = std::filesystem;

class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests apart when several processes run at once;
        // clearing first removes what an earlier process with the same id left.
        folder_ = fs::temp_directory_path() /
                  ("quib-config-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "data");
        path_ = (folder_ / "data" / "config.ini").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder_;
    std::string path_;
};

// This rectangle already fits the ranges for 1024x768: 451x562 exceeds the least size of 291x200,
// and 423 + 451 = 874 and 107 + 562 = 669 stay on screen. A load therefore gives it back
// unchanged.
const ConfigValues kDefaults{{100, 100}, gfx::Rect::FromSize(423, 107, 451, 562), -1};

TEST_F(ConfigFileTest, AFirstSaveWritesTheSevenKeysInTwoSectionsAndReadsBack) {
    fs::remove(path_);
    const ConfigValues saved{{5000, -20}, gfx::Rect::FromSize(10, 20, 300, 400), 2};
    SaveConfig(path_, saved);
    EXPECT_EQ(Read(), "[Main]\nLeft=5000\nTop=-20\nModeVis=2\n"
                      "[PlayList]\nLeft=10\nTop=20\nWidth=300\nHeight=400\n");
    EXPECT_EQ(LoadConfig(path_, kDefaults, 1024, 768), saved);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "data"), fs::directory_iterator{}), 1);
}

TEST_F(ConfigFileTest, SavingKeepsWhatTheProgramDoesNotKnowAndTheFilesLineEnds) {
    Write("; remembered by Quib\r\n[main]\r\nleft = 1\r\nColour=red\r\n\r\n"
          "[Other]\r\nTop=99\r\n");
    // Names match without regard to case and keep the file's spelling, so `left = 1` becomes
    // `left=7`. The missing Top and ModeVis go after the section's last key, ahead of the blank
    // line, and the Top under [Other] keeps its 99.
    SaveConfig(path_, {{7, 8}, gfx::Rect::FromSize(1, 2, 300, 200), -1});
    EXPECT_EQ(Read(), "; remembered by Quib\r\n[main]\r\nleft=7\r\nColour=red\r\nTop=8\r\n"
                      "ModeVis=-1\r\n\r\n[Other]\r\nTop=99\r\n"
                      "[PlayList]\r\nLeft=1\r\nTop=2\r\nWidth=300\r\nHeight=200\r\n");
}

TEST_F(ConfigFileTest, StoredValuesGoThroughTheRangesOfAScreen1024x768) {
    struct Case {
        const char* text;
        ConfigValues expected;
    };
    // The list window's size is raised to at least 291x200 first, because the limit on its
    // position is the screen size minus that final size: Left=900 with Width=400 becomes 1024 -
    // 400 = 624. Keys a case leaves out come from kDefaults.
    const Case cases[] = {
        {"[PlayList]\nWidth=100\nHeight=0\nLeft=5\nTop=6\n",
         {{100, 100}, gfx::Rect::FromSize(5, 6, 291, 200), -1}},
        {"[PlayList]\nLeft=900\nWidth=400\nTop=-3\nHeight=300\n",
         {{100, 100}, gfx::Rect::FromSize(624, 0, 400, 300), -1}},
        {"[PlayList]\nLeft=-50\nTop=700\nWidth=300\nHeight=300\n",
         {{100, 100}, gfx::Rect::FromSize(0, 468, 300, 300), -1}},
        // Wider than the screen: the position goes negative by the difference.
        {"[PlayList]\nLeft=10\nWidth=1100\nTop=0\nHeight=200\n",
         {{100, 100}, gfx::Rect::FromSize(-76, 0, 1100, 200), -1}},
        // The main window's position is taken as it stands, off screen too.
        {"[Main]\nLeft=5000\nTop=-40\nModeVis=7\n",
         {{5000, -40}, gfx::Rect::FromSize(423, 107, 451, 562), 7}},
        // Values that are no integers read like missing keys.
        {"[Main]\nLeft=12px\nTop=\nModeVis=0x1\n[PlayList]\nWidth=99999999999\nLeft=+-3\n",
         {{100, 100}, gfx::Rect::FromSize(423, 107, 451, 562), -1}},
        // Absurd sizes and positions stop where a window system can still place a window.
        {"[Main]\nLeft=2147483647\n[PlayList]\nWidth=2147483647\nHeight=2147483647\n",
         {{32767, 100}, gfx::Rect::FromSize(1024 - 32767, 768 - 32767, 32767, 32767), -1}},
        // The first of two equal sections and of two equal keys counts.
        {"[MAIN]\nTOP=1\ntop=2\n[Main]\nTop=3\n",
         {{100, 1}, gfx::Rect::FromSize(423, 107, 451, 562), -1}},
    };
    for (const Case& c : cases) {
        Write(c.text);
        // A load that succeeds has to clear the string, so it starts out non-empty.
        std::string problem = "stale";
        EXPECT_EQ(LoadConfig(path_, kDefaults, 1024, 768, &problem), c.expected) << c.text;
        EXPECT_EQ(problem, "");
    }
}

TEST_F(ConfigFileTest, AMissingFileGivesTheDefaultsThroughTheRanges) {
    fs::remove(path_);
    // Defaults are not exempt from the ranges: 100x100 grows to 291x200, then the position is
    // pulled back to 1024 - 291 = 733 and 768 - 200 = 568.
    const ConfigValues tooLarge{{3, 4}, gfx::Rect::FromSize(900, 700, 100, 100), 1};
    EXPECT_EQ(LoadConfig(path_, tooLarge, 1024, 768),
              (ConfigValues{{3, 4}, gfx::Rect::FromSize(733, 568, 291, 200), 1}));
}

TEST_F(ConfigFileTest, AFileTooLargeToReadIsNeitherReadNorReplaced) {
    // The 14 bytes of section and key push the text just past the limit. Had any of it been used,
    // Left would be 1 instead of the default 100.
    const std::string huge = "[Main]\nLeft=1\n" + std::string(kMaxConfigFileBytes, ';');
    Write(huge);
    std::string problem;
    EXPECT_EQ(LoadConfig(path_, kDefaults, 1024, 768, &problem).main, (gfx::Point{100, 100}));
    EXPECT_NE(problem.find("more than"), std::string::npos) << problem;
    EXPECT_THROW(SaveConfig(path_, kDefaults), ConfigError);
    EXPECT_EQ(Read(), huge);
}

TEST_F(ConfigFileTest, SavingCreatesAMissingDataFolderPrivateToTheUserButNoFolderAbove) {
    fs::remove_all(folder_ / "data");
    SaveConfig(path_, kDefaults);
    EXPECT_EQ(fs::status(folder_ / "data").permissions() & fs::perms::all, fs::perms::owner_all);
    // Empty defaults prove that the rectangle comes from the file and not from the fallback.
    EXPECT_EQ(LoadConfig(path_, {}, 1024, 768).playList, kDefaults.playList);

    const std::string deeper = (folder_ / "gone" / "data" / "config.ini").string();
    try {
        SaveConfig(deeper, kDefaults);
        FAIL() << "saved below a missing program folder";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find((folder_ / "gone").string()), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(folder_ / "gone"));
}

TEST_F(ConfigFileTest, APipeInPlaceOfTheFileIsNeitherWaitedOnNorWrittenTo) {
    // A plain open of a FIFO for reading blocks until a writer appears, so the load and save run
    // on a second thread and the test can time out.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [this] {
        std::string problem;
        const ConfigValues v = LoadConfig(path_, kDefaults, 1024, 768, &problem);
        bool refused = false;
        try {
            SaveConfig(path_, kDefaults);
        } catch (const ConfigError&) {
            refused = true;
        }
        return std::make_tuple(v, problem, refused);
    });
    // The future of std::async waits for its thread when destroyed, so failing right away would
    // hang here. A non-blocking open for writing succeeds once a reader is waiting, and releases
    // that reader.
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Lets each stuck open go, so the test ends with its failure.
        while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            if (const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close(writer);
        FAIL() << "waited on the pipe";
    }
    const auto [values, problem, refused] = reading.get();
    EXPECT_EQ(values, ApplyConfigRanges(kDefaults, 1024, 768));
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
    EXPECT_TRUE(refused);
    EXPECT_TRUE(fs::is_fifo(path_));
}

TEST_F(ConfigFileTest, TemporariesOfASaveCutShortAreRemovedAtTheNextStart) {
    const fs::path data = folder_ / "data";
    auto make = [&](const char* name, int ageSeconds) {
        std::ofstream(data / name) << "[Main]\n";
        const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
        fs::last_write_time(data / name, when);
    };
    Write("[Main]\nLeft=3\n");
    // Six letters or digits after "config.ini." mark a temporary. The ones aged 3600 and 120
    // seconds have to go and are missing from `kept`; "ab-def" has six characters too, but one is
    // a hyphen.
    make("config.ini.Ab3xY9", 3600);
    make("config.ini.zzzzzz", 120);
    make("config.ini.fresh1", 0); // a save still writing it
    make("config.ini.bak", 3600); // not our pattern
    make("config.ini.ab-def", 3600);
    make("other.ini.Ab3xY9", 3600);
    fs::create_directory(data / "config.ini.Folder");
    fs::create_symlink(data / "config.ini.bak", data / "config.ini.Linked");
    fs::last_write_time(data / "config.ini.bak",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::set<std::string> kept{"config.ini",        "config.ini.fresh1", "config.ini.bak",
                               "config.ini.ab-def", "other.ini.Ab3xY9",  "config.ini.Folder",
                               "config.ini.Linked"};
    // Giving a file away takes root. An old temporary with a fitting name but another owner has to
    // stay.
    if (::geteuid() == 0) {
        make("config.ini.Others", 3600);
        ASSERT_EQ(::chown((data / "config.ini.Others").c_str(), 65534, 65534), 0);
        kept.insert("config.ini.Others");
    }

    EXPECT_EQ(LoadConfig(path_, kDefaults, 1024, 768).main.x, 3);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(data))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, kept);
}

// Runs `body` in a child process that may write the file but not its folder, dropping to
// another user when running as root, whom permissions do not stop. Returns its exit status.
int InChildThatCannotWriteTheFolder(const fs::path& folder, const std::function<int()>& body) {
    // Without write permission on the folder no file can be created or renamed in it, while an
    // existing file can still be opened for writing.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const pid_t child = ::fork();
    // Test failures recorded in the child would be lost, so `body` answers through the exit
    // status. _exit skips the exit handlers and buffered output copied from the parent. Status 100
    // means the user could not be changed, 101 that the child did not exit normally.
    if (child == 0) {
        // The group has to change first: after setuid the process may no longer do it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(folder, fs::perms::owner_all);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(ConfigFileTest, WhenOnlyTheFileMayBeWrittenItIsRewrittenInPlace) {
    Write("[Main]\nColour=red\n");
    // Read and write for everybody, 0666, so the user a root run drops to can write the file as
    // well.
    fs::permissions(path_, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                              fs::perms::others_exec));
    const ConfigValues saved{{7, 8}, gfx::Rect::FromSize(1, 2, 300, 200), 1};
    const int status = InChildThatCannotWriteTheFolder(folder_ / "data", [&] {
        try {
            SaveConfig(path_, saved);
            return 0;
        } catch (const ConfigError&) {
            return 1;
        }
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Read(), "[Main]\nColour=red\nLeft=7\nTop=8\nModeVis=1\n"
                      "[PlayList]\nLeft=1\nTop=2\nWidth=300\nHeight=200\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "data"), fs::directory_iterator{}), 1);
}

TEST_F(ConfigFileTest, WhenNeitherFileNorFolderMayBeWrittenTheErrorSaysSoAndTheFileStays) {
    Write("[Main]\nLeft=1\n");
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The child's copy of the error text is out of the parent's reach, so it travels through a
    // pipe. The parent reads after the child has ended, which works because a short message fits
    // the pipe's buffer.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int status = InChildThatCannotWriteTheFolder(folder_ / "data", [&] {
        try {
            SaveConfig(path_, kDefaults);
            return 0;
        } catch (const ConfigError& e) {
            const std::string what = e.what();
            (void)!::write(pipeFds[1], what.data(), what.size());
            return 1;
        }
    });
    ::close(pipeFds[1]);
    // Zero-filled and read one byte short of its size, so the text stays terminated. The parent's
    // write end is closed by now; otherwise a read with nothing sent would block.
    char buffer[512] = {};
    (void)!::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    ASSERT_EQ(status, 1);
    const std::string what = buffer;
    EXPECT_NE(what.find(path_), std::string::npos) << what;
    EXPECT_NE(what.find("cannot be rewritten"), std::string::npos) << what;
    EXPECT_EQ(Read(), "[Main]\nLeft=1\n");
}

TEST_F(ConfigFileTest, SavingThroughALinkReplacesTheFileItNames) {
    const std::string real = (folder_ / "real.ini").string();
    // The real file lies outside the data folder. Replacing path_ itself would turn the link into
    // a plain file and leave the old content here.
    std::ofstream(real) << "[Extra]\nA=1\n";
    fs::remove(path_);
    fs::create_symlink(real, path_);
    SaveConfig(path_, kDefaults);
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(LoadConfig(real, {}, 1024, 768).playList, kDefaults.playList);
}

TEST(ParseIniInt, ReadsOnlyWholeDecimal32BitIntegers) {
    EXPECT_EQ(ParseIniInt("12"), 12);
    EXPECT_EQ(ParseIniInt("-4"), -4);
    EXPECT_EQ(ParseIniInt("+7"), 7);
    EXPECT_EQ(ParseIniInt("-2147483648"), -2147483648LL);
    // 2147483648 is one more than 32 bits hold, though its negative above is accepted.
    for (const char* bad : {"", "-", "+", "12px", "0x1F", "1.5", "2147483648", " 1", "+-1"})
        EXPECT_EQ(ParseIniInt(bad), std::nullopt) << bad;
}

TEST(ConfigIni, ExtraCarriageReturnsAndAByteOrderMarkHideNoSection) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    };
    // A header counts without its closing bracket, and trailing carriage returns belong to neither
    // names nor values: `[PlayList\r\r` opens PlayList and `Left=4\r\r` gives 4.
    const Case cases[] = {
        {"[0\n[PlayLis\n[PlayList\r\r\nLeft=4\r\r\n", "PlayList", "Left", "4"},
        {"[Main]\r\r\r\nTop=2\r\n", "Main", "Top", "2"},
        {"\xEF\xBB\xBF[Main]\nLeft=5\n", "Main", "Left", "5"},
        {"\xEF\xBB\xBF[Main]\r\nLeft=6\r\n", "main", "left", "6"},
    };
    for (const Case& c : cases) {
        ConfigIni ini = ConfigIni::Parse(c.text);
        EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.text;
        // Changing the value keeps the one section: a second one would hide the user's keys
        // on the next read.
        ini.SetValue(c.section, c.key, "9");
        ini.SetValue(c.section, "Extra", "1");
        const std::string text = ini.Text();
        const ConfigIni again = ConfigIni::Parse(text);
        EXPECT_EQ(again.Value(c.section, c.key), "9") << text;
        EXPECT_EQ(again.Value(c.section, "Extra"), "1") << text;
        const std::string header = "[" + std::string(c.section) + "]";
        EXPECT_EQ(text.find(header), text.rfind(header)) << text;
    }
    // The mark stays at the start of the file, once.
    ConfigIni marked = ConfigIni::Parse("\xEF\xBB\xBF[Main]\nLeft=5\n");
    marked.SetValue("Main", "Left", "8");
    EXPECT_EQ(marked.Text(), "\xEF\xBB\xBF[Main]\nLeft=8\n");
}

TEST(ConfigIni, KeysOutsideAnySectionAndLinesWithoutEqualsAreNotValues) {
    // `Left=1` stands before any section, so Main has no Left. `;Top=5` is kept under the name
    // ";Top" and does not hide the next line, whose surrounding spaces are trimmed to give 6.
    const ConfigIni ini = ConfigIni::Parse("Left=1\n[Main]\nTop\n;Top=5\n Top = 6 \n");
    EXPECT_EQ(ini.Value("Main", "Left"), std::nullopt);
    EXPECT_EQ(ini.Value("main", "TOP"), "6");
    EXPECT_EQ(ini.Value("Main", ";Top"), "5");
}

} // namespace
} // namespace quib
