/*
 * Installs a skin from a folder or a ZIP archive by building it in a scratch folder and moving
 * that into place at the end. Both routes settle a usable name first, then fill the scratch folder
 * within the size and count limits, then let the scratch folder check the pictures and rename
 * itself. Refusals are returned as values carrying a reason, and every early return relies on
 * destructors to remove the scratch folder and close the archive.
 */
#include "skin/files/SkinInstaller.h"

#include "skin/files/SkinFolders.h"
#include "skin/files/ZipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace quib {

namespace fs = std::filesystem;

namespace {

// The archive is only read, so it is discarded rather than closed: there are no changes to write
// back. unique_ptr calls this only for a non-null archive.
struct ZipCloser {
    const ZipLibrary* zip;
    void operator()(zip_t* z) const { zip->discard(z); }
};
struct ZipFileCloser {
    const ZipLibrary* zip;
    void operator()(zip_file_t* f) const { zip->fclose(f); }
};

SkinInstall Refused(SkinRefusal refusal, std::string file, std::string problem) {
    return {false, {}, refusal, std::move(file), std::move(problem)};
}

// The name is joined to the user's skins folder, so it must be exactly one path component: "Blue"
// passes, while "a/b", ".." and the empty name do not.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(), [](char c) {
               // The cast keeps bytes from 0x80 up, as in UTF-8 names, from turning negative where
               // char is signed and being taken for control characters.
               return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
           });
}

// A scratch folder beside the user's skins, removed unless it is moved into place.
class Scratch {
public:
    explicit Scratch(const std::string& userSkins) {
        std::error_code error;
        fs::create_directories(userSkins, error);
        // create_directory returns true only when it made the folder itself, so a name already in
        // use is passed over and two installations never share one. When no try succeeds path_
        // stays empty, which callers must test before using it.
        for (int i = 0; i < 1000 && path_.empty(); ++i) {
            fs::path candidate = fs::path(userSkins) / (".install-" + std::to_string(i));
            if (fs::create_directory(candidate, error))
                path_ = candidate;
        }
    }
    ~Scratch() {
        if (!path_.empty()) {
            std::error_code error;
            fs::remove_all(path_, error);
        }
    }
    const fs::path& Path() const { return path_; }

    // Checks the skin and moves it to userSkins/name, replacing an older one.
    SkinInstall Commit(const std::string& userSkins, const std::string& name) {
        // The slash is needed because FindSkinDefect joins the folder and file name as plain text.
        if (const auto defect = FindSkinDefect(path_.string() + "/"))
            return Refused(SkinRefusal::MissingPicture, defect->file,
                           "not a whole skin: " + defect->file + ": " + defect->reason);
        const fs::path target = fs::path(userSkins) / name;
        std::error_code error;
        // A rename cannot replace a folder that has files in it, so the older skin has to go
        // first. This comes after the picture check, so an incomplete skin never gets this far.
        fs::remove_all(target, error);
        fs::rename(path_, target, error);
        if (error)
            return Refused(SkinRefusal::CannotWrite, {},
                           "cannot put the skin into " + target.string() + ": " + error.message());
        // The folder no longer lies at this path, and another installation may take the scratch
        // name, so the destructor must not remove it.
        path_.clear();
        return {true, name, SkinRefusal::None, {}, {}};
    }

private:
    fs::path path_;
};

// The entry's path as a list of parts, or nothing when it leaves the skin folder.
std::optional<std::vector<std::string>> SafeParts(const std::string& entry) {
    // Both slashes count as separators whatever the platform, and a colon is refused anywhere,
    // which covers drive paths such as "C:x".
    if (entry.empty() || entry.front() == '/' || entry.front() == '\\' ||
        entry.find(':') != std::string::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty and "." parts are dropped, so "skin//./main.bmp" gives "skin" and "main.bmp". After
    // the last part, end is the entry's size and start becomes one more, which ends the loop;
    // after a trailing slash there is one more round with an empty part.
    while (start <= entry.size()) {
        const std::size_t end = std::min(entry.find_first_of("/\\", start), entry.size());
        const std::string part = entry.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

} // namespace

SkinInstall InstallSkinFolder(const std::string& source, const std::string& userSkins) {
    const fs::path from = fs::path(source).lexically_normal();
    // "skins/Blue/" has nothing after its last slash, so the name comes from the parent path and
    // is "Blue", the same as for "skins/Blue".
    const std::string name = (from.has_filename() ? from : from.parent_path()).filename().string();
    if (!PlainName(name))
        return Refused(SkinRefusal::NoName, {}, "the folder " + source + " has no usable name");
    std::error_code error;
    if (!fs::is_directory(from, error))
        return Refused(SkinRefusal::Unreadable, {}, source + " is not a folder");
    // Commit removes the folder of this name before its rename, so a source that already is that
    // folder must be turned away here. When no such folder exists yet, equivalent gives false and
    // the installation goes on.
    if (fs::equivalent(from, fs::path(userSkins) / name, error))
        return Refused(SkinRefusal::NoName, {}, source + " is installed already");
    Scratch scratch(userSkins);
    if (scratch.Path().empty())
        return Refused(SkinRefusal::CannotWrite, {}, "cannot make a folder in " + userSkins);
    std::uint64_t total = 0;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        if (!entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        total += entry.file_size(error);
        // Both limits are tested before the file is copied: the 500th file still passes and the
        // 501st is refused.
        if (++files > kMaxSkinFiles || total > kMaxSkinBytes)
            return Refused(SkinRefusal::TooLarge, {}, source + " is larger than a skin may be");
        fs::copy_file(entry.path(), scratch.Path() / entry.path().filename(), error);
        if (error)
            return Refused(SkinRefusal::CannotWrite, entry.path().filename().string(),
                           "cannot copy " + entry.path().string() + ": " + error.message());
    }
    if (error)
        return Refused(SkinRefusal::Unreadable, {},
                       "cannot read " + source + ": " + error.message());
    return scratch.Commit(userSkins, name);
}

SkinInstall InstallSkinZip(const std::string& zipPath, const std::string& userSkins) {
    std::string problem;
    const ZipLibrary* zip = ZipLibrary::Get(problem);
    if (!zip)
        return Refused(SkinRefusal::Unreadable, {}, "ZIP archives cannot be read: " + problem);
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip->open(zipPath.c_str(), ZIP_RDONLY, &code),
                                              ZipCloser{zip});
    if (!archive)
        return Refused(SkinRefusal::Unreadable, {}, zipPath + " is no readable ZIP archive");
    const zip_int64_t count = zip->numEntries(archive.get(), 0);
    // The count includes folder entries, although they are skipped further down.
    if (count < 0 || count > kMaxSkinFiles)
        return Refused(SkinRefusal::TooLarge, {},
                       zipPath + " holds more files than a skin may have");

    struct Entry {
        zip_uint64_t index;
        std::vector<std::string> parts;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // libzip marks in valid which fields it filled in, so name and size are each used only
        // after their flag is tested.
        if (zip->statIndex(archive.get(), zip_uint64_t(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME))
            return Refused(SkinRefusal::Unreadable, {},
                           zipPath + ": entry " + std::to_string(i) + " cannot be read");
        const std::string name = st.name;
        const auto parts = SafeParts(name);
        // Folder entries are checked as well, since this comes before they are skipped; one bad
        // path refuses the whole archive before anything is written.
        if (!parts)
            return Refused(SkinRefusal::OutsideFolder, name,
                           zipPath + ": the entry " + name + " points outside the skin folder");
        if (!name.empty() && (name.back() == '/' || name.back() == '\\'))
            continue; // a folder
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxSkinEntryBytes)
            return Refused(SkinRefusal::TooLarge, name,
                           zipPath + ": the entry " + name + " is larger than 64 MiB");
        // The sum cannot overflow: it takes at most 500 entries of at most 64 MiB each.
        total += st.size;
        if (total > kMaxSkinBytes)
            return Refused(SkinRefusal::TooLarge, {}, zipPath + " is larger than a skin may be");
        if (parts->empty())
            continue;
        entries.push_back({zip_uint64_t(i), *parts});
    }
    // One top folder holding everything names the skin; otherwise the archive does.
    std::string skinName = fs::path(zipPath).stem().string();
    // "Blue/main.bmp" with "Blue/Spectrum.bmp" names the skin "Blue". One more file at the top, or
    // one deeper down, makes this false: the archive's name is used and only the files at the top
    // are unpacked.
    const bool oneFolder =
        !entries.empty() && std::all_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.parts.size() == 2 && e.parts[0] == entries.front().parts[0];
        });
    if (oneFolder)
        skinName = entries.front().parts[0];
    if (!PlainName(skinName))
        return Refused(SkinRefusal::NoName, {}, zipPath + " gives no usable skin name");

    Scratch scratch(userSkins);
    if (scratch.Path().empty())
        return Refused(SkinRefusal::CannotWrite, {}, "cannot make a folder in " + userSkins);
    std::vector<char> buffer(1 << 16);
    for (const Entry& e : entries) {
        const std::size_t skip = oneFolder ? 1 : 0;
        // With one top folder every entry has two parts and passes. Without it only single-part
        // entries do, so "extra/main.bmp" is left out.
        if (e.parts.size() != skip + 1)
            continue; // the skin's pictures lie in its one folder; deeper files are not used
        const std::string& file = e.parts[skip];
        // Declared after the archive, so the entry is closed first on every way out.
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip->fopenIndex(archive.get(), e.index, 0),
                                                      ZipFileCloser{zip});
        if (!in)
            return Refused(SkinRefusal::Unreadable, file,
                           zipPath + ": the entry " + file + " cannot be opened");
        std::ofstream out(scratch.Path() / file, std::ios::binary);
        std::uint64_t written = 0;
        for (;;) {
            const zip_int64_t n = zip->fread(in.get(), buffer.data(), buffer.size());
            if (n < 0)
                return Refused(SkinRefusal::Unreadable, file,
                               zipPath + ": the entry " + file + " is damaged");
            if (n == 0)
                break;
            written += zip_uint64_t(n);
            // The limit is applied again to the bytes that really come out, before they are
            // written, because the size tested earlier is only the declared one.
            if (written > kMaxSkinEntryBytes)
                return Refused(SkinRefusal::TooLarge, file,
                               zipPath + ": the entry " + file + " is larger than 64 MiB");
            out.write(buffer.data(), n);
        }
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // all; flushing first brings out errors in bytes still buffered.
        if (!out.flush())
            return Refused(SkinRefusal::CannotWrite, file,
                           "cannot write " + file + " into " + scratch.Path().string());
    }
    return scratch.Commit(userSkins, skinName);
}

} // namespace quib
