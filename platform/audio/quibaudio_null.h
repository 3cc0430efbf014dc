/* Test controls of the null output (device 0). Not for the player: these let a
 * test run the output by hand for exact timing and look at what was mixed.
 * All calls fail (return 0) unless the library was initialised on device 0. */
#ifndef QUIBAUDIO_NULL_H
#define QUIBAUDIO_NULL_H

#include "platform/audio/quibaudio.h"

#ifdef __cplusplus
extern "C" {
#endif

/* manual != 0: the null output stops its steady clock and renders only inside
 * QuibNull_Render. manual == 0: back to real-time pace. */
QUIBAUDIO_API QuibBool QuibNull_SetManualClock(QuibBool manual);

/* Manual clock only: mixes `frames` output frames (44 100 Hz stereo) now, on
 * the calling thread. Like an ideal device that never underruns, it first
 * waits (up to a few seconds) until every playing stream has decoded enough
 * for those frames or reached its end. End callbacks of streams that end
 * inside these frames are queued before it returns; QuibNull_WaitSyncs waits
 * for them to have run. Returns the frames rendered. */
QUIBAUDIO_API uint32_t QuibNull_Render(uint32_t frames);

/* Waits until every end callback queued so far has returned. */
QUIBAUDIO_API QuibBool QuibNull_WaitSyncs(void);

/* Frames the simulated device holds between the mix and the listener; the
 * heard position lags the mixed one by that much. 0 at start. */
QUIBAUDIO_API QuibBool QuibNull_SetLatency(uint32_t frames);

/* Starts keeping every mixed frame (after volumes and master volume), as
 * interleaved stereo floats, up to max_frames; earlier captured frames are
 * dropped. max_frames 0 stops capturing. */
QUIBAUDIO_API QuibBool QuibNull_StartCapture(uint32_t max_frames);

/* Copies up to max_frames captured frames (2 floats each) into out, removes
 * them from the capture and returns how many were copied. */
QUIBAUDIO_API uint32_t QuibNull_TakeCapture(float* out, uint32_t max_frames);

/* Output frames mixed since BASS_Init (any device). */
QUIBAUDIO_API uint64_t QuibAudio_MixedFrames(void);

#ifdef __cplusplus
}
#endif

#endif
