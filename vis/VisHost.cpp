/*
 * Loads visualisation plug-ins, numbers them from 1 in load order and lets the active one draw
 * into the box on each tick. The libraries and the menu entries grow together in AddPlugin, so
 * number n belongs to index n - 1 of both. The program's plug-ins have to be loaded before the
 * user's, and both before the stored choice is clamped to their count. RunVisTick then asks the
 * audio side for levels and samples and hands them to the chosen plug-in.
 */
#include "vis/VisHost.h"

#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Canvas.h"
#include "vis/VisPluginError.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quib {

namespace {

// The plug-in file names in programFolder + "Vis/", sorted; none when the folder is missing
// or cannot be read.
std::vector<std::string> PluginFileNames(const std::string& visFolder) {
    std::vector<std::string> names;
    std::error_code error;
    // An error while opening or stepping ends the loop, and the names found until then are kept.
    for (std::filesystem::directory_iterator it(visFolder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // The length test comes first because size() - 3 would wrap around for shorter names and
        // make compare throw.
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, ".so") == 0)
            names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting keeps the plug-in numbers, and with them a stored
    // choice, the same from run to run while the files stay the same.
    std::sort(names.begin(), names.end());
    return names;
}

// The view points at the bitmap's own pixels, so a plug-in's drawing lands in the box without a
// copy. It must not outlive the bitmap or a change of its size.
QuibBitmap View(gfx::Bitmap& bitmap) {
    return {bitmap.Width(), bitmap.Height(), bitmap.Width(), bitmap.Pixels().data()};
}

} // namespace

int ActiveVisFromModeVis(int stored, int pluginCount) {
    if (stored < 0)
        return -1;
    // With 3 plug-ins a stored 7 becomes 3. With none, 2 becomes 0, which names no plug-in and is
    // not the same as off.
    return std::min(stored, pluginCount);
}

VisHost::VisHost(VisAudio& audio, VisHostHooks hooks)
    : audio_(audio)
    , hooks_(std::move(hooks)) {}

void VisHost::LoadVisBackground(const std::string& path) {
    try {
        visBackground_ = gfx::ReadBmpFile(path);
    } catch (const gfx::BmpError&) {
        // A missing or damaged Spectrum.bmp is no error: the box then has no background.
        visBackground_ = gfx::Bitmap();
    }
}

void VisHost::LoadVisPlugins(const std::string& programFolder) {
    const std::string visFolder = programFolder + "Vis/";
    for (const std::string& name : PluginFileNames(visFolder))
        AddPlugin(visFolder + name);
}

std::vector<std::string> VisHost::LoadUserVisPlugins(const std::string& userFolder) {
    const std::string visFolder = userFolder + "Vis/";
    std::vector<std::string> problems;
    for (const std::string& name : PluginFileNames(visFolder)) {
        try {
            AddPlugin(visFolder + name);
        } catch (const VisPluginError& e) {
            problems.emplace_back(e.what());
        }
    }
    return problems;
}

void VisHost::AddPlugin(const std::string& path) {
    VisLibrary library = VisLibrary::Open(path);
    // Without a record the exception unwinds before anything is listed, and the local library
    // closes itself.
    const TVisAddon* addon = library.Entry()();
    if (!addon)
        throw VisPluginError(path + ": Quib_QueryAddon returned no record");
    visLibraries_.push_back(std::move(library));
    if (addon->Init)
        addon->Init(kPluginWidth, kPluginHeight);
    const char* caption = addon->GetName ? addon->GetName() : nullptr;
    // Counted after the library was added, so the first plug-in gets 1.
    const int number = PluginCount();
    visMenuEntries_.push_back(
        {number, caption ? caption : "", "PlgVis" + std::to_string(number), path});
}

void VisHost::SetActiveVis(int number) {
    activeVis_ = number;
    // Called after the number is set, so a hook that reads ActiveVis sees the new one.
    if (hooks_.activeVisChanged)
        hooks_.activeVisChanged();
}

VisLibrary::QueryAddon VisHost::ActiveEntry() const {
    if (activeVis_ < 1 || activeVis_ > PluginCount())
        return nullptr;
    return visLibraries_[activeVis_ - 1].Entry();
}

VisTick VisHost::RunVisTick(gfx::Bitmap& box) {
    const std::uint32_t channel = hooks_.channel ? hooks_.channel() : 0;
    // A box switched off shows its background, as it does when nothing plays.
    if (audio_.ChannelIsActive(channel) != VisAudio::kPlaying || activeVis_ == kOff) {
        gfx::Canvas(box).Draw(0, 0, visBackground_);
        return VisTick::ShowedBackground;
    }
    const VisLibrary::QueryAddon entry = ActiveEntry();
    if (!entry)
        return VisTick::KeptPicture;

    const std::uint32_t level = audio_.ChannelGetLevel(channel);
    // A level of 0x40002000 gives left 0x2000 = 8192 and right 0x4000 = 16384.
    const auto left = static_cast<std::int32_t>(level & 0xFFFF);
    const auto right = static_cast<std::int32_t>(level >> 16);
    // Both blocks are whole and zeroed before the library writes the front of them.
    TVisData spectrum{};
    TVisData wave{};
    audio_.ChannelGetData(channel, spectrum.values, VisAudio::kFft1024);
    audio_.ChannelGetData(channel, wave.values, VisAudio::kWaveBytes);

    QuibBitmap surface = View(box);
    const QuibBitmap background = View(visBackground_);
    if (const TVisAddon* addon = entry(); addon && addon->Render)
        addon->Render(&surface, &spectrum, left, right, &background);
    // Both calls share one surface, so the wave is drawn over the spectrum.
    if (const TVisAddon* addon = entry(); addon && addon->RenderWave)
        addon->RenderWave(&surface, &wave, left, right, &background);
    if (hooks_.advanceInfoBar)
        hooks_.advanceInfoBar();
    return VisTick::DrewFrame;
}

} // namespace quib
