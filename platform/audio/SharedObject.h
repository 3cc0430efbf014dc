#pragma once

#include <memory>
#include <string>

namespace quibaudio {

// A shared object opened with dlopen (RTLD_NOW | RTLD_LOCAL), closed with it.
class SharedObject {
public:
    // Opens `file` from the folder of the object this code is linked into
    // (libquibaudio.so, or a program linked with the library's inside); when
    // it is not there, by the dynamic linker's own search (a program's run
    // path). nullptr with `error` set when it cannot be opened.
    static std::unique_ptr<SharedObject> OpenBeside(const std::string& file, std::string& error);
    // Opens a system library by its soname ("libSDL2-2.0.so.0").
    static std::unique_ptr<SharedObject> Open(const std::string& name, std::string& error);
    ~SharedObject();
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    // The address of `name`, nullptr with `error` set when it has none.
    void* Symbol(const char* name, std::string& error) const;
    // Sets `function` to the function `name`; false with `error` set when
    // there is none.
    template <typename F> bool Resolve(const char* name, F*& function, std::string& error) const {
        function = reinterpret_cast<F*>(Symbol(name, error));
        return function != nullptr;
    }
    const std::string& Path() const { return path_; }

private:
    SharedObject(void* handle, std::string path)
        : handle_(handle)
        , path_(std::move(path)) {}

    void* handle_;
    std::string path_;
};

// The folder of the object holding this code, with a trailing '/'; empty when
// unknown.
std::string OwnFolder();

} // namespace quibaudio
