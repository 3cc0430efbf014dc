#include "app/Config.h"

#include "app/ConfigIni.h"
#include "platform/os/Transfer.h"
#include "platform/os/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

namespace {

std::string Because(const std::string& path, const char* what) {
    return "config: " + std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The file's text, or nothing when there is no file.
std::optional<std::string> ReadConfigText(const std::string& path) {
    os::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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

void ReplaceFile(const std::string& path, const std::string& text, mode_t mode) {
    std::string temp = path + ".XXXXXX";
    os::UniqueFd fd(::mkstemp(temp.data()));
    if (fd.Get() < 0)
        throw ConfigError(Because(path, "cannot create a temporary file beside"));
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

ConfigValues LoadConfig(const std::string& path, const ConfigValues& defaults, int screenWidth,
                        int screenHeight, std::string* problem) {
    if (problem)
        problem->clear();
    ConfigIni ini;
    try {
        if (auto text = ReadConfigText(path))
            ini = ConfigIni::Parse(*text);
    } catch (const ConfigError& e) {
        if (problem)
            *problem = e.what();
    }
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
    return ApplyConfigRanges(v, screenWidth, screenHeight);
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
    mode_t mode = 0644;
    if (struct stat st{}; old && ::stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    ReplaceFile(target, ini.Text(), mode);
}

void SaveConfig(const std::string& path, const ConfigValues& values) {
    UpdateConfigFile(path, [&values](ConfigIni& ini) { SetConfigValues(ini, values); });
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

} // namespace quib
