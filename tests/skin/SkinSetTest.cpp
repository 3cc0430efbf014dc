/*
 * Exercises finding, checking and installing skins on real files, and deriving a colour palette
 * from skin pictures. The fixture builds a private tree with a program folder and a user folder,
 * fills it with tiny valid skins or ZIP archives, and then damages one thing at a time. Installs
 * are judged by the result they return and also by what is left on disk, since a refused skin must
 * leave neither a target folder nor a scratch folder. The palette tests need no files and work on
 * bitmaps in memory.
 */
#include "skin/files/SkinFolders.h"
#include "skin/files/SkinInstaller.h"
#include "skin/files/SkinPalette.h"

#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace quib {
namespace {

namespace fs = std::filesystem;

class SkinSet : public ::testing::Test {
protected:
    // Builds the tree anew for each test. The user folder is only named here and not created, so a
    // first install also shows that the installer makes it.
    void SetUp() override {
        // The process id and the test name together keep tests that run in parallel out of each
        // other's folders.
        root_ = fs::temp_directory_path() /
                ("quib-skinset-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was cut short may have left a folder of the same
        // name.
        fs::remove_all(root_);
        // Both paths end in a slash because the tests, like the expected entries, append names to
        // them as plain strings.
        program_ = (root_ / "program").string() + "/";
        user_ = (root_ / "user").string() + "/";
        fs::create_directories(program_ + "Skins");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A skin folder with every required picture, 4 x 4 of one colour.
    static void MakeSkin(const fs::path& folder) {
        fs::create_directories(folder);
        for (const std::string& file : RequiredSkinFiles())
            gfx::WriteBmpFile((folder / file).string(), gfx::Bitmap(4, 4, 0x336699));
    }

    // A ZIP of (name, bytes) entries.
    std::string MakeZip(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
        const std::string path = (root_ / name).string();
        int code = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(z, nullptr);
        for (const auto& [entry, bytes] : entries) {
            // The last argument of zip_source_buffer hands the buffer to libzip, which releases it
            // with free(), so it has to come from malloc. libzip reads the bytes only in
            // zip_close, after the loop's own variables are gone. Asking for at least 1 byte keeps
            // an empty entry from getting a null pointer.
            auto* copy = static_cast<char*>(std::malloc(std::max<size_t>(bytes.size(), 1)));
            std::copy(bytes.begin(), bytes.end(), copy);
            zip_source_t* source = zip_source_buffer(z, copy, bytes.size(), 1);
            EXPECT_GE(zip_file_add(z, entry.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << entry;
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    static std::string Picture() {
        const auto bytes = gfx::EncodeBmp24(gfx::Bitmap(4, 4, 0xCCDDEE));
        return std::string(bytes.begin(), bytes.end());
    }
    // The prefix goes in front of the file names as it is: "" puts the pictures at the top of the
    // archive, "Ocean/" puts them in one folder.
    static std::vector<std::pair<std::string, std::string>> WholeSkin(const std::string& prefix) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& file : RequiredSkinFiles())
            entries.emplace_back(prefix + file, Picture());
        return entries;
    }

    fs::path root_;
    std::string program_;
    std::string user_;
};

TEST_F(SkinSet, SkinsAreFoundInBothPlacesByNameAndTheProgramsOwnWins) {
    MakeSkin(program_ + "Skins/MainSkin");
    MakeSkin(program_ + "Skins/Light");
    MakeSkin(user_ + "MainSkin");
    MakeSkin(user_ + "Aqua");
    // Neither this dot folder nor the loose file below may be listed as a skin; the count of 3
    // covers both.
    fs::create_directories(user_ + ".install-0");
    std::ofstream(user_ + "loose.bmp") << "x";
    const std::vector<SkinEntry> skins = FindSkins(program_, user_);
    ASSERT_EQ(skins.size(), 3u);
    // Entries come sorted by name, and the flag is true for a skin from the user folder. MainSkin
    // exists in both places but appears once, with the program's path.
    EXPECT_EQ(skins[0], (SkinEntry{"Aqua", user_ + "Aqua/", true}));
    EXPECT_EQ(skins[1], (SkinEntry{"Light", program_ + "Skins/Light/", false}));
    EXPECT_EQ(skins[2], (SkinEntry{"MainSkin", program_ + "Skins/MainSkin/", false}));
    EXPECT_EQ(FindSkin(program_, user_, "Nope"), std::nullopt);
    EXPECT_TRUE(FindSkins(program_ + "missing/", user_ + "missing/").empty());
}

TEST_F(SkinSet, ABrokenSkinIsNamedByItsFirstBadPicture) {
    const fs::path skin = program_ + "Skins/Broken";
    MakeSkin(skin);
    EXPECT_EQ(SkinProblem(skin.string() + "/"), std::nullopt);
    // Two pictures are bad at once, one missing and one unreadable. The report must name
    // Time_skin.bmp, so the order of the check decides and not the kind of damage.
    fs::remove(skin / "Time_skin.bmp");
    std::ofstream(skin / "SeekBar_sel.bmp") << "BM not really";
    const auto problem = SkinProblem(skin.string() + "/");
    ASSERT_TRUE(problem);
    // rfind with start 0 can match only at the beginning, so a result of 0 means the message
    // starts with the file name.
    EXPECT_EQ(problem->rfind("Time_skin.bmp: ", 0), 0u) << *problem;
    // Restores the missing picture, then damages the other again. Its text starts with the BMP
    // signature "BM", so a check of the first two bytes alone would accept it.
    MakeSkin(skin);
    std::ofstream(skin / "SeekBar_sel.bmp") << "BM not really";
    EXPECT_EQ(SkinProblem(skin.string() + "/")->rfind("SeekBar_sel.bmp: ", 0), 0u);
}

TEST_F(SkinSet, AFolderIsCopiedInOnlyWhenWhole) {
    MakeSkin(root_ / "Sunny");
    fs::create_directories(root_ / "Sunny" / "sub");
    // A link out of the folder and a subfolder are extras: they must not stop the install, and
    // neither may be copied.
    fs::create_symlink("/etc/passwd", root_ / "Sunny" / "link.bmp");
    const SkinInstall done = InstallSkinFolder((root_ / "Sunny").string(), user_);
    ASSERT_TRUE(done.ok) << done.problem;
    EXPECT_EQ(done.name, "Sunny");
    EXPECT_FALSE(SkinProblem(user_ + "Sunny/"));
    EXPECT_FALSE(fs::exists(user_ + "Sunny/link.bmp"));
    EXPECT_FALSE(fs::exists(user_ + "Sunny/sub"));

    MakeSkin(root_ / "Half");
    fs::remove(root_ / "Half" / "main.bmp");
    // This path ends in a slash while the one above did not; the installer has to take both forms.
    const SkinInstall refused = InstallSkinFolder((root_ / "Half").string() + "/", user_);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.refusal, SkinRefusal::MissingPicture);
    EXPECT_EQ(refused.file, "main.bmp") << refused.problem;
    EXPECT_FALSE(fs::exists(user_ + "Half"));
    // The one entry is Sunny from the first install. A second would be the refused skin or a
    // working folder that was not removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(user_), fs::directory_iterator{}), 1)
        << "no scratch folder left";
}

TEST_F(SkinSet, ArchivesInstallFromTheTopOrOneFolderAndHostileOnesAreRefused) {
    // With the pictures at the top, the skin takes its name from the archive's file name; below,
    // the single folder inside x.zip gives the name instead.
    const SkinInstall top = InstallSkinZip(MakeZip("Flat.zip", WholeSkin("")), user_);
    ASSERT_TRUE(top.ok) << top.problem;
    EXPECT_EQ(top.name, "Flat");
    const SkinInstall folder = InstallSkinZip(MakeZip("x.zip", WholeSkin("Ocean/")), user_);
    ASSERT_TRUE(folder.ok) << folder.problem;
    EXPECT_EQ(folder.name, "Ocean");
    EXPECT_FALSE(SkinProblem(user_ + "Ocean/"));

    // The archive is a complete skin apart from the added entry, so a refusal can come only from
    // that entry.
    auto withExtra = [&](const std::string& entry, std::string bytes) {
        auto entries = WholeSkin("");
        entries.emplace_back(entry, std::move(bytes));
        return entries;
    };
    // The size case holds 67,108,865 zero bytes, one more than 64 MiB. The last case has just
    // main.bmp, so the first required picture it lacks is the one reported.
    const struct {
        std::string zip;
        std::vector<std::pair<std::string, std::string>> entries;
        SkinRefusal refusal;
        const char* file;
    } refused[] = {
        {"dots.zip", withExtra("../../evil.bmp", "x"), SkinRefusal::OutsideFolder,
         "../../evil.bmp"},
        {"inner.zip", withExtra("a/../../evil.bmp", "x"), SkinRefusal::OutsideFolder,
         "a/../../evil.bmp"},
        {"absolute.zip", withExtra("/tmp/evil.bmp", "x"), SkinRefusal::OutsideFolder,
         "/tmp/evil.bmp"},
        {"huge.zip", withExtra("big.bmp", std::string((64u << 20) + 1, '\0')),
         SkinRefusal::TooLarge, "big.bmp"},
        {"half.zip", {{"main.bmp", Picture()}}, SkinRefusal::MissingPicture, "Infobar_skin.bmp"},
    };
    for (const auto& c : refused) {
        const SkinInstall result = InstallSkinZip(MakeZip(c.zip, c.entries), user_);
        EXPECT_FALSE(result.ok) << c.zip;
        EXPECT_EQ(result.refusal, c.refusal) << c.zip;
        EXPECT_EQ(result.file, c.file) << result.problem;
    }
    // The text opens with the signature of a ZIP entry but has no central directory, so it cannot
    // be opened as an archive.
    std::ofstream(root_ / "junk.zip") << "PK\3\4 not a zip";
    EXPECT_EQ(InstallSkinZip((root_ / "junk.zip").string(), user_).refusal,
              SkinRefusal::Unreadable);
    // Unpacked in a folder directly below the user folder, "../../evil.bmp" would land here.
    EXPECT_FALSE(fs::exists(root_ / "evil.bmp"));
    EXPECT_FALSE(fs::exists("/tmp/evil.bmp"));
    for (const char* gone : {"dots", "inner", "absolute", "huge", "half", "junk"})
        EXPECT_FALSE(fs::exists(user_ + gone)) << gone;
}

TEST(SkinPalette, ComesFromTheFaceWithoutItsKeyAndTheSeekBar) {
    gfx::Bitmap face(4, 1, 0xFF00FF); // magenta key
    // Two of the four pixels are not the key colour. Their average, (0x20 + 0x40) / 2 = 0x30, is
    // the window colour, and half of it, 0x18, the field colour. On this dark face the text turns
    // white.
    face.Row(0)[1] = 0x202020;
    face.Row(0)[2] = 0x404040;
    const SkinPalette dark = PaletteOf(face, gfx::Bitmap(2, 2, 0x00FF00));
    EXPECT_EQ(dark.window, gfx::RGB(0x30, 0x30, 0x30));
    EXPECT_EQ(dark.text, gfx::RGB(255, 255, 255));
    EXPECT_EQ(dark.field, gfx::RGB(0x18, 0x18, 0x18));
    EXPECT_EQ(dark.accent, gfx::RGB(0, 255, 0));
    gfx::Bitmap lightFace(2, 2, 0xF0F0F0);
    lightFace.Row(0)[0] = 0xFF00FF;
    const SkinPalette light = PaletteOf(lightFace, gfx::Bitmap());
    EXPECT_EQ(light.text, gfx::RGB(0, 0, 0));
    EXPECT_EQ(light.field, gfx::RGB(0xFF, 0xFF, 0xFF));
    // The key is taken from the picture and is not fixed to magenta: here all four pixels equal
    // it, so none are left to average.
    EXPECT_EQ(PaletteOf(gfx::Bitmap(2, 2, 0xF0F0F0), gfx::Bitmap()).window, SkinPalette{}.window)
        << "a face all of its key colour keeps the default";
    EXPECT_EQ(PaletteOf(gfx::Bitmap(), gfx::Bitmap()), SkinPalette{});
}

} // namespace
} // namespace quib
