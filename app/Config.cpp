#include "app/Config.h"

#include "app/ConfigIni.h"
#include "platform/os/Transfer.h"
#include "platform/os/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

namespace {

// Far longer than a save takes, so a save still under way keeps its file.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(1);

std::string Because(const std::string& path, const char* what) {
    return "config: " + std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The file's text, or nothing when there is no file.
std::optional<std::string> ReadConfigText(const std::string& path) {
    // Not blocking, so that a pipe put in the file's place cannot hold up the start.
    os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw ConfigError(Because(path, "cannot open"));
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        throw ConfigError(Because(path, "cannot read"));
    if (!S_ISREG(st.st_mode))
        throw ConfigError("config: " + path + " is not a regular file");
    if (static_cast<std::size_t>(st.st_size) > kMaxConfigFileBytes)
        throw ConfigError("config: " + path + " holds " + std::to_string(st.st_size) +
                          " bytes, more than the " + std::to_string(kMaxConfigFileBytes) +
                          " a configuration may have");
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ConfigError(Because(path, "cannot read"));
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxConfigFileBytes)
            throw ConfigError("config: " + path + " grew beyond " +
                              std::to_string(kMaxConfigFileBytes) + " bytes while being read");
    }
}

void WriteAll(int fd, const std::string& text, const std::string& path) {
    if (os::WriteFully(fd, text.data(), text.size()).failed)
        throw ConfigError(Because(path, "cannot write"));
}

// A link is followed, so the file it names is replaced and the link stays.
std::string FileBehindLinks(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

// Writes a temporary file beside path and renames it over path, so a crash leaves either
// file whole. Returns 0, or the error of creating the temporary file when the folder takes
// none; fails with ConfigError past that point.
int ReplaceFile(const std::string& path, const std::string& text, mode_t mode) {
    std::string temp = path + ".XXXXXX";
    os::UniqueFd fd(::mkstemp(temp.data()));
    if (fd.Get() < 0)
        return errno;
    try {
        WriteAll(fd.Get(), text, temp);
        if (::fchmod(fd.Get(), mode) != 0 || ::fsync(fd.Get()) != 0 || !fd.Close())
            throw ConfigError(Because(temp, "cannot finish"));
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw ConfigError(Because(path, "cannot replace"));
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return 0;
}

// Where only the file may be written, not its folder. A crash in the middle can leave the
// file cut short, which the replace above rules out, so this is the second choice.
void RewriteInPlace(const std::string& path, const std::string& text, int replaceError) {
    os::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw ConfigError("config: cannot save " + path + ": its folder takes no new file (" +
                          std::strerror(replaceError) + ") and the file cannot be rewritten (" +
                          std::strerror(errno) + ")");
    WriteAll(fd.Get(), text, path);
    if (::fsync(fd.Get()) != 0 || !fd.Close())
        throw ConfigError(Because(path, "cannot finish"));
}

bool FolderTakesNoFile(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

void MakeMissingFolder(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty() || ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return;
    throw ConfigError(Because(folder.string(), "cannot create the folder"));
}

// A temporary name ReplaceFile makes for `base`: base + "." + six letters or digits.
bool IsTemporaryName(const std::string& name, const std::string& base) {
    if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.')
        return false;
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
}

// A save that was killed between creating its temporary file and the rename leaves that
// file behind. Only this user's regular files old enough that no save can still be writing
// them are removed.
void RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const std::string base = file.filename().string();
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    std::vector<fs::path> stale;
    const auto now = std::chrono::system_clock::now();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        if (!IsTemporaryName(entry.filename().string(), base))
            continue;
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (now - std::chrono::system_clock::from_time_t(st.st_mtime) >= kStaleTemporaryAge)
            stale.push_back(entry);
    }
    for (const fs::path& p : stale)
        ::unlink(p.c_str());
}

void ReadInt(const ConfigIni& ini, const char* section, const char* key, int& value) {
    if (const auto text = ini.Value(section, key))
        if (const auto number = ParseIniInt(*text))
            value = *number;
}

} // namespace

ConfigValues ApplyConfigRanges(ConfigValues v, int screenWidth, int screenHeight) {
    auto bounded = [](int x, int low, int high) { return std::clamp(x, low, high); };
    const int width = bounded(v.playList.Width(), kMinPlayListWidth, kMaxWindowCoordinate);
    const int height = bounded(v.playList.Height(), kMinPlayListHeight, kMaxWindowCoordinate);
    int left = std::max(v.playList.left, 0);
    left = std::min(left, screenWidth - width);
    int top = std::max(v.playList.top, 0);
    top = std::min(top, screenHeight - height);
    v.playList = gfx::Rect::FromSize(left, top, width, height);
    v.main.x = bounded(v.main.x, -kMaxWindowCoordinate, kMaxWindowCoordinate);
    v.main.y = bounded(v.main.y, -kMaxWindowCoordinate, kMaxWindowCoordinate);
    return v;
}

ConfigValues ConfigFromText(std::string_view text, const ConfigValues& defaults) {
    const ConfigIni ini = ConfigIni::Parse(text);
    // The stored width and height are read apart from the position, so that the position
    // keys cannot move the size.
    ConfigValues v = defaults;
    int width = defaults.playList.Width();
    int height = defaults.playList.Height();
    ReadInt(ini, "Main", "Left", v.main.x);
    ReadInt(ini, "Main", "Top", v.main.y);
    ReadInt(ini, "PlayList", "Width", width);
    ReadInt(ini, "PlayList", "Height", height);
    ReadInt(ini, "PlayList", "Left", v.playList.left);
    ReadInt(ini, "PlayList", "Top", v.playList.top);
    ReadInt(ini, "Main", "ModeVis", v.modeVis);
    width = std::clamp(width, kMinPlayListWidth, kMaxWindowCoordinate);
    height = std::clamp(height, kMinPlayListHeight, kMaxWindowCoordinate);
    v.playList.left = std::clamp(v.playList.left, -kMaxWindowCoordinate, kMaxWindowCoordinate);
    v.playList.top = std::clamp(v.playList.top, -kMaxWindowCoordinate, kMaxWindowCoordinate);
    v.playList = gfx::Rect::FromSize(v.playList.left, v.playList.top, width, height);
    return v;
}

void SetConfigValues(ConfigIni& ini, const ConfigValues& values) {
    auto set = [&ini](const char* section, const char* key, int value) {
        ini.SetValue(section, key, std::to_string(value));
    };
    set("Main", "Left", values.main.x);
    set("Main", "Top", values.main.y);
    set("PlayList", "Left", values.playList.left);
    set("PlayList", "Top", values.playList.top);
    set("PlayList", "Width", values.playList.Width());
    set("PlayList", "Height", values.playList.Height());
    set("Main", "ModeVis", values.modeVis);
}

std::string ConfigText(std::string_view old, const ConfigValues& values) {
    ConfigIni ini = ConfigIni::Parse(old);
    SetConfigValues(ini, values);
    return ini.Text();
}

ConfigValues LoadConfig(const std::string& path, const ConfigValues& defaults, int screenWidth,
                        int screenHeight, std::string* problem) {
    if (problem)
        problem->clear();
    RemoveStaleTemporaries(FileBehindLinks(path));
    std::string text;
    try {
        text = ReadConfigText(path).value_or("");
    } catch (const ConfigError& e) {
        if (problem)
            *problem = e.what();
    }
    return ApplyConfigRanges(ConfigFromText(text, defaults), screenWidth, screenHeight);
}

ConfigIni ReadConfigFile(const std::string& path) {
    const std::optional<std::string> text = ReadConfigText(path);
    return text ? ConfigIni::Parse(*text) : ConfigIni{};
}

void UpdateConfigFile(const std::string& path, const std::function<void(ConfigIni&)>& change) {
    const std::string target = FileBehindLinks(path);
    const std::optional<std::string> old = ReadConfigText(target);
    ConfigIni ini = old ? ConfigIni::Parse(*old) : ConfigIni{};
    change(ini);
    const std::string text = ini.Text();
    mode_t mode = 0644;
    if (struct stat st{}; old && ::stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    MakeMissingFolder(target);
    const int replaceError = ReplaceFile(target, text, mode);
    if (replaceError == 0)
        return;
    if (!old || !FolderTakesNoFile(replaceError)) {
        errno = replaceError;
        throw ConfigError(Because(target, "cannot create a temporary file beside"));
    }
    RewriteInPlace(target, text, replaceError);
}

void SaveConfig(const std::string& path, const ConfigValues& values) {
    UpdateConfigFile(path, [&values](ConfigIni& ini) { SetConfigValues(ini, values); });
}

} // namespace quib
