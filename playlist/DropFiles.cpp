#include "playlist/DropFiles.h"

#include "playlist/AddTrack.h"
#include "playlist/Shortcut.h"
#include "playlist/TrackText.h"
#include "tags/TextCodec.h"

namespace quib {

namespace {
bool IsShortcut(const std::string& name) {
    return AsciiUpper(FileExtension(name)) == ".LNK";
}
} // namespace

void DropFiles(const std::vector<std::string>& names,
               const std::function<void(const std::string& file)>& add,
               const std::function<void()>& processMessages) {
    for (const std::string& name : names) {
        add(IsShortcut(name) ? ResolveShortcut(name) : name);
        if (processMessages)
            processMessages();
    }
}

void WMDropFiles(TPlayListModel& model, const std::vector<std::string>& names,
                 const std::function<void()>& processMessages) {
    DropFiles(
        names, [&model](const std::string& file) { AddTrack(model, file, model.Count()); },
        processMessages);
}

} // namespace quib
