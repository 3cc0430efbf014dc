/* quibaudio: the player's audio library. Streams decoded from files, mixed to
 * one output (a real device through SDL2, or the library's own null output),
 * with positions and lengths in bytes of decoded 16-bit interleaved audio at
 * each stream's own sample rate and channel count (frames x channels x 2).
 *
 * Threads: every call may be made from any thread, typically the UI thread,
 * while the output runs; calls never wait for the output callback to finish a
 * device buffer. End callbacks run on a thread of the library (never the
 * output callback's) with no lock of the library held, so they may call the
 * library.
 *
 * Handles are 32-bit, 0 meaning failure or "none". Paths are UTF-8 and are
 * opened only as local files. */
#ifndef QUIBAUDIO_H
#define QUIBAUDIO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QUIBAUDIO_API __attribute__((visibility("default")))
#else
#define QUIBAUDIO_API
#endif

typedef int QuibBool;        /* nonzero = success / true */
typedef uint32_t QuibHandle; /* a stream handle; 0 = none */
typedef uint32_t QuibSyncHandle;
typedef uint64_t QuibBytes; /* byte positions and lengths */

/* Devices. */
#define QUIB_DEVICE_DEFAULT (-1) /* the default real output (SDL2), 44 100 Hz stereo */
#define QUIB_DEVICE_NULL 0       /* no sound: the library's own clocked null output */
/* 1 = the first real output device, 2 the second, ... */

/* Position and length modes. */
#define QUIB_POS_BYTE 0

/* Attributes. */
#define QUIB_ATTRIB_VOL 2
/* The stream's own gain factor (1 after creation, 0..16), multiplied with its
 * volume: a level correction such as ReplayGain that volume fades and ramps
 * run on top of (a fade of the volume from 1 to 0 goes from this level to
 * silence). Set before the first play it applies from the first frame;
 * later changes ramp like the volume. */
#define QUIB_ATTRIB_GAIN 0x100

/* Sync types. */
#define QUIB_SYNC_END 2

/* BASS_ChannelGetData: a plain byte count asks for sample data; this flag for
 * 512 floats of a 1024-frame FFT. */
#define QUIB_DATA_FFT1024 0x80000002u

/* BASS_StreamGetFilePosition modes. */
#define QUIB_FILEPOS_END 2 /* the file's length in bytes */

/* BASS_ChannelIsActive results. */
#define QUIB_ACTIVE_STOPPED 0 /* stopped, ended, or not a stream */
#define QUIB_ACTIVE_PLAYING 1

/* Error results of the calls that return numbers. */
#define QUIB_BYTES_ERROR ((QuibBytes)-1)
#define QUIB_DWORD_ERROR ((uint32_t)-1)

/* Codec types of QuibChannelInfo.ctype. */
#define QUIB_CTYPE_UNKNOWN 0
#define QUIB_CTYPE_PCM 1
#define QUIB_CTYPE_MP1 2
#define QUIB_CTYPE_MP2 3
#define QUIB_CTYPE_MP3 4
#define QUIB_CTYPE_VORBIS 5
#define QUIB_CTYPE_OPUS 6
#define QUIB_CTYPE_FLAC 7
#define QUIB_CTYPE_AAC 8
#define QUIB_CTYPE_ALAC 9
#define QUIB_CTYPE_WMA 10
#define QUIB_CTYPE_MPC 11
#define QUIB_CTYPE_MOD 12 /* tracker modules */
#define QUIB_CTYPE_OTHER 13

/* Flags of QuibChannelInfo.flags. */
#define QUIB_INFO_LENGTH_ESTIMATED 0x1 /* the length is an estimate until played to the end */
#define QUIB_INFO_VIDEO_CONTAINER 0x2  /* the audio of a video file */
#define QUIB_INFO_LIVE 0x4             /* a network stream: no length, no seeking */

/* The channel-information block: eight 32-bit members. */
typedef struct QuibChannelInfo {
    uint32_t freq;    /* sample rate in Hz */
    uint32_t chans;   /* channel count */
    uint32_t flags;   /* QUIB_INFO_* */
    uint32_t ctype;   /* QUIB_CTYPE_* */
    uint32_t origres; /* original bits per sample of lossless sources, 0 for lossy ones */
    uint32_t bitrate; /* average bit rate in bits per second from the headers, 0 if unknown */
    uint32_t delay;   /* leading frames trimmed (encoder plus decoder delay) */
    uint32_t padding; /* trailing frames trimmed */
} QuibChannelInfo;

/* The end callback: sync handle, channel, data (0), user value. */
typedef void QuibSyncProc(QuibSyncHandle sync, QuibHandle channel, uint32_t data, void* user);

/* Device and library. */
/* -1 before BASS_Init (or the number in the environment variable
 * QUIB_AUDIO_DEVICE, e.g. QUIB_AUDIO_DEVICE=0 for no sound); after BASS_Init
 * the device in use. */
QUIBAUDIO_API int BASS_GetDevice(void);
/* Opens the device (freq is ignored: the output runs at 44 100 Hz stereo) and
 * starts it. On failure returns 0 and prints one line on stderr naming the
 * cause and the QUIB_AUDIO_DEVICE=0 setting. Fails if already initialised. */
QUIBAUDIO_API QuibBool BASS_Init(int device, uint32_t freq, uint32_t flags, void* window,
                                 const void* clsid);
/* Succeed once the library is initialised. */
QUIBAUDIO_API QuibBool BASS_Start(void);
QUIBAUDIO_API QuibBool BassVideo_Init(void);
/* Stops the output and frees every stream (fading ones included). Refused
 * inside an end callback (it waits for that callback's thread). */
QUIBAUDIO_API QuibBool BASS_Free(void);

/* Openers. mem must be 0 (only files), file a UTF-8 path, offset and length 0
 * (the whole file); flags are ignored. 0 on failure.
 * BASS_StreamCreateFile: any file with a decodable audio stream.
 * BASS_AAC_StreamCreateFile: ADTS (raw) AAC only.
 * BASS_MP4_StreamCreateFile: MP4/M4A with AAC or ALAC audio only.
 * BASS_WMA_StreamCreateFile: ASF (WMA/WMV) with WMA audio only. */
QUIBAUDIO_API QuibHandle BASS_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset,
                                               QuibBytes length, uint32_t flags);
QUIBAUDIO_API QuibHandle BASS_AAC_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset,
                                                   QuibBytes length, uint32_t flags);
QUIBAUDIO_API QuibHandle BASS_MP4_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset,
                                                   QuibBytes length, uint32_t flags);
QUIBAUDIO_API QuibHandle BASS_WMA_StreamCreateFile(QuibBool mem, const void* file, QuibBytes offset,
                                                   QuibBytes length, uint32_t flags);

/* Openers over the caller's own reader, one for each opener above: the
 * library reads the medium only through the procs and opens nothing by name.
 * The reader is at the medium's start when the call is made.
 *   read(buffer, length, user): up to length bytes from the current position
 *     into buffer, moving the position past them; returns the count (0 at the
 *     end) or -1 for a read error. A count above length, or any other
 *     negative value, is taken as a read error (and the position as lost: the
 *     next read seeks first). Required.
 *   seek(offset, user): moves the position to offset bytes from the start;
 *     nonzero on success. A failed seek fails the read that needed it. NULL:
 *     the medium can only be read from the start on, without going back.
 *   length(user): the medium's size in bytes, or -1 when unknown (any
 *     negative value means unknown; NULL too). Asked once, during the call.
 *   close(user): the library is done with the reader (NULL: nothing to do).
 *     Called exactly once for every call given procs: before the call
 *     returns 0 when it fails (refused arguments included), else when the
 *     stream is freed (BASS_StreamFree, BASS_Free), after its last read.
 *   name: what the medium is called, a path or a bare "song.mp3" (NULL or ""
 *     for nothing): its extension hints at the format, as a file name does.
 * The procs struct is copied; user is passed back untouched. Reads and seeks
 * come from the calling thread during the call and afterwards from one thread
 * of the library, never two at once; they may block (a slow disk), but a
 * proc must not free its own stream. system must be QUIB_STREAMFILE_NOBUFFER;
 * flags are ignored. 0 on failure. */
#define QUIB_STREAMFILE_NOBUFFER 0
typedef void QuibFileCloseProc(void* user);
typedef int64_t QuibFileLengthProc(void* user);
typedef int64_t QuibFileReadProc(void* buffer, uint32_t length, void* user);
typedef QuibBool QuibFileSeekProc(uint64_t offset, void* user);
typedef struct QuibFileProcs {
    QuibFileCloseProc* close;
    QuibFileLengthProc* length;
    QuibFileReadProc* read;
    QuibFileSeekProc* seek;
    const char* name;
} QuibFileProcs;
QUIBAUDIO_API QuibHandle BASS_StreamCreateFileUser(uint32_t system, uint32_t flags,
                                                   const QuibFileProcs* procs, void* user);
QUIBAUDIO_API QuibHandle BASS_AAC_StreamCreateFileUser(uint32_t system, uint32_t flags,
                                                       const QuibFileProcs* procs, void* user);
QUIBAUDIO_API QuibHandle BASS_MP4_StreamCreateFileUser(uint32_t system, uint32_t flags,
                                                       const QuibFileProcs* procs, void* user);
QUIBAUDIO_API QuibHandle BASS_WMA_StreamCreateFileUser(uint32_t system, uint32_t flags,
                                                       const QuibFileProcs* procs, void* user);
/* Safe while the stream plays; its syncs do not run afterwards. */
QUIBAUDIO_API QuibBool BASS_StreamFree(QuibHandle handle);

/* Playback. Play resumes from the current position; a stream that played to
 * its end starts again from 0, as does restart != 0. Stop keeps the heard
 * position and does not run the end callback. */
QUIBAUDIO_API QuibBool BASS_ChannelPlay(QuibHandle handle, QuibBool restart);
QUIBAUDIO_API QuibBool BASS_ChannelStop(QuibHandle handle);
/* QUIB_ACTIVE_PLAYING while playing; QUIB_ACTIVE_STOPPED otherwise. */
QUIBAUDIO_API uint32_t BASS_ChannelIsActive(QuibHandle handle);

/* Positions in mode QUIB_POS_BYTE; QUIB_BYTES_ERROR for an unknown handle or
 * mode. The position is the one being heard. The length is read from the
 * headers and becomes the exact count of delivered bytes once the stream has
 * played to its end. */
QUIBAUDIO_API QuibBytes BASS_ChannelGetPosition(QuibHandle handle, uint32_t mode);
QUIBAUDIO_API QuibBytes BASS_ChannelGetLength(QuibHandle handle, uint32_t mode);
/* Sample-accurate; allowed while stopped. Positions are rounded down to whole
 * frames; positions beyond the length fail. */
QUIBAUDIO_API QuibBool BASS_ChannelSetPosition(QuibHandle handle, QuibBytes pos, uint32_t mode);
/* bytes / the stream's bytes per second; negative counts give negative
 * seconds; a negative result (-1) for an unknown handle. */
QUIBAUDIO_API double BASS_ChannelBytes2Seconds(QuibHandle handle, int64_t bytes);

/* The stream's volume (QUIB_ATTRIB_VOL) or own gain (QUIB_ATTRIB_GAIN): 1 after creation, 0 silent,
 * above 1 amplifies, negative values are refused. Applied at mix time with a ~10 ms linear ramp. */
QUIBAUDIO_API QuibBool BASS_ChannelGetAttribute(QuibHandle handle, uint32_t attrib, float* value);
QUIBAUDIO_API QuibBool BASS_ChannelSetAttribute(QuibHandle handle, uint32_t attrib, float value);

/* Master volume 0..1 (1 at start), the library's own gain on the whole mix.
 * BASS_GetVolume gives -1 when the library is not initialised. */
QUIBAUDIO_API float BASS_GetVolume(void);
QUIBAUDIO_API QuibBool BASS_SetVolume(float volume);

/* type QUIB_SYNC_END: proc runs each time the end of the stream has been
 * heard, with the position equal to the length and BASS_ChannelIsActive
 * already 0. 0 on failure. */
QUIBAUDIO_API QuibSyncHandle BASS_ChannelSetSync(QuibHandle handle, uint32_t type, QuibBytes param,
                                                 QuibSyncProc* proc, void* user);

/* Peak of each channel over the 20 ms from the heard position, before the
 * volume attribute, 0..32768: left in the low 16 bits, right in the high 16
 * bits (a mono stream gives both the same). QUIB_DWORD_ERROR when the stream
 * is not playing. */
QUIBAUDIO_API uint32_t BASS_ChannelGetLevel(QuibHandle handle);
/* length QUIB_DATA_FFT1024: 512 floats (2048 bytes) of the mono FFT of the
 * 1024 frames from the heard position, Hann windowed, scaled so that a
 * full-scale sine on a bin gives 1.0. A plain byte count: that many bytes of
 * 16-bit interleaved samples from the heard position, before volume (frames
 * past the end are zero). Returns the bytes written, QUIB_DWORD_ERROR on
 * failure. */
QUIBAUDIO_API uint32_t BASS_ChannelGetData(QuibHandle handle, void* buffer, uint32_t length);
QUIBAUDIO_API QuibBool BASS_ChannelGetInfo(QuibHandle handle, QuibChannelInfo* info);
/* The short name of the stream's codec ("FLAC", "Opus", "AAC", "WavPack",
 * "MP3", ...), copied with a terminating NUL into name, cut to fit size bytes
 * (nothing is written when name is NULL or size 0). Returns the name's full
 * length without the NUL; 0 for an unknown handle. */
QUIBAUDIO_API uint32_t QuibAudio_ChannelGetCodecName(QuibHandle handle, char* name, uint32_t size);
/* mode QUIB_FILEPOS_END: the file's length in bytes (0 for a reader of
 * unknown length). */
QUIBAUDIO_API QuibBytes BASS_StreamGetFilePosition(QuibHandle handle, uint32_t mode);

/* Real output devices. QuibAudio_DeviceCount lists them afresh and gives how
 * many there are; QuibAudio_DeviceName(n), n from 1 (the device numbers of
 * BASS_Init), gives the name of the n-th of that list, valid until the next
 * count (NULL beyond it). QuibAudio_SetDevice moves the output to device n
 * (QUIB_DEVICE_DEFAULT or n >= 1) while the streams go on playing; it fails
 * for the null device, and when the new device cannot be opened the output
 * goes back to the old one. */
QUIBAUDIO_API uint32_t QuibAudio_DeviceCount(void);
QUIBAUDIO_API const char* QuibAudio_DeviceName(uint32_t device);
QUIBAUDIO_API QuibBool QuibAudio_SetDevice(int device);

/* The equaliser on the mixed output: QUIB_EQ_BANDS peaking bands one octave
 * wide centred on 31, 62, 125, 250, 500 Hz, 1, 2, 4, 8 and 16 kHz (band 0 to
 * 9), and a pre-amp, each within -12..+12 dB (other values are refused), and
 * a switch. Off and flat at start; the settings may be made before BASS_Init
 * and are kept across BASS_Free and BASS_Init. A change is heard from the
 * next device buffer on. Off, or on with every band and the pre-amp at 0 dB,
 * the mix passes through unchanged, bit for bit. */
#define QUIB_EQ_BANDS 10
QUIBAUDIO_API QuibBool QuibEq_SetBand(uint32_t band, float gain_db);
QUIBAUDIO_API QuibBool QuibEq_GetBand(uint32_t band, float* gain_db);
QUIBAUDIO_API QuibBool QuibEq_SetPreamp(float gain_db);
QUIBAUDIO_API float QuibEq_GetPreamp(void);
QUIBAUDIO_API QuibBool QuibEq_Enable(QuibBool on);
QUIBAUDIO_API QuibBool QuibEq_IsEnabled(void);

/* Network streams. QuibAudio_StreamCreateURL takes an http://, https:// or
 * icy:// (= http://) address and returns a handle at once; a thread of the
 * library connects, follows a playlist (M3U or PLS) the station serves one
 * level, and reads what it sends. The stream is 44 100 Hz stereo; its length
 * is 0 and grows only at a real end (a response of known length read to its
 * end), which runs the end sync like a file's. Only the protocols http,
 * https, tls, tcp and crypto are used; redirects to other schemes are
 * refused. Connecting and every read give up after 10 s without data; a
 * connection that played and drops is made again up to 5 times, waiting
 * 0.5, 1, 2, 4 and 8 s. The user agent is "Quib/<version>". A failure
 * leaves the stream silent with status QUIB_NET_FAILED; it does not end. */
#define QUIB_NET_CONNECTING 1
#define QUIB_NET_BUFFERING 2 /* connected, waiting for audio */
#define QUIB_NET_PLAYING 3
#define QUIB_NET_FAILED 4
#define QUIB_NET_ENDED 5
QUIBAUDIO_API QuibHandle QuibAudio_StreamCreateURL(const char* url, uint32_t flags);
/* The status (QUIB_NET_*), 0 for an unknown handle or a stream that is not a
 * network stream. When reason is not NULL, the reason of a failure (English,
 * "" otherwise) is copied into it with a NUL, cut to fit size bytes. */
QUIBAUDIO_API uint32_t QuibAudio_StreamGetStatus(QuibHandle handle, char* reason, uint32_t size);
/* Why a network stream failed, 0 while it has not: */
#define QUIB_NETFAIL_CONNECT 1  /* the connection could not be made or broke */
#define QUIB_NETFAIL_TIMEOUT 2  /* no answer or no data within 10 s */
#define QUIB_NETFAIL_REDIRECT 3 /* redirected to another scheme */
#define QUIB_NETFAIL_PLAYLIST 4 /* the station's playlist names no stream, or another playlist */
#define QUIB_NETFAIL_FORMAT 5   /* not audio that can be played */
#define QUIB_NETFAIL_LOST 6     /* dropped after playing, and connecting again failed */
QUIBAUDIO_API uint32_t QuibAudio_StreamGetFailure(QuibHandle handle);
/* The latest ICY StreamTitle the station sent, bytes as sent (UTF-8 or an
 * 8-bit code page), copied like the reason above. Returns a number that grows
 * with every new title: 0 before the first title or for a stream that is not
 * a network stream. */
QUIBAUDIO_API uint32_t QuibAudio_StreamGetTitle(QuibHandle handle, char* title, uint32_t size);

/* Audio CDs. device is a drive's device path, or a disc image libcdio reads
 * (CUE/BIN, TOC, NRG). A track plays as 44 100 Hz 16-bit stereo read through
 * libcdio-paranoia with error correction on; it seeks and ends like a file. */
typedef struct QuibCdTrack {
    uint32_t number;     /* the track's number on the disc */
    uint32_t frames;     /* its length in frames (588 a sector) */
    char title[128];     /* CD-Text, UTF-8; "" when the disc has none */
    char performer[128]; /* CD-Text */
} QuibCdTrack;
/* The disc's audio tracks, up to max of them, into tracks; returns how many
 * the disc has, 0 (and QuibAudio_LastError says why) without a drive, a disc
 * or audio tracks. */
QUIBAUDIO_API uint32_t QuibAudio_CdListTracks(const char* device, QuibCdTrack* tracks,
                                              uint32_t max);
/* The n-th CD drive's device path (n from 0) copied like the texts above;
 * returns the number of drives. */
QUIBAUDIO_API uint32_t QuibAudio_CdDrive(uint32_t n, char* device, uint32_t size);
QUIBAUDIO_API QuibHandle QuibAudio_StreamCreateCD(const char* device, uint32_t track);

/* Why the last failing call of this thread failed, in English; "" if none. */
QUIBAUDIO_API const char* QuibAudio_LastError(void);

#ifdef __cplusplus
}
#endif

#endif
