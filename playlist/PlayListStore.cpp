/*
 * Stores a session as one m3u8 file per playlist plus an index of key=value lines with the names,
 * positions and options. SessionOfModel copies the model into a SavedSession, which SaveSession
 * writes without needing the model; LoadSession reads the folder back into such a session, and
 * RestoreSession puts it into the model. A list's position in the session ties together its NameN
 * and FileN keys and the Current and Playing indices, so it has to survive the whole round trip.
 */
#include "playlist/PlayListStore.h"

#include "playlist/FileReplace.h"
#include "playlist/M3uReader.h"
#include "playlist/PlayListItems.h"
#include "playlist/PlayListWriter.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace quib {

namespace {

// Bounds the number of lists made from the index, whatever its Count says.
constexpr int kMaxSavedLists = 1000;

// RemoveLeftovers takes this name apart again by its fixed lengths, so the two must change
// together.
std::string ListFileName(int index) {
    return "list" + std::to_string(index) + ".m3u8";
}

// The index holds one key per line, so a line break inside a playlist name would cut the name
// short and start a stray line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// Gives 0 for a missing key as well as for text that is no number or does not fit an int. Callers
// whose default is not 0 have to ask keys.contains first.
int Number(const std::map<std::string, std::string>& keys, const std::string& key) {
    const auto it = keys.find(key);
    int value = 0;
    if (it == keys.end() ||
        std::from_chars(it->second.data(), it->second.data() + it->second.size(), value).ec !=
            std::errc())
        return 0;
    return value;
}

std::string IndexText(const SavedSession& session) {
    std::string out = "[Session]\n";
    out += "Count=" + std::to_string(session.lists.size()) + "\n";
    out += "Current=" + std::to_string(session.currentList) + "\n";
    out += "Playing=" + std::to_string(session.playingList) + "\n";
    out += "CurrentTrack=" + std::to_string(session.currentTrack) + "\n";
    out += "FontSize=" + std::to_string(static_cast<int>(session.options.fontSize)) + "\n";
    out += "SecondLine=" + std::to_string(session.options.secondLine ? 1 : 0) + "\n";
    out += "ShowTotal=" + std::to_string(session.options.showTotal ? 1 : 0) + "\n";
    for (std::size_t i = 0; i < session.lists.size(); ++i) {
        out += "Name" + std::to_string(i) + "=" + OneLine(session.lists[i].name) + "\n";
        out += "File" + std::to_string(i) + "=" + ListFileName(static_cast<int>(i)) + "\n";
    }
    return out;
}

// Deletes list files numbered at or above count, left from a session with more playlists: with a
// count of 2, list1.m3u8 stays and list2.m3u8 goes.
void RemoveLeftovers(const fs::path& folder, std::size_t count) {
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with("list") || !name.ends_with(".m3u8"))
            continue;
        int index = -1;
        // "list" and ".m3u8" take 4 + 5 = 9 characters, so "list12.m3u8" with its 11 leaves the 2
        // digits "12". The two tests above guarantee at least 9, so the subtraction cannot wrap.
        const std::string digits = name.substr(4, name.size() - 9);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ec ==
                std::errc() &&
            index >= 0 && static_cast<std::size_t>(index) < count)
            continue;
        fs::remove(e.path(), error);
    }
}

} // namespace

// Returns an empty text on success, else the problem. The order matters: list files first, then
// the index that names them, and leftovers last, so that an early return neither writes a new
// index nor deletes a file the old one may still name.
std::string SaveSession(const std::string& folder, const SavedSession& session) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return "cannot make " + folder + ": " + error.message();
    const fs::path base(folder);
    for (std::size_t i = 0; i < session.lists.size(); ++i) {
        PlayListEntries entries;
        entries.reserve(session.lists[i].records.size());
        for (const MusicInfo& r : session.lists[i].records)
            entries.push_back(EntryOfRecord(r, true));
        const std::string path = (base / ListFileName(static_cast<int>(i))).string();
        const std::string problem =
            ReplaceFileContents(path, PlayListText(entries, path, PlayListFormat::M3u8));
        if (!problem.empty())
            return problem;
    }
    const std::string problem =
        ReplaceFileContents((base / kSessionIndexFile).string(), IndexText(session));
    if (!problem.empty())
        return problem;
    RemoveLeftovers(base, session.lists.size());
    return {};
}

// Gives nullopt when the index cannot be read or its Count comes out as 0. A single list that
// cannot be read does not fail the load.
std::optional<SavedSession> LoadSession(const std::string& folder, const NumberStyle& format) {
    const fs::path base(folder);
    std::string index;
    if (!ReadWholeFile((base / kSessionIndexFile).string(), 1 << 20, index))
        return std::nullopt;
    std::map<std::string, std::string> keys;
    ForEachLine(index, [&keys](std::string_view line) {
        // Splits at the first '=' only, so a playlist name may contain one: "Name0=a=b" gives
        // "a=b". The "[Session]" line has none and is passed over.
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            keys[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
        return true;
    });
    const int count = std::clamp(Number(keys, "Count"), 0, kMaxSavedLists);
    if (count == 0)
        return std::nullopt;
    SavedSession session;
    // All lists exist from the start, so one skipped below stays in place as an empty list and the
    // later ones keep their indices.
    session.lists.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SavedPlayList& list = session.lists[static_cast<std::size_t>(i)];
        list.name = keys["Name" + std::to_string(i)];
        const std::string file = keys["File" + std::to_string(i)];
        // Only a plain name inside the folder is read.
        if (file.empty() || file.find('/') != std::string::npos || file.starts_with("."))
            continue;
        std::string bytes;
        if (!ReadWholeFile((base / file).string(), kMaxPlayListFileBytes, bytes))
            continue;
        const PlayListEntries entries = ReadM3u(bytes, folder, true);
        list.records.reserve(entries.size());
        for (const PlayListEntry& e : entries)
            list.records.push_back(RecordOfEntry(e, format, false));
    }
    // Brought into range because RestoreSession hands these indices to the model as they are.
    session.currentList = std::clamp(Number(keys, "Current"), 0, count - 1);
    session.playingList = std::clamp(Number(keys, "Playing"), 0, count - 1);
    // Only the lower end is limited; PlayingItem gives a zeroed record for a track past the list's
    // end.
    session.currentTrack = std::max(0, Number(keys, "CurrentTrack"));
    // Without the key the size is 1, Normal; other numbers are brought into 0 .. 2 so that the
    // cast gives a real FontSize.
    session.options.fontSize = static_cast<PlayListOptions::FontSize>(
        keys.contains("FontSize") ? std::clamp(Number(keys, "FontSize"), 0, 2) : 1);
    // The second line defaults to on and the total to off, hence the extra test for a missing key
    // here and none below.
    session.options.secondLine = !keys.contains("SecondLine") || Number(keys, "SecondLine") != 0;
    session.options.showTotal = Number(keys, "ShowTotal") != 0;
    return session;
}

SavedSession SessionOfModel(const PlayListModel& model, const std::vector<std::string>& names) {
    SavedSession session;
    for (int p = 0; p < model.PlayListCount(); ++p) {
        SavedPlayList& list = session.lists.emplace_back();
        // A playlist beyond the end of names is saved with an empty name.
        list.name = static_cast<std::size_t>(p) < names.size() ? names[static_cast<std::size_t>(p)]
                                                               : std::string();
        list.records.reserve(static_cast<std::size_t>(model.Count(p)));
        for (int i = 0; i < model.Count(p); ++i)
            list.records.push_back(model.PlayListData[p][i]);
    }
    session.currentList = model.CurrentPlayList();
    session.playingList = model.PlayingPlayList;
    session.currentTrack = model.CurrentTrack;
    return session;
}

// Replaces the model's contents in place. A session without lists changes nothing, as the model
// keeps at least one playlist.
void RestoreSession(PlayListModel& model, SavedSession session) {
    if (session.lists.empty())
        return;
    // Brings the number of playlists to that of the session, adding or removing at the end, before
    // any list is filled.
    while (model.PlayListCount() < static_cast<int>(session.lists.size()))
        model.AddPlayList();
    while (model.PlayListCount() > static_cast<int>(session.lists.size()))
        model.RemovePlayList(model.PlayListCount() - 1);
    for (std::size_t p = 0; p < session.lists.size(); ++p) {
        // ClearLines and AppendItem work on the current playlist, so each one is made current
        // before it is filled.
        model.SetCurrentPlayList(static_cast<int>(p));
        model.ClearLines();
        for (MusicInfo& r : session.lists[p].records)
            model.AppendItem(std::move(r));
    }
    // Set last, because removing playlists and the loop above both move these positions.
    model.SetCurrentPlayList(session.currentList);
    model.PlayingPlayList = session.playingList;
    model.CurrentTrack = session.currentTrack;
    model.CurrentTrackGone = false;
}

} // namespace quib
