#pragma once

#include "playlist/AddTrack.h"
#include "playlist/PlayListModel.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quib {

// How often a long intake lets the window process its messages (and so
// repaint the list) while files are still being measured.
inline constexpr std::chrono::milliseconds kIntakePumpInterval{50};

// Runs measure(i) for i = 0 .. count - 1 on a pool of threads, each once,
// while the calling thread runs store(i) strictly in order as the results
// come in. processMessages runs on the calling thread at most every
// `pumpEvery` while work remains (and while it waits for a result), never
// inside measure or store; it may run any other handler, a nested intake
// included. A measure that throws has its exception rethrown here, in order,
// once the workers have stopped; nothing after it is stored.
void MeasureInOrder(std::size_t count, const std::function<void(std::size_t)>& measure,
                    const std::function<void(std::size_t)>& store,
                    const std::function<void()>& processMessages,
                    std::chrono::milliseconds pumpEvery = kIntakePumpInterval);

// The way many files become items: the same as AddTrack(file, Count()) for
// each file in order at the end of the current playlist, but the files are
// measured in parallel (one open each) while this thread appends the finished
// records in order and runs processMessages at most every 50 ms. `resolve`
// (on the worker threads) turns a listed name into the file to add, "" for
// none; without it names are added as they are. The count is read afresh for
// every file, since processMessages may change the model. The model's
// OnTrackAdded runs once for the files stored between two pumps (and once at
// the end), with the count after them.
void AddTracks(PlayListModel& model, const std::vector<std::string>& files,
               const std::function<void()>& processMessages,
               const std::function<std::string(const std::string&)>& resolve = nullptr);

} // namespace quib
