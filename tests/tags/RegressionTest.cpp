#include "tags/Id3v1TagReader.h"
#include "tags/OggVorbisTagReader.h"
#include "tags/TagLibReader.h"
#include "tags/WmaTagReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Inputs that once crashed or hung a reader, named <reader>-<what>.bin (for
// TagLib, taglib-<extension>-<what>.bin, read as a file of that extension). Each
// must now read to an end without fault; the sanitizer build checks the rest.
TEST(TagRegressions, EveryStoredInputReadsToAnEnd) {
    namespace fs = std::filesystem;
    std::size_t seen = 0;
    if (!fs::is_directory(QUIB_TAG_REGRESSIONS))
        GTEST_SKIP() << "no stored inputs";
    for (const auto& entry : fs::directory_iterator(QUIB_TAG_REGRESSIONS)) {
        if (entry.path().extension() != ".bin")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        quib::MemorySource source(bytes);
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        if (name.starts_with("id3v1-")) {
            quib::Id3v1TagReader reader;
            reader.ReadFrom(source);
        } else if (name.starts_with("ogg-")) {
            quib::OggVorbisTagReader reader;
            if (reader.ReadFrom(source))
                (void)reader.Valid();
        } else if (name.starts_with("wma-")) {
            quib::WmaTagReader reader;
            reader.ReadFrom(source);
        } else if (name.starts_with("taglib-")) {
            const std::string extension = name.substr(7, name.find('-', 7) - 7);
            quib::TagLibReader reader;
            reader.ReadFromMemory(bytes, "file." + extension);
        } else {
            ADD_FAILURE() << "no reader for " << name;
        }
        ++seen;
    }
    RecordProperty("inputs", static_cast<int>(seen));
}
