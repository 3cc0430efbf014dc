#include "app/Config.h"
#include "app/ConfigIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quib {
namespace {

namespace fs = std::filesystem;

class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override {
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
        std::string problem = "stale";
        EXPECT_EQ(LoadConfig(path_, kDefaults, 1024, 768, &problem), c.expected) << c.text;
        EXPECT_EQ(problem, "");
    }
}

TEST_F(ConfigFileTest, AMissingFileGivesTheDefaultsThroughTheRanges) {
    fs::remove(path_);
    const ConfigValues tooLarge{{3, 4}, gfx::Rect::FromSize(900, 700, 100, 100), 1};
    EXPECT_EQ(LoadConfig(path_, tooLarge, 1024, 768),
              (ConfigValues{{3, 4}, gfx::Rect::FromSize(733, 568, 291, 200), 1}));
}

TEST_F(ConfigFileTest, AFileTooLargeToReadIsNeitherReadNorReplaced) {
    const std::string huge = "[Main]\nLeft=1\n" + std::string(kMaxConfigFileBytes, ';');
    Write(huge);
    std::string problem;
    EXPECT_EQ(LoadConfig(path_, kDefaults, 1024, 768, &problem).main, (gfx::Point{100, 100}));
    EXPECT_NE(problem.find("more than"), std::string::npos) << problem;
    EXPECT_THROW(SaveConfig(path_, kDefaults), ConfigError);
    EXPECT_EQ(Read(), huge);
}

TEST_F(ConfigFileTest, SavingIntoAMissingFolderFailsAndCreatesNoFolder) {
    fs::remove_all(folder_ / "data");
    try {
        SaveConfig(path_, kDefaults);
        FAIL() << "saved into a missing folder";
    } catch (const ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(folder_ / "data"));
}

TEST_F(ConfigFileTest, SavingThroughALinkReplacesTheFileItNames) {
    const std::string real = (folder_ / "real.ini").string();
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
    for (const char* bad : {"", "-", "+", "12px", "0x1F", "1.5", "2147483648", " 1", "+-1"})
        EXPECT_EQ(ParseIniInt(bad), std::nullopt) << bad;
}

TEST(ConfigIni, KeysOutsideAnySectionAndLinesWithoutEqualsAreNotValues) {
    const ConfigIni ini = ConfigIni::Parse("Left=1\n[Main]\nTop\n;Top=5\n Top = 6 \n");
    EXPECT_EQ(ini.Value("Main", "Left"), std::nullopt);
    EXPECT_EQ(ini.Value("main", "TOP"), "6");
    EXPECT_EQ(ini.Value("Main", ";Top"), "5");
}

} // namespace
} // namespace quib
