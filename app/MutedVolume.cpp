/*
 * Mutes by zeroing the output and remembering its level until the mute ends.
 */
#include "app/MutedVolume.h"

namespace quib {

void MutedVolume::SetMasterVolume(float volume) {
    if (muted_) {
        // Cleared before the callback, so that Muted() already answers false in it.
        muted_ = false;
        if (OnUnmutedByLevel)
            OnUnmutedByLevel();
    }
    output_.SetMasterVolume(volume);
}

void MutedVolume::SetMuted(bool muted) {
    if (muted == muted_)
        return;
    if (muted) {
        kept_ = output_.MasterVolume();
        output_.SetMasterVolume(0);
    } else {
        output_.SetMasterVolume(kept_);
    }
    muted_ = muted;
}

} // namespace quib
