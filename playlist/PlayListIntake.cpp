/*
 * Turns a playlist file into rows at the end of the current playlist, each entry through AddTrack
 * or, failing that, as an unmeasured row marked missing.
 */
#include "playlist/PlayListIntake.h"

#include "playlist/AddTrack.h"
#include "playlist/PlayListFile.h"
#include "playlist/PlayListItems.h"
#include "playlist/TrackText.h"

namespace quib {

int AppendPlayListFile(PlayListModel& model, const std::string& path,
                       const std::function<void()>& processMessages) {
    const std::optional<PlayListEntries> entries = ReadPlayListFile(path);
    if (!entries)
        return -1;
    const int first = model.Count();
    for (const PlayListEntry& e : *entries) {
        const int before = model.Count();
        if (!IsUrl(e.location) && FileExists(e.location))
            AddTrack(model, e.location, before);
        // An unchanged count shows that AddTrack added nothing, and it also covers the entries
        // that never went to it.
        if (model.Count() == before) {
            // checkFile is false because Missing is set below whatever the check would find.
            MusicInfo r = RecordOfEntry(e, model.NumberFormat, false);
            r.Missing = true;
            model.AppendItem(std::move(r));
        }
        if (processMessages)
            processMessages();
    }
    return model.Count() - first;
}

} // namespace quib
