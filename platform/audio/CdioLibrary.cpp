/*
 * Loads the CD library once and hands out a table of its functions. Loading opens the shared
 * object, fills in every pointer and silences the library's log before the table is given to a
 * caller. The outcome is stored, so later calls return the same table or the same error without
 * trying again.
 */
#include "platform/audio/CdioLibrary.h"

#include "platform/audio/SharedObject.h"

#include <memory>
#include <mutex>

namespace quibaudio {

namespace {

// The pointers in the table lead into the shared object, so the two are kept together and the
// object must stay open while the table is in use.
struct LoadedCdio {
    std::unique_ptr<SharedObject> object;
    CdioLibrary functions{};
    bool ok = false;
    std::string error;
};

// The chain stops at the first function that does not resolve. The table may then be partly
// filled, so it is usable only when this returns true.
bool ResolveAll(const SharedObject& o, CdioLibrary& f, std::string& error) {
    return o.Resolve("cdio_log_set_handler", f.logSetHandler, error) &&
           o.Resolve("cdio_open", f.open, error) && o.Resolve("cdio_destroy", f.destroy, error) &&
           o.Resolve("cdio_get_discmode", f.getDiscmode, error) &&
           o.Resolve("cdio_get_num_tracks", f.getNumTracks, error) &&
           o.Resolve("cdio_get_first_track_num", f.getFirstTrackNum, error) &&
           o.Resolve("cdio_get_track_format", f.getTrackFormat, error) &&
           o.Resolve("cdio_get_track_lsn", f.getTrackLsn, error) &&
           o.Resolve("cdio_get_track_last_lsn", f.getTrackLastLsn, error) &&
           o.Resolve("cdio_get_cdtext", f.getCdtext, error) &&
           o.Resolve("cdtext_get_const", f.cdtextGetConst, error) &&
           o.Resolve("cdio_get_devices", f.getDevices, error) &&
           o.Resolve("cdio_free_device_list", f.freeDeviceList, error) &&
           o.Resolve("cdio_cddap_identify_cdio", f.cddapIdentifyCdio, error) &&
           o.Resolve("cdio_cddap_open", f.cddapOpen, error) &&
           o.Resolve("cdio_cddap_close_no_free_cdio", f.cddapCloseNoFreeCdio, error) &&
           o.Resolve("cdio_paranoia_init", f.paranoiaInit, error) &&
           o.Resolve("cdio_paranoia_modeset", f.paranoiaModeset, error) &&
           o.Resolve("cdio_paranoia_seek", f.paranoiaSeek, error) &&
           o.Resolve("cdio_paranoia_read_limited", f.paranoiaReadLimited, error) &&
           o.Resolve("cdio_paranoia_free", f.paranoiaFree, error);
}

LoadedCdio Load() {
    LoadedCdio cdio;
    std::unique_ptr<SharedObject> object =
        SharedObject::Open(QUIB_CDIO_PARANOIA_SONAME, cdio.error);
    // The object is tested first, so nothing is looked up when the open failed.
    cdio.ok = object && ResolveAll(*object, cdio.functions, cdio.error);
    if (!cdio.ok) {
        cdio.error =
            std::string("cannot load libcdio (" QUIB_CDIO_PARANOIA_SONAME "): ") + cdio.error;
        return cdio;
    }
    // Quiet: libcdio reports to stderr by default, also for a drive without a disc.
    cdio.functions.logSetHandler([](cdio_log_level_t, const char*) {});
    cdio.object = std::move(object);
    return cdio;
}

} // namespace

const CdioLibrary* Cdio(std::string& error) {
    static std::once_flag once;
    static LoadedCdio* cdio = nullptr;
    // Threads racing on the first call wait here until loading is done. The result is never
    // deleted, so a source destroyed late in process exit can still call through the table.
    std::call_once(once, [] { cdio = new LoadedCdio(Load()); });
    if (!cdio->ok) {
        error = cdio->error;
        return nullptr;
    }
    return &cdio->functions;
}

} // namespace quibaudio
