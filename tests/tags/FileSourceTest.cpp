/*
 * Reads the same random data through FileSource and MemorySource and compares every result, then
 * reopens the file source on other paths.
 */
#include "tags/FileSource.h"

#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

#include <random>

using quib::FileSource;
using quib::MemorySource;

// The file source reads ahead in blocks; whatever the read pattern, it must
// deliver the same bytes and counts as a plain view of the same data.
TEST(FileSource, ReadsLikeAMemoryViewAcrossBlocksAndTheEnd) {
    std::vector<std::uint8_t> bytes(20000);
    // The fixed seed gives the same data on every run.
    std::mt19937 random(7);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    quibtest::TempDir dir;
    const std::string name = dir.Write("data.bin", bytes);

    FileSource file;
    ASSERT_TRUE(file.Open(name));
    EXPECT_EQ(file.Size(), bytes.size());
    MemorySource memory(bytes);
    // Some reads straddle 8192 or 16384, one is longer than 8192, and some go backwards. {19990,
    // 20} has only 10 bytes left, and {25000, 16} starts beyond the end.
    const std::pair<std::uint64_t, std::size_t> reads[] = {
        {0, 10},    {5, 30},     {8180, 30},  {8190, 4}, {100, 9000}, {19990, 20},
        {20000, 4}, {25000, 16}, {8192, 100}, {0, 8192}, {16380, 8},  {19999, 1},
    };
    for (const auto& [offset, count] : reads) {
        // The fills differ on purpose: a and b can only match if both sources also overwrite the
        // part of the buffer that lies past the end.
        std::vector<std::uint8_t> a(count, 0xAA), b(count, 0xBB);
        EXPECT_EQ(file.ReadAt(offset, a), memory.ReadAt(offset, b)) << offset << "+" << count;
        EXPECT_EQ(a, b) << offset << "+" << count;
    }

    const std::string other = dir.Write("other.bin", std::vector<std::uint8_t>(50, 7));
    ASSERT_TRUE(file.Open(other));
    std::vector<std::uint8_t> head(4);
    EXPECT_EQ(file.ReadAt(0, head), 4u);
    EXPECT_EQ(head, std::vector<std::uint8_t>(4, 7)) << "nothing of the first file is left";

    EXPECT_FALSE(file.Open(dir.Path().string()));
    EXPECT_FALSE(file.Open(dir.Path().string() + "/missing"));
}
