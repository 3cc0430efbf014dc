/*
 * Moves the session between the playlist window and its folder and keeps track of what still has
 * to be written. Restore fills the model and tabs, then StartRemeasure gives a copy of the rows to
 * a job whose results ApplyMeasured merges on a poll timer. saved_ holds the fingerprint of the
 * state last taken as stored; SaveTick compares a fresh one with it and starts a writer thread
 * only when they differ. Each writer is joined before the next one starts, so two saves never
 * overlap.
 */
#include "playlist/PlayListPersistence.h"

#include "playlist/AddTrack.h"
#include "playlist/PlayListStore.h"
#include "playlist/PlayListWindow.h"

#include <cstdio>
#include <functional>

namespace quib {

namespace {

constexpr int kMeasurePollMs = 200;

// FNV-1a over everything a save writes.
class Hash {
public:
    void Add(const std::string& text) {
        for (const char c : text)
            Byte(static_cast<unsigned char>(c));
        // The zero byte ends each text, so that "ab" then "c" feeds different bytes than "a" then
        // "bc".
        Byte(0);
    }
    void Add(std::int64_t value) { Add(std::to_string(value)); }
    std::uint64_t Value() const { return h_; }

private:
    void Byte(unsigned char b) {
        h_ ^= b;
        h_ *= 1099511628211ull;
    }
    std::uint64_t h_ = 14695981039346656037ull;
};

} // namespace

PlayListPersistence::PlayListPersistence(PlayListWindow& window, std::string folder)
    : window_(window)
    , folder_(std::move(folder)) {
    saveTimer_.SetHandler([this](ui::Timer&) { SaveTick(); });
    saveTimer_.SetInterval(kSaveIntervalMs);
    saveTimer_.SetEnabled(true);
    // This timer gets its handler here but is first enabled by StartRemeasure, once there is a job
    // to poll.
    measureTimer_.SetHandler([this](ui::Timer&) { ApplyMeasured(); });
    measureTimer_.SetInterval(kMeasurePollMs);
    // The starting state counts as saved, so a tick without any edit writes nothing.
    saved_ = Fingerprint();
}

PlayListPersistence::~PlayListPersistence() {
    // The writer has to be joined before the members go: destroying a std::thread that is still
    // joinable terminates the program.
    job_.reset();
    WaitForWriter();
}

bool PlayListPersistence::Restore() {
    PlayListModel& model = window_.State().model;
    std::optional<SavedSession> session = LoadSession(folder_, model.NumberFormat);
    if (!session)
        return false;
    // Names and current index are copied out first, because the session is moved into
    // RestoreSession below.
    std::vector<std::string> names;
    for (const SavedPlayList& list : session->lists)
        names.push_back(list.name);
    const int current = session->currentList;
    window_.Options() = session->options;
    RestoreSession(model, std::move(*session));
    while (window_.Tabs().CountItem() < model.PlayListCount())
        window_.Tabs().AddTab("");
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        window_.Tabs().RenameTab(i, names[static_cast<std::size_t>(i)]);
    window_.Tabs().SetItemIndex(current);
    model.SetCurrentPlayList(current);
    window_.ApplyOptions();
    // RepaintCurrentList works on the current list, so each list is made current in turn, in the
    // model and the tabs alike; the saved choice is put back afterwards.
    for (int p = 0; p < model.PlayListCount(); ++p) {
        model.SetCurrentPlayList(p);
        window_.Tabs().SetItemIndex(p);
        window_.RepaintCurrentList();
    }
    model.SetCurrentPlayList(current);
    window_.Tabs().SetItemIndex(current);
    window_.ListChanged({});
    window_.Tabs().Repaint();
    // Taken after the restore, so that the restored lists themselves do not count as a change to
    // save.
    saved_ = Fingerprint();
    StartRemeasure();
    return true;
}

void PlayListPersistence::StartRemeasure() {
    const PlayListModel& model = window_.State().model;
    std::vector<RemeasureJob::Row> rows;
    for (int p = 0; p < model.PlayListCount(); ++p)
        for (int i = 0; i < model.Count(p); ++i)
            rows.push_back({p, i, model.PlayListData[p][i]});
    if (rows.empty())
        return;
    const NumberStyle format = model.NumberFormat;
    // The job owns its copies of the rows and the number format, so measuring does not read the
    // model while the UI edits it.
    job_ = std::make_unique<RemeasureJob>(std::move(rows),
                                          [format](const std::string& file, MusicInfo& into) {
                                              return MeasureTrack(file, format, into);
                                          });
    measureTimer_.SetEnabled(true);
}

void PlayListPersistence::ApplyMeasured() {
    if (!job_) {
        measureTimer_.SetEnabled(false);
        return;
    }
    // Read before the results are taken: a result that arrives after this line leaves done false,
    // and the job lives on until a later tick collects it.
    const bool done = job_->Done();
    PlayListModel& model = window_.State().model;
    bool changed = false;
    for (RemeasureJob::Result& r : job_->TakeResults()) {
        // The row may have moved since; only a row still holding that file is replaced.
        int item = r.item;
        if (model.PlayListData[r.playlist][item].FileName != r.fileName) {
            // Searches the same playlist for the first row with that file; when none is left, the
            // result is dropped.
            item = -1;
            for (int i = 0; i < model.Count(r.playlist) && item < 0; ++i)
                if (model.PlayListData[r.playlist][i].FileName == r.fileName)
                    item = i;
        }
        if (item < 0)
            continue;
        model.ReplaceItem(r.playlist, item, std::move(r.record));
        changed = true;
    }
    if (changed)
        window_.ListChanged({});
    if (done) {
        job_.reset();
        measureTimer_.SetEnabled(false);
    }
}

std::uint64_t PlayListPersistence::Fingerprint() const {
    Hash h;
    const PlayListModel& model = window_.State().model;
    for (const std::string& name : window_.TabNames())
        h.Add(name);
    for (int p = 0; p < model.PlayListCount(); ++p) {
        h.Add(model.Count(p));
        for (int i = 0; i < model.Count(p); ++i) {
            const MusicInfo& r = model.PlayListData[p][i];
            h.Add(r.FileName);
            h.Add(r.Title);
            h.Add(r.Time);
            h.Add(r.ModifiedNs);
            h.Add(r.Missing ? 1 : 0);
        }
    }
    h.Add(model.CurrentPlayList());
    h.Add(model.PlayingPlayList);
    h.Add(model.CurrentTrack);
    const PlayListOptions& o = window_.Options();
    // The two flags fill the low two bits under the font size, so each combination has its own
    // number: Large with both flags on gives 2 * 4 + 2 + 1 = 11.
    h.Add(static_cast<int>(o.fontSize) * 4 + (o.secondLine ? 2 : 0) + (o.showTotal ? 1 : 0));
    return h.Value();
}

void PlayListPersistence::WaitForWriter() {
    if (writer_.joinable())
        writer_.join();
}

void PlayListPersistence::SaveTick() {
    const std::uint64_t now = Fingerprint();
    if (now == saved_)
        return;
    // Assigning to a std::thread that is still joinable would terminate the program, so the
    // previous save is finished first.
    WaitForWriter();
    SavedSession session = SessionOfModel(window_.State().model, window_.TabNames());
    session.options = window_.Options();
    saved_ = now;
    writer_ = std::thread([folder = folder_, session = std::move(session)] {
        const std::string problem = SaveSession(folder, session);
        if (!problem.empty())
            std::fprintf(stderr, "Quib: the playlists are not saved: %s\n", problem.c_str());
    });
}

void PlayListPersistence::SaveAtExit() {
    // Results not yet applied are dropped here, and the save takes the rows as the model holds
    // them.
    job_.reset();
    SaveTick();
    WaitForWriter();
}

} // namespace quib
