// player: until the skinned windows are built, the program checks its folder,
// starts the audio library and the visualisation plug-ins, and plays the files
// given on its command line on the terminal, cross-fading between them.

#include "app/ConsoleHost.h"
#include "app/PolledTimer.h"
#include "playback/PlayerEngine.h"
#include "playlist/AddTrack.h"
#include "playlist/AdvanceRules.h"
#include "skin/LoadFromArchive.h"
#include "skin/ProgramFolder.h"
#include "vis/LibraryVisAudio.h"
#include "vis/VisHost.h"
#include "vis/VisPluginError.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>

namespace {

std::atomic<bool> interrupted = false;

void OnInterrupt(int) {
    interrupted.store(true);
}

bool CheckResourceArchive(const std::string& folder) {
    const std::string archive = folder + "QuibShell.qmsh";
    if (!std::filesystem::exists(archive)) {
        std::fprintf(stderr, "Quib: the resource archive %s is missing\n", archive.c_str());
        return false;
    }
    gfx::Bitmap splash;
    quib::LoadFromArchive(archive, "splash.bmp", splash);
    std::printf("Quib: splash picture %d x %d from %s\n", splash.Width(), splash.Height(),
                archive.c_str());
    return true;
}

void ListPlugins(quib::VisHost& host) {
    for (const quib::VisMenuEntry& entry : host.VisMenuEntries())
        std::printf("Quib: visualisation %d: %s\n", entry.PluginNumber, entry.Caption.c_str());
}

// Plays the playlist from its first item, advancing at each track end, until
// the list runs out or the user presses Ctrl+C.
void PlayOnConsole(quib::TPlayListModel& model) {
    quib::TPlayer player;
    quib::ConsoleHost host(model);
    auto timer = std::make_unique<quib::PolledTimer>();
    quib::PolledTimer& fadeTimer = *timer;
    quib::PlayerEngine engine(player, host, std::move(timer));

    model.CurrentTrack = 0;
    bool playing = engine.PlayFile(model.CurrentItem(0).FileName);
    while (!interrupted.load()) {
        fadeTimer.Poll();
        if (host.TakeTrackEnd() || !playing) {
            const std::optional<int> next = quib::TrackEnded(model);
            if (!next)
                break;
            playing = engine.PlayFile(model.CurrentItem(*next).FileName);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (player.Channel)
        BASS_StreamFree(player.Channel);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string& folder = quib::ProgramFolder();
        if (!CheckResourceArchive(folder))
            return 1;
        if (!quib::PlayerEngine::InitAudio())
            return 1; // the audio library has said why on stderr
        quib::LibraryVisAudio visAudio;
        quib::VisHost vis(visAudio, {});
        vis.LoadVisPlugins(folder);
        ListPlugins(vis);

        quib::TPlayListModel model;
        for (int i = 1; i < argc; ++i)
            quib::AddTrack(model, std::filesystem::absolute(argv[i]).string(), model.Count());
        if (model.Count() == 0) {
            std::puts("Quib: the skinned windows are not built yet. To listen now, name files:"
                      " player FILE...");
        } else {
            std::signal(SIGINT, OnInterrupt);
            PlayOnConsole(model);
        }
        BASS_Free();
        return 0;
    } catch (const quib::VisPluginError& e) {
        std::fprintf(stderr, "Quib: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quib: %s\n", e.what());
    }
    return 1;
}
