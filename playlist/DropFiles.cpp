/*
 * Replaces dropped shortcuts by their targets and leaves the rest to AddTracks, which is given
 * DroppedFile as the function to apply to names.
 */
#include "playlist/DropFiles.h"

#include "playlist/Shortcut.h"
#include "playlist/TrackIntake.h"
#include "playlist/TrackText.h"
#include "tags/TextCodec.h"

namespace quib {

std::string DroppedFile(const std::string& name) {
    // Upper-casing the extension lets ".lnk" and ".Lnk" match too.
    return AsciiUpper(FileExtension(name)) == ".LNK" ? ResolveShortcut(name) : name;
}

void AddDroppedFiles(PlayListModel& model, const std::vector<std::string>& names,
                     const std::function<void()>& processMessages) {
    AddTracks(model, names, processMessages, DroppedFile);
}

} // namespace quib
