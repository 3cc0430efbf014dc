/*
 * Wraps dlopen, dlsym and dlclose in an owning object and turns their failures into error text.
 * OpenBeside picks a path, next to this code's own object if the file exists there, and hands it
 * to Open.
 */
#include "platform/audio/SharedObject.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace quibaudio {

std::string OwnFolder() {
    Dl_info info{};
    // dladdr maps this function's address to the object containing it; "/usr/lib/a.so" yields
    // "/usr/lib/".
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || !info.dli_fname)
        return {};
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1);
}

std::unique_ptr<SharedObject> SharedObject::OpenBeside(const std::string& file,
                                                       std::string& error) {
    std::string path = OwnFolder() + file;
    struct stat st {};
    // A bare name makes dlopen search. A file that exists beside but fails to load is reported,
    // not searched for elsewhere.
    if (path.find('/') == std::string::npos || ::stat(path.c_str(), &st) != 0)
        path = file;
    std::unique_ptr<SharedObject> object = Open(path, error);
    if (!object)
        error = "cannot load " + file + ": " + error;
    return object;
}

std::unique_ptr<SharedObject> SharedObject::Open(const std::string& name, std::string& error) {
    // Clears any older error, so the text read below belongs to this dlopen.
    dlerror();
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + name;
        return nullptr;
    }
    return std::unique_ptr<SharedObject>(new SharedObject(handle, name));
}

SharedObject::~SharedObject() {
    dlclose(handle_);
}

void* SharedObject::Symbol(const char* name, std::string& error) const {
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        const char* why = dlerror();
        error = path_ + " has no " + name + (why ? std::string(": ") + why : std::string());
    }
    return address;
}

} // namespace quibaudio
