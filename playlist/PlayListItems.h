#pragma once

#include "playlist/MusicInfo.h"
#include "playlist/NumberStyle.h"
#include "playlist/PlayListEntry.h"

namespace quib {

// A playlist file's entry as a row that is not measured: the file's title (else the file's
// bare name, or the URL), its length, and Missing for a URL or, when checkFile, a path that
// names no file. An entry the program saved itself brings back everything it had.
MusicInfo RecordOfEntry(const PlayListEntry& entry, const NumberStyle& format, bool checkFile);

// A row as a playlist file's entry; withExtra adds what the program needs to restore the row
// without measuring it.
PlayListEntry EntryOfRecord(const MusicInfo& record, bool withExtra);

} // namespace quib
