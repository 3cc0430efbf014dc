#pragma once

#include <stdexcept>

namespace quib {

// A plug-in file that cannot be used: what() is one line naming the file and the reason,
// e.g. "/opt/quib/Vis/broken.so: no Quib_QueryAddon entry point". The program prints it on
// stderr and ends.
class VisPluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quib
