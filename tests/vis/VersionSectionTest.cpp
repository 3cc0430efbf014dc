/*
 * Checks ReadVersionSection on a built plug-in, on files without a version and on damaged copies
 * of that plug-in. Bytes reads the plug-in whole, the tests cut or patch the copy in memory, and
 * Write puts it in the temporary folder for the reader to open by path. Each test is skipped when
 * the plug-in has not been built.
 */
#include "vis/VersionSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace quib {
namespace {

namespace fs = std::filesystem;

const fs::path kSpectrum = fs::path(QUIB_PROGRAM_DIR) / "Vis" / "spectrum.so";

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Write(const std::string& name, const std::vector<char>& bytes) {
    const fs::path path = fs::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before a caller reads it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path.string();
}

TEST(VersionSection, IsReadFromAPluginFileAndAbsentElsewhere) {
    if (!fs::exists(kSpectrum))
        GTEST_SKIP() << "the plug-ins are not built";
    EXPECT_EQ(ReadVersionSection(kSpectrum.string()), (VersionSection{"1.2.4.0", "Spectrum-Vis"}));
    const fs::path test = fs::path(QUIB_VIS_PROGRAMS) / "three" / "Vis" / "a.so";
    EXPECT_EQ(ReadVersionSection(test.string()), std::nullopt) << "a library without one";
    EXPECT_EQ(ReadVersionSection((fs::path(QUIB_VIS_PROGRAMS) / "notlib/Vis/x.so").string()),
              std::nullopt);
    EXPECT_EQ(ReadVersionSection("/no/such/file.so"), std::nullopt);
}

TEST(VersionSection, DamagedFilesGiveNothingOrWhatTheyHold) {
    if (!fs::exists(kSpectrum))
        GTEST_SKIP() << "the plug-ins are not built";
    const std::vector<char> whole = Bytes(kSpectrum);
    // The furthest patch below ends at 0x3E + 2 = 64, so this keeps its memcpy inside the buffer.
    ASSERT_GT(whole.size(), 64u);
    // The + 1 keeps the step above zero. A file of 37000 bytes is cut at 0, 1001, 2002 and so on
    // to 36036: the first copy is empty and none is whole.
    for (std::size_t cut = 0; cut < whole.size(); cut += whole.size() / 37 + 1) {
        const std::string path = Write("cut.so", {whole.begin(), whole.begin() + long(cut)});
        EXPECT_EQ(ReadVersionSection(path), std::nullopt) << "cut at " << cut;
        fs::remove(path);
    }
    // Header fields that point anywhere: beyond the file, huge counts, a bad names index.
    const struct {
        std::size_t offset;
        int bytes;
        std::uint64_t value;
    } patches[] = {{0x28, 8, ~0ull},  {0x28, 8, whole.size() - 10},
                   {0x3C, 2, 0xFFFF}, {0x3E, 2, 0xFFFF},
                   {0x3A, 2, 40},     {0x04, 1, 1},
                   {0x28, 8, 0}};
    for (const auto& p : patches) {
        std::vector<char> bytes = whole;
        std::memcpy(bytes.data() + p.offset, &p.value, std::size_t(p.bytes));
        const std::string path = Write("patched.so", bytes);
        const auto version = ReadVersionSection(path);
        // A patch may leave the section readable, so both outcomes pass, but a version that is
        // returned must be the right one.
        if (version) {
            EXPECT_EQ(*version, (VersionSection{"1.2.4.0", "Spectrum-Vis"}));
        }
        fs::remove(path);
    }
}

} // namespace
} // namespace quib
