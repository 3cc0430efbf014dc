#pragma once

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <string>

namespace quibaudio {

// The libcdio and libcdio-paranoia functions the library calls, loaded with
// libcdio-paranoia (which brings libcdio and its cdda part) on the first use
// of a CD, so a player that plays no CD does not map them.
struct CdioLibrary {
    decltype(&cdio_log_set_handler) logSetHandler;
    decltype(&cdio_open) open;
    decltype(&cdio_destroy) destroy;
    decltype(&cdio_get_discmode) getDiscmode;
    decltype(&cdio_get_num_tracks) getNumTracks;
    decltype(&cdio_get_first_track_num) getFirstTrackNum;
    decltype(&cdio_get_track_format) getTrackFormat;
    decltype(&cdio_get_track_lsn) getTrackLsn;
    decltype(&cdio_get_track_last_lsn) getTrackLastLsn;
    decltype(&cdio_get_cdtext) getCdtext;
    decltype(&cdtext_get_const) cdtextGetConst;
    decltype(&cdio_get_devices) getDevices;
    decltype(&cdio_free_device_list) freeDeviceList;
    decltype(&cdio_cddap_identify_cdio) cddapIdentifyCdio;
    decltype(&cdio_cddap_open) cddapOpen;
    decltype(&cdio_cddap_close_no_free_cdio) cddapCloseNoFreeCdio;
    decltype(&cdio_paranoia_init) paranoiaInit;
    decltype(&cdio_paranoia_modeset) paranoiaModeset;
    decltype(&cdio_paranoia_seek) paranoiaSeek;
    decltype(&cdio_paranoia_read_limited) paranoiaReadLimited;
    decltype(&cdio_paranoia_free) paranoiaFree;
};

// libcdio, loaded on the first call and kept for the process (its log
// handler stays set); nullptr with `error` set when it cannot be.
const CdioLibrary* Cdio(std::string& error);

} // namespace quibaudio
