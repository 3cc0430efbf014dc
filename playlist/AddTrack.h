#pragma once

#include "playlist/PlayListModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quib {

// Measures FileName through the audio library (which the caller has
// initialised) and the tag readers, stores it as record Index of the current
// playlist and appends its line. A missing file changes nothing; a file the
// library cannot open only leaves the record's new Size. Every caller passes
// Index = the current count; an Index beyond the table's end adds nothing.
void AddTrack(PlayListModel& model, const std::string& FileName, int Index);

// The measuring step of AddTrack on its own: fills r from the file and the audio library,
// touching no model, so that it may run on a worker thread. False for a missing file or one
// the library cannot open (r may then hold the new Size only).
bool MeasureTrack(const std::string& FileName, const NumberStyle& format, MusicInfo& r);

// What AddTrack learns of one file, before anything of the model changes.
struct TrackMeasurement {
    enum class Outcome {
        NoFile,     // no regular file of that name: nothing changes
        Unopenable, // the library cannot open it: only the record's Size changes
        Measured,   // every field of `record` is set
    };
    Outcome outcome = Outcome::NoFile;
    MusicInfo record;
};

// MeasureTrack with its outcome told apart, for a measurement made on one
// thread and stored on another (see TrackIntake.h).
TrackMeasurement MeasureTrack(const std::string& FileName, const NumberStyle& format);

enum class TrackHook { Call, Leave };

// The storing step of AddTrack, on the thread that owns the model: writes the
// measurement as record Index of the current playlist, appends its line and
// calls the model's OnTrackAdded, exactly as AddTrack would have; true when a
// line was appended. With TrackHook::Leave the caller calls OnTrackAdded
// itself (once for a batch, with the count after it).
bool StoreTrack(PlayListModel& model, const TrackMeasurement& measured, int Index,
                TrackHook hook = TrackHook::Call);

// The whole seconds of a duration, halves away from zero.
int WholeSeconds(float seconds);
// Average kbit/s of fileBytes over seconds: bytes / (125 s) + 0.5, then
// halves to even. 0 for a stream of no length.
std::int32_t AverageBitRate(std::uint64_t fileBytes, float seconds);
// The scroll bar's new Max when count rows of itemHeight overflow a list of
// listHeight pixels; nothing when they fit (the bar is then left as it is).
std::optional<int> ScrollBarMax(int count, int itemHeight, int listHeight);

} // namespace quib
