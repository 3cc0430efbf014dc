// player: the program entry. A program started while another instance runs hands its
// command line to that one and ends; the first instance builds its windows in a fixed
// order, reads the configuration and runs until its main window closes.

#include "app/AboutWindow.h"
#include "app/Config.h"
#include "app/FormPlayListHost.h"
#include "app/MainWindow.h"
#include "app/SharedState.h"
#include "app/SingleInstance.h"
#include "app/SplashWindow.h"
#include "app/ThanksWindow.h"
#include "app/WindowPlacement.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtPlatform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "playlist/PlayListWindow.h"
#include "skin/ProgramFolder.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kApplicationTitle = "Quib - Media Player";
constexpr int kSignalPollMs = 100;

volatile std::sig_atomic_t closeRequested = 0;

void OnCloseSignal(int) {
    closeRequested = 1;
}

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

quib::ConfigValues CurrentConfig(quib::TQuibForm& main, quib::TQuibPlayList& playList) {
    return {{main.Left(), main.Top()}, playList.Bounds(), main.Vis().SaveModeVis()};
}

void ApplyConfig(const std::string& path, quib::TQuibForm& main, quib::TQuibPlayList& playList) {
    const gfx::Rect screen = ui::PrimaryScreenRect();
    std::string problem;
    const quib::ConfigValues values = quib::PlaceOnScreens(
        quib::LoadConfig(path, CurrentConfig(main, playList), screen.Width(), screen.Height(),
                         &problem),
        quib::TQuibForm::kWidth, quib::TQuibForm::kHeight, {ui::WorkArea(), ui::ScreenRects()});
    if (!problem.empty())
        std::fprintf(stderr, "Quib: %s; using the default positions\n", problem.c_str());
    main.SetPosition(values.main.x, values.main.y);
    playList.SetBounds(values.playList);
    main.Vis().LoadModeVis(values.modeVis);
    playList.UpdateLayout();
}

int RunFirstInstance(int argc, char** argv, std::vector<std::string> arguments,
                     quib::InstanceProbe* probe) {
    ui::SelectQtPlatform();
    ui::Application app(argc, argv);
    app.SetTitle(kApplicationTitle);
    std::unique_ptr<quib::InstanceServer> server = ServeOtherInstances(probe);

    quib::SharedState shared;
    shared.programFolder = quib::ProgramFolder();
    shared.arguments = std::move(arguments);
    const std::string configPath = shared.programFolder + "data/config.ini";

    auto splash = std::make_unique<quib::TSplashForm>(shared.programFolder);
    splash->Show();
    splash->Repaint();
    // The window system maps the window and asks for its picture through events.
    app.ProcessMessages();

    auto mainWindow = std::make_unique<quib::TQuibForm>(shared);
    quib::FormPlayListHost playListHost(*mainWindow);
    auto playList = std::make_unique<quib::TQuibPlayList>(shared, playListHost);
    mainWindow->SetPlayList(*playList);
    auto about = std::make_unique<quib::TAboutForm>();
    auto thanks = std::make_unique<quib::TThanksForm>();
    mainWindow->SetThanksForm(*thanks);

    ApplyConfig(configPath, *mainWindow, *playList);
    // Runs inside the main window's destructor, while both windows still stand.
    mainWindow->SetSaveConfig([form = mainWindow.get(), list = playList.get(), configPath] {
        try {
            quib::SaveConfig(configPath, CurrentConfig(*form, *list));
        } catch (const quib::ConfigError& e) {
            std::fprintf(stderr, "Quib: %s\n", e.what());
        }
    });

    playList->Show();
    splash->Hide();
    splash.reset();

    if (server)
        server->SetHandler(
            [&mainWindow](const std::string& text) { mainWindow->OpenForwardedFile(text); });
    // A session that ends, a terminal that closes or Ctrl+C closes the main window as its
    // close button does.
    std::signal(SIGTERM, OnCloseSignal);
    std::signal(SIGHUP, OnCloseSignal);
    std::signal(SIGINT, OnCloseSignal);
    ui::Timer signalPoll(kSignalPollMs, [&mainWindow](ui::Timer&) {
        if (closeRequested)
            mainWindow->Close();
    });

    // Without sound the main window's constructor has asked the program to end: the loop
    // then ends at once, and the window is not shown, so no box about argument 1 appears.
    if (!app.Terminated())
        mainWindow->Show();
    app.Run();

    server.reset();
    mainWindow.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const std::unique_ptr<quib::InstanceProbe> probe = ProbeForAnotherInstance();
        if (probe && probe->AnotherInstanceRuns()) {
            std::error_code noFolder; // a working folder that is gone: the text as it is
            const std::string workingFolder = std::filesystem::current_path(noFolder).string();
            const std::vector<std::string> forwarded =
                noFolder ? arguments : quib::ArgumentsToForward(arguments, workingFolder);
            std::string problem;
            if (probe->Forward(quib::ForwardedText(forwarded), problem))
                return 0;
            if (probe->AnotherInstanceRuns()) {
                std::fprintf(stderr, "Quib: %s\n", problem.c_str());
                return 1;
            }
            // The running player went away without answering: this start takes its place.
        }
        return RunFirstInstance(argc, argv, arguments, probe.get());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quib: %s\n", e.what());
    }
    return 1;
}
