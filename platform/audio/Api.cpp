// The C entry points: each forwards to the one Library.
#include "platform/audio/LastError.h"
#include "platform/audio/Library.h"
#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"

#include <string>

using quibaudio::Library;
using quibaudio::OpenerKind;

extern "C" {

// Gives C callers a flat set of functions over the single Library object, which each call fetches
// through Instance(), so all of them work on the same state. Handles and results pass through
// unchanged, and some parameters are left unnamed because they are not used. The stream openers
// for files and callbacks differ in the OpenerKind they add. The equaliser setters are the
// exception to plain forwarding: they turn a refusal into an error text themselves, which
// QuibAudio_LastError then returns.
int BASS_GetDevice(void) {
    return Library::Instance().GetDevice();
}
// Only the device number reaches the library. The other arguments are accepted and dropped, so a
// rate such as 44100 in the second place has no effect here.
QuibBool BASS_Init(int device, uint32_t, uint32_t, void*, const void*) {
    return Library::Instance().Init(device);
}
QuibBool BASS_Start(void) {
    return Library::Instance().Start();
}
// Makes the same call as BASS_Start, so there is no separate video state to start here.
QuibBool BassVideo_Init(void) {
    return Library::Instance().Start();
}
QuibBool BASS_Free(void) {
    return Library::Instance().Free();
}

// The last argument is dropped. OpenerKind::Any names no particular format, unlike the AAC, MP4
// and WMA variants below, which pass the same arguments with their own kind.
QuibHandle BASS_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset, QuibBytes length,
                                 uint32_t) {
    return Library::Instance().CreateStream(mem, file, offset, length, OpenerKind::Any);
}
QuibHandle BASS_AAC_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset,
                                     QuibBytes length, uint32_t) {
    return Library::Instance().CreateStream(mem, file, offset, length, OpenerKind::Aac);
}
QuibHandle BASS_MP4_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset,
                                     QuibBytes length, uint32_t) {
    return Library::Instance().CreateStream(mem, file, offset, length, OpenerKind::Mp4);
}
QuibHandle BASS_WMA_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset,
                                     QuibBytes length, uint32_t) {
    return Library::Instance().CreateStream(mem, file, offset, length, OpenerKind::Wma);
}
// The second argument is dropped, but the system value is passed on. The procs table and user
// pointer go to the library together, so a caller's context travels with its callbacks.
QuibHandle BASS_StreamCreateFileUser(uint32_t system, uint32_t, const QuibFileProcs* procs,
                                     void* user) {
    return Library::Instance().CreateUserStream(system, procs, user, OpenerKind::Any);
}
QuibHandle BASS_AAC_StreamCreateFileUser(uint32_t system, uint32_t, const QuibFileProcs* procs,
                                         void* user) {
    return Library::Instance().CreateUserStream(system, procs, user, OpenerKind::Aac);
}
QuibHandle BASS_MP4_StreamCreateFileUser(uint32_t system, uint32_t, const QuibFileProcs* procs,
                                         void* user) {
    return Library::Instance().CreateUserStream(system, procs, user, OpenerKind::Mp4);
}
QuibHandle BASS_WMA_StreamCreateFileUser(uint32_t system, uint32_t, const QuibFileProcs* procs,
                                         void* user) {
    return Library::Instance().CreateUserStream(system, procs, user, OpenerKind::Wma);
}
// Takes no OpenerKind, unlike the file openers, and ignores its second argument.
QuibHandle QuibAudio_StreamCreateURL(const char* url, uint32_t) {
    return Library::Instance().CreateUrlStream(url);
}
uint32_t QuibAudio_StreamGetStatus(QuibHandle h, char* reason, uint32_t size) {
    return Library::Instance().NetStatus(h, reason, size);
}
uint32_t QuibAudio_StreamGetFailure(QuibHandle h) {
    return Library::Instance().NetFailure(h);
}
uint32_t QuibAudio_StreamGetTitle(QuibHandle h, char* title, uint32_t size) {
    return Library::Instance().NetTitle(h, title, size);
}
uint32_t QuibAudio_CdListTracks(const char* device, QuibCdTrack* tracks, uint32_t max) {
    return Library::Instance().CdListTracks(device, tracks, max);
}
uint32_t QuibAudio_CdDrive(uint32_t n, char* device, uint32_t size) {
    return Library::Instance().CdDrive(n, device, size);
}
QuibHandle QuibAudio_StreamCreateCD(const char* device, uint32_t track) {
    return Library::Instance().CreateCdStream(device, track);
}
// The counterpart of the stream creators: a caller passes the handle it got from one of them,
// after checking that it is not 0.
QuibBool BASS_StreamFree(QuibHandle h) {
    return Library::Instance().FreeStream(h);
}

// Any nonzero restart counts as true, so 2 acts like 1; the comparison keeps the C integer out of
// the bool parameter.
QuibBool BASS_ChannelPlay(QuibHandle h, QuibBool restart) {
    return Library::Instance().Play(h, restart != 0);
}
QuibBool BASS_ChannelStop(QuibHandle h) {
    return Library::Instance().Stop(h);
}
uint32_t BASS_ChannelIsActive(QuibHandle h) {
    return Library::Instance().IsActive(h);
}
QuibBytes BASS_ChannelGetPosition(QuibHandle h, uint32_t mode) {
    return Library::Instance().Position(h, mode);
}
QuibBytes BASS_ChannelGetLength(QuibHandle h, uint32_t mode) {
    return Library::Instance().Length(h, mode);
}
QuibBool BASS_ChannelSetPosition(QuibHandle h, QuibBytes pos, uint32_t mode) {
    return Library::Instance().SetPosition(h, pos, mode);
}
// The byte count is signed here while lengths and positions are QuibBytes, so a caller converting
// a length casts it first.
double BASS_ChannelBytes2Seconds(QuibHandle h, int64_t bytes) {
    return Library::Instance().Bytes2Seconds(h, bytes);
}
QuibBool BASS_ChannelGetAttribute(QuibHandle h, uint32_t attrib, float* value) {
    return Library::Instance().GetAttribute(h, attrib, value);
}
QuibBool BASS_ChannelSetAttribute(QuibHandle h, uint32_t attrib, float value) {
    return Library::Instance().SetAttribute(h, attrib, value);
}
float BASS_GetVolume(void) {
    return Library::Instance().GetVolume();
}
QuibBool BASS_SetVolume(float volume) {
    return Library::Instance().SetVolume(volume);
}
// The third argument is dropped, so a position or other value given there does not influence the
// sync. The callback and its user pointer are passed on together.
QuibSyncHandle BASS_ChannelSetSync(QuibHandle h, uint32_t type, QuibBytes, QuibSyncProc* proc,
                                   void* user) {
    return Library::Instance().SetSync(h, type, proc, user);
}
uint32_t BASS_ChannelGetLevel(QuibHandle h) {
    return Library::Instance().Level(h);
}
uint32_t BASS_ChannelGetData(QuibHandle h, void* buffer, uint32_t length) {
    return Library::Instance().Data(h, buffer, length);
}
QuibBool BASS_ChannelGetInfo(QuibHandle h, QuibChannelInfo* info) {
    return Library::Instance().Info(h, info);
}
uint32_t QuibAudio_ChannelGetCodecName(QuibHandle h, char* name, uint32_t size) {
    return Library::Instance().CodecName(h, name, size);
}
QuibBytes BASS_StreamGetFilePosition(QuibHandle h, uint32_t mode) {
    return Library::Instance().FilePosition(h, mode);
}
uint32_t QuibAudio_DeviceCount(void) {
    return Library::Instance().DeviceCount();
}
const char* QuibAudio_DeviceName(uint32_t device) {
    return Library::Instance().DeviceName(device);
}
// Goes to MoveOutput, not to Init, so this is a different path from the device argument of
// BASS_Init. The number is signed here, while QuibAudio_DeviceName takes an unsigned one.
QuibBool QuibAudio_SetDevice(int device) {
    return Library::Instance().MoveOutput(device);
}
QuibBool QuibEq_SetBand(uint32_t band, float gain_db) {
    // The band is unsigned, so one comparison covers both ends: -1 from a C caller arrives as
    // 4294967295 and is refused. It also has to come before the cast to int below.
    if (band >= QUIB_EQ_BANDS) {
        quibaudio::SetLastError("no equaliser band " + std::to_string(band));
        return 0;
    }
    // The band is already known to be valid, so a false result is reported as a gain out of range.
    if (!Library::Instance().Eq().SetBand(int(band), gain_db)) {
        quibaudio::SetLastError("an equaliser gain must be within -12..12 dB");
        return 0;
    }
    return 1;
}
QuibBool QuibEq_GetBand(uint32_t band, float* gain_db) {
    // A null pointer is refused together with a bad band before anything is written, so a failed
    // call leaves the caller's value as it was.
    if (band >= QUIB_EQ_BANDS || !gain_db) {
        quibaudio::SetLastError("no equaliser band " + std::to_string(band));
        return 0;
    }
    *gain_db = Library::Instance().Eq().Band(int(band));
    return 1;
}
QuibBool QuibEq_SetPreamp(float gain_db) {
    // There is no band to check here, so the gain is the only thing that can be refused.
    if (!Library::Instance().Eq().SetPreamp(gain_db)) {
        quibaudio::SetLastError("the equaliser pre-amp must be within -12..12 dB");
        return 0;
    }
    return 1;
}
// Returns the gain directly, with no out pointer and no failure value, since there is no index to
// get wrong.
float QuibEq_GetPreamp(void) {
    return Library::Instance().Eq().Preamp();
}
// Nonzero switches the equaliser on and 0 switches it off. The result is 1 in both cases, so
// callers learn nothing from it.
QuibBool QuibEq_Enable(QuibBool on) {
    Library::Instance().Eq().SetEnabled(on != 0);
    return 1;
}
QuibBool QuibEq_IsEnabled(void) {
    return Library::Instance().Eq().Enabled() ? 1 : 0;
}
// The equaliser functions above set a text only when they fail and do not clear it on success.
// Check a call's result first, and read the text before another failure replaces it.
const char* QuibAudio_LastError(void) {
    return quibaudio::LastError();
}

// This and the other QuibNull_ functions reach the same Library instance as the BASS_ functions,
// so a test can mix both kinds of call on one state.
QuibBool QuibNull_SetManualClock(QuibBool manual) {
    return Library::Instance().NullSetManualClock(manual != 0);
}
uint32_t QuibNull_Render(uint32_t frames) {
    return Library::Instance().NullRender(frames);
}
QuibBool QuibNull_WaitSyncs(void) {
    return Library::Instance().NullWaitSyncs();
}
QuibBool QuibNull_SetLatency(uint32_t frames) {
    return Library::Instance().NullSetLatency(frames);
}
QuibBool QuibNull_StartCapture(uint32_t max_frames) {
    return Library::Instance().NullStartCapture(max_frames);
}
uint32_t QuibNull_TakeCapture(float* out, uint32_t max_frames) {
    return Library::Instance().NullTakeCapture(out, max_frames);
}
uint64_t QuibAudio_MixedFrames(void) {
    return Library::Instance().MixedFrames();
}
}
