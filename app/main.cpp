// player: the program entry. A program started while another instance runs hands its
// command line to that one and ends; the first instance builds its windows in a fixed
// order, reads the configuration and runs until its main window closes.

#include "app/AboutWindow.h"
#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/Config.h"
#include "app/ConfigChoices.h"
#include "app/ConfigFolder.h"
#include "app/CreditsWindow.h"
#include "app/FormPlayListHost.h"
#include "app/InstanceMessage.h"
#include "app/KeptModes.h"
#include "app/MainWindow.h"
#include "app/MprisService.h"
#include "app/SharedState.h"
#include "app/ShellOptions.h"
#include "app/SingleInstance.h"
#include "app/SplashWindow.h"
#include "app/StartupFailure.h"
#include "app/WindowPlacement.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtPlatform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SignalWatch.h"
#include "platform/ui/Timer.h"
#include "playlist/PlayListWindow.h"
#include "playlist/TrackText.h"
#include "skin/files/ProgramFolder.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kApplicationTitle = "Quib - Media Player";
constexpr int kStartSettledMs = 1000;

std::unique_ptr<quib::InstanceProbe> ProbeForAnotherInstance() {
    try {
        return std::make_unique<quib::InstanceProbe>(quib::InstanceSocketPath());
    } catch (const quib::InstanceError& e) {
        std::fprintf(stderr, "Quib: %s; starting without looking for a running player\n", e.what());
        return nullptr;
    }
}

std::unique_ptr<quib::InstanceServer> ServeOtherInstances(quib::InstanceProbe* probe) {
    if (!probe)
        return nullptr;
    try {
        return std::make_unique<quib::InstanceServer>(probe->TakeListeningSocket(),
                                                      probe->SocketPath());
    } catch (const quib::InstanceError& e) {
        std::fprintf(stderr, "Quib: %s; later starts will not reach this player\n", e.what());
        return nullptr;
    }
}

// A fresh configuration starts with the first plug-in drawing, so that the box shows life.
constexpr int kFreshModeVis = 1;

quib::ConfigValues CurrentConfig(quib::MainWindow& main, quib::PlayListWindow& playList) {
    return {{main.Left(), main.Top()}, playList.Bounds(), main.Vis().SaveModeVis()};
}

quib::KeptModes CurrentModes(quib::MainWindow& main, const quib::PlayListModel& model) {
    return {model.RepeatOn, model.ShuffleOn,
            static_cast<int>(std::max(0.0f, main.MasterVolume()) * 100 + 0.5f), main.Muted()};
}

void ApplyModes(quib::MainWindow& main, const quib::KeptModes& modes) {
    main.SetRepeat(modes.repeat);
    main.SetShuffle(modes.shuffle);
    main.SetMasterVolume(static_cast<float>(modes.volume) / 100.0f);
    main.SetMuted(modes.muted);
}

quib::ConfigChoices CurrentChoices(quib::MainWindow& main) {
    quib::ConfigChoices choices;
    choices.lastFolder = main.LastFolder();
    choices.sleepAction = quib::SleepActionNumber(main.Sleep().Action());
    return choices;
}

void ApplyConfig(const std::string& path, quib::MainWindow& main, quib::PlayListWindow& playList,
                 bool fresh) {
    const gfx::Rect screen = ui::PrimaryScreenRect();
    std::string problem;
    quib::ConfigValues defaults = CurrentConfig(main, playList);
    defaults.modeVis = kFreshModeVis;
    const quib::ConfigValues values = quib::PlaceOnScreens(
        quib::LoadConfig(path, defaults, screen.Width(), screen.Height(), &problem),
        quib::MainWindow::kWidth, quib::MainWindow::kHeight, {ui::WorkArea(), ui::ScreenRects()});
    if (!problem.empty())
        std::fprintf(stderr, "Quib: %s; using the default positions\n", problem.c_str());
    main.SetPosition(values.main.x, values.main.y);
    playList.SetBounds(values.playList);
    main.Vis().LoadModeVis(values.modeVis);
    quib::ConfigChoices choices;
    try {
        const quib::ConfigIni ini = quib::ReadConfigFile(path);
        choices = quib::ReadChoices(ini);
        if (!fresh)
            ApplyModes(main, quib::ReadKeptModes(ini));
    } catch (const quib::ConfigError&) {
        // LoadConfig has reported the same file's trouble; the choices keep their defaults.
    }
    main.SetLastFolder(choices.lastFolder);
    main.Sleep().SetAction(quib::SleepActionOf(choices.sleepAction));
    playList.UpdateLayout();
}

// A text a second instance handed over, run as the command it carries.
void RunInstanceMessage(quib::MainWindow& main, const std::string& text) {
    using Kind = quib::InstanceMessage::Kind;
    const quib::InstanceMessage message = quib::ParseInstanceMessage(text);
    switch (message.kind) {
    case Kind::PlainText:
        main.OpenForwardedFile(message.text);
        break;
    case Kind::Open:
        main.OpenFiles(message.files);
        break;
    case Kind::Enqueue:
        main.EnqueueFiles(message.files);
        break;
    case Kind::PlayPause:
        main.PlayPauseCommand();
        break;
    case Kind::Stop:
        main.StopCommand();
        break;
    case Kind::Next:
        main.NextCommand();
        break;
    case Kind::Previous:
        main.PreviousCommand();
        break;
    case Kind::Unknown:
        std::fprintf(stderr, "Quib: ignored an unknown command \"%s\" from another start\n",
                     message.text.c_str());
        break;
    }
}

quib::UserFolders UserFolders(const std::string& programFolder) {
    quib::UserFolders folders = quib::ChooseUserFolders(programFolder, quib::ProcessEnvironment());
    if (!folders.problem.empty())
        std::fprintf(stderr, "Quib: %s; the configuration will not be kept\n",
                     folders.problem.c_str());
    return folders;
}

// The desktop's media controls, when there is a session bus to offer them on.
std::unique_ptr<quib::MprisService> StartMpris(ui::Application& app, quib::MainWindow& main,
                                               quib::PlayListWindow& playList,
                                               quib::SharedState& shared) {
    const std::string address = quib::SessionBusAddress();
    if (address.empty()) {
        std::fprintf(stderr, "Quib: no session bus; media keys and the desktop's media "
                             "controls will not reach the player\n");
        return nullptr;
    }
    auto raise = [&app, &main, &playList] {
        main.Show();
        playList.Show();
        app.Raise();
    };
    try {
        return std::make_unique<quib::MprisService>(main, shared, raise, address);
    } catch (const quib::MprisError& e) {
        std::fprintf(stderr,
                     "Quib: %s; media keys and the desktop's media controls will not "
                     "reach the player\n",
                     e.what());
        return nullptr;
    }
}

int RunWindows(ui::Application& app, const quib::CommandLine& line, quib::InstanceProbe* probe) {
    std::unique_ptr<quib::InstanceServer> server = ServeOtherInstances(probe);

    quib::SharedState shared;
    shared.programFolder = quib::ProgramFolder();
    // Enqueued files wait in the playlist; the others start as the first argument does.
    if (!line.enqueue)
        shared.arguments = line.files;
    const quib::UserFolders folders = UserFolders(shared.programFolder);
    shared.configFolder = folders.config;
    shared.userDataFolder = folders.data;
    const std::string configPath = shared.configFolder + "config.ini";
    app.SetIcon(quib::LoadAppIcon(shared.programFolder));
    std::string skinProblem;
    shared.skinFolder =
        quib::ShellOptions::StartSkinFolder(shared.programFolder, configPath, &skinProblem);
    if (!skinProblem.empty())
        std::fprintf(stderr, "Quib: %s\n", skinProblem.c_str());
    shared.menuPainter.SetMenuFile(shared.SkinFolder() + "menu.bmp");
    shared.dataFolder = shared.configFolder;
    shared.fresh = line.fresh || !quib::ShellOptions::RemembersPlayLists(configPath);

    auto splash = std::make_unique<quib::SplashWindow>(shared.programFolder);
    splash->Show();
    splash->Repaint();
    // The window system maps the window and asks for its picture through events.
    app.ProcessMessages();

    auto mainWindow = std::make_unique<quib::MainWindow>(shared);
    quib::FormPlayListHost playListHost(*mainWindow);
    auto playList = std::make_unique<quib::PlayListWindow>(shared, playListHost);
    mainWindow->SetPlayList(*playList);
    auto about = std::make_unique<quib::AboutWindow>();
    auto thanks = std::make_unique<quib::CreditsWindow>(shared.SkinFolder() + "about.bmp");
    mainWindow->SetThanksForm(*thanks);

    ApplyConfig(configPath, *mainWindow, *playList, shared.fresh);
    auto options = std::make_unique<quib::ShellOptions>(shared, *mainWindow, *playList, configPath);
    // Runs inside the main window's destructor, while both windows still stand.
    mainWindow->SetSaveConfig(
        [form = mainWindow.get(), list = playList.get(), configPath, &shared] {
            try {
                const quib::ConfigValues values = CurrentConfig(*form, *list);
                const quib::ConfigChoices choices = CurrentChoices(*form);
                const quib::KeptModes modes = CurrentModes(*form, shared.model);
                quib::UpdateConfigFile(configPath, [&](quib::ConfigIni& ini) {
                    quib::SetConfigValues(ini, values);
                    quib::SetChoices(ini, choices);
                    // A fresh run leaves the modes the runs before kept.
                    if (!shared.fresh)
                        quib::SetKeptModes(ini, modes);
                });
            } catch (const quib::ConfigError& e) {
                std::fprintf(stderr, "Quib: %s\n", e.what());
            }
        });

    if (line.enqueue)
        mainWindow->EnqueueFiles(line.files);
    playList->Show();
    splash->Hide();
    splash.reset();

    if (server)
        server->SetHandler(
            [&mainWindow](const std::string& text) { RunInstanceMessage(*mainWindow, text); });
    // A session that ends, a terminal that closes or Ctrl+C closes the main window as its
    // close button does; inside a message box or a dialog, those end as cancelled first.
    const ui::SignalWatch closeSignals({SIGTERM, SIGHUP, SIGINT}, [&mainWindow] {
        ui::EndModalLoops();
        mainWindow->Close();
    });

    // The bus is not needed for the first picture: the media controls are offered as soon as
    // the loop runs (inside a box the first show opens, too), after the main window is mapped.
    // (A timer of 0 ms does not run.)
    std::unique_ptr<quib::MprisService> mpris;
    ui::Timer offerMpris(1, [&](ui::Timer& timer) {
        timer.SetEnabled(false);
        mpris = StartMpris(app, *mainWindow, *playList, shared);
    });
    // What the start allocated and freed again (the skins' files, the font configuration's
    // parse, the first paints' scratch) lies in the middle of the heap, where free() keeps
    // it; once the start is over it goes back to the system.
    ui::Timer returnStartMemory(kStartSettledMs, [](ui::Timer& timer) {
        timer.SetEnabled(false);
        malloc_trim(0);
    });
    mainWindow->Show();
    app.Run();

    mpris.reset();
    server.reset();
    options.reset();
    mainWindow.reset();
    return 0;
}

// A start that cannot go on (no sound output, a missing skin picture, a plug-in that does
// not load) is told in a box while the application still stands, and ends with 1.
int RunFirstInstance(int argc, char** argv, const quib::CommandLine& line,
                     quib::InstanceProbe* probe) {
    ui::SelectQtPlatform();
    ui::SetWindowClass("quib", "Quib");
    ui::Application app(argc, argv);
    app.SetTitle(kApplicationTitle);
    try {
        return RunWindows(app, line, probe);
    } catch (const std::exception& e) {
        return quib::ReportStartupFailure(e);
    }
}

std::string ProgramName(const char* argv0) {
    const std::string path = argv0 ? argv0 : "";
    return path.substr(path.find_last_of('/') + 1);
}

// Another instance runs: the command line goes to it. False, with the reason in `problem`,
// when it did not take it.
bool HandOver(quib::InstanceProbe& probe, const quib::CommandLine& line, std::string& problem) {
    std::error_code noFolder; // a working folder that is gone: the paths as they are
    const std::string workingFolder = std::filesystem::current_path(noFolder).string();
    return probe.Forward(quib::MessageFor(line, noFolder ? std::string() : workingFolder), problem);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const quib::CommandLine line = quib::ParseCommandLine(arguments, quib::FileExists);
        switch (line.action) {
        case quib::CommandLine::Action::Help:
            std::fputs(quib::UsageText(ProgramName(argc > 0 ? argv[0] : nullptr)).c_str(), stdout);
            return 0;
        case quib::CommandLine::Action::Version:
            std::fputs(quib::VersionText().c_str(), stdout);
            return 0;
        case quib::CommandLine::Action::Invalid:
            std::fprintf(stderr, "Quib: %s\n", line.problem.c_str());
            return 2;
        default:
            break;
        }
        const std::unique_ptr<quib::InstanceProbe> probe = ProbeForAnotherInstance();
        if (probe && probe->AnotherInstanceRuns()) {
            std::string problem;
            if (HandOver(*probe, line, problem))
                return 0;
            if (probe->AnotherInstanceRuns()) {
                std::fprintf(stderr, "Quib: %s\n", problem.c_str());
                return 1;
            }
            // The running player went away without answering: this start takes its place.
        }
        if (line.IsTransport()) {
            std::fprintf(stderr, "Quib: no running player to send the command to\n");
            return 1;
        }
        return RunFirstInstance(argc, argv, line, probe.get());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quib: %s\n", e.what());
    }
    return 1;
}
