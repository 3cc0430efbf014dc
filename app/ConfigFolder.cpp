/*
 * Picks the user's configuration and data folders from the program folder and the environment.
 * ChooseUserFolders prefers a writable portable folder and otherwise has MakeFolders create the
 * XDG one, with a failure returned as text in problem. Folder names are kept ending in '/', so
 * that names can be appended directly.
 */
#include "app/ConfigFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quib {

namespace {

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string HomeFolder(const UserEnvironment& env) {
    if (IsAbsolute(env.home))
        return WithSlash(env.home);
    // WithSlash copies the name, which matters because a later getpwuid call may overwrite the
    // entry.
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && IsAbsolute(entry->pw_dir))
        return WithSlash(entry->pw_dir);
    return "/";
}

std::string BaseFolder(const char* xdgValue, const UserEnvironment& env, const char* fallback) {
    if (IsAbsolute(xdgValue))
        return WithSlash(xdgValue);
    return HomeFolder(env) + fallback;
}

bool WritableFolder(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Makes every missing folder of path, each 0700; empty, or the reason it could not.
std::string MakeFolders(const std::string& path) {
    // Each slash after the root ends one folder to make, so path must end in '/': "/a/b/" makes
    // "/a", then "/a/b".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot make the configuration folder " + part + ": " + std::strerror(errno);
    }
    // EEXIST above may also mean a plain file of that name, so the result is checked here.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "the configuration folder " + path + " is not a folder";
    return {};
}

} // namespace

UserEnvironment ProcessEnvironment() {
    // These pointers refer into the process environment; changing a variable later can invalidate
    // them.
    return {std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
}

UserFolders ChooseUserFolders(const std::string& programFolder, const UserEnvironment& env) {
    UserFolders folders;
    // The data folder is only named here, not created.
    folders.data = BaseFolder(env.xdgDataHome, env, ".local/share/") + "quib/";
    const std::string portable = WithSlash(programFolder) + "data/";
    if (WritableFolder(portable)) {
        folders.config = portable;
        return folders;
    }
    folders.config = BaseFolder(env.xdgConfigHome, env, ".config/") + "quib/";
    folders.problem = MakeFolders(folders.config);
    return folders;
}

} // namespace quib
