#include "app/MainWindowLayout.h"

namespace quib::mainlayout {

ui::OpenFileOptions OpenDialogOptions() {
    ui::OpenFileOptions options;
    options.title = "Открыть композицию";
    // No default extension: Qt would append a "*.*" suffix to every name typed without one,
    // so that an existing file without an extension could not be chosen.
    options.filters = {
        {"Все поддерживаемые форматы",
         "*.mp3;*.wav;*.wma;*.mp2;*.mp1;*.mp4;*.ogg;*.cda;*.umx;*.mod;*.mo3;*.it;*.s3m;*.mtm;"
         "*.mpc;*.mp+;*.mpp;*.aiff;*.aac;*.flac;*.opus;*.oga;*.m4a;*.ape;*.wv;*.tta;*.aif"},
        {"MPEG Audio *.mp1;*.mp2;*.mp3;*.mp4", "*.mp1;*.mp2;*.mp3;*.mp4"},
        {"OGG Vorbis *.ogg", "*.ogg"},
        {"Windows Wave *.wav", "*.wav"},
        {"Windows Media Audio *.wma", "*.wma"},
        {"Apple AIFF *.aif;*.aiff", "*.aif;*.aiff"},
        {"AAC Audio *.aac", "*.aac"},
        {"FLAC *.flac", "*.flac"},
        {"Ogg Opus *.opus;*.oga", "*.opus;*.oga"},
        {"MPEG-4 Audio *.m4a;*.mp4", "*.m4a;*.mp4"},
        {"Monkey's Audio *.ape", "*.ape"},
        {"WavPack *.wv", "*.wv"},
        {"Musepack *.mpc;*.mp+;*.mpp", "*.mpc;*.mp+;*.mpp"},
        {"True Audio *.tta", "*.tta"},
    };
    return options;
}

} // namespace quib::mainlayout
