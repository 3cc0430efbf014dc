// qmsh-pack OUT.qmsh FILE...: writes a resource archive whose entries are the given files,
// each named by its file name without the folder.

#include "skin/files/ArchiveReader.h"
#include "tools/qmsh-pack/ArchiveWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace {

// Packs the files named on the command line into one archive held in memory and writes it out at
// the end. main turns each path into an entry through EntryFor and ReadWholeFile, then hands the
// finished bytes to WriteArchive. Failures travel as exceptions to main, which prints the message
// and returns 1; since writing comes last, a bad input leaves an existing archive untouched.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error(path.string() + ": cannot open");
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error(path.string() + ": read failed");
    }
    return bytes;
}

quib::ArchiveEntry EntryFor(const std::filesystem::path& path) {
    quib::ArchiveEntry entry{path.filename().string(), ReadWholeFile(path)};
    if (entry.content.empty()) {
        throw std::runtime_error(path.string() + ": empty files cannot be archive entries");
    }
    if (entry.content.size() > static_cast<std::size_t>(quib::kMaxArchiveEntryBytes)) {
        throw std::runtime_error(path.string() + ": larger than the reader's entry limit of " +
                                 std::to_string(quib::kMaxArchiveEntryBytes) + " bytes");
    }
    return entry;
}

// Written beside the target and renamed over it, so a failed run leaves no half archive.
void WriteArchive(const std::filesystem::path& out, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path partial = out;
    // Appends to the file name, so OUT.qmsh becomes OUT.qmsh.partial in the same folder and the
    // rename need not cross file systems.
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out errors in bytes still buffered; closing in the destructor would
        // hide them.
        if (!file.flush()) {
            std::filesystem::remove(partial);
            throw std::runtime_error(partial.string() + ": write failed");
        }
    }
    std::error_code error;
    // The error_code form does not throw, which leaves the chance to delete the partial file
    // first.
    std::filesystem::rename(partial, out, error);
    if (error) {
        std::filesystem::remove(partial);
        throw std::runtime_error(out.string() + ": cannot replace: " + error.message());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: qmsh-pack OUT.qmsh FILE...\n";
        return 2;
    }
    try {
        std::vector<quib::ArchiveEntry> entries;
        std::set<std::string> names;
        for (int i = 2; i < argc; ++i) {
            entries.push_back(EntryFor(argv[i]));
            // Folders are already dropped, so a/x.bmp and b/x.bmp collide here.
            if (!names.insert(entries.back().name).second) {
                throw std::runtime_error(std::string(argv[i]) + ": a second entry named \"" +
                                         entries.back().name + "\"");
            }
        }
        WriteArchive(argv[1], quib::BuildArchive(entries));
    } catch (const std::exception& error) {
        std::cerr << "qmsh-pack: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
