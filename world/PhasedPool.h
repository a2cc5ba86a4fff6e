#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// A fixed set of threads that works through numbered items in phases. An
// item starts only once the items it waits for are done: every item of the
// phases before its own, unless the schedule names fewer. The calling thread
// of run() is one of the threads; the others wait between runs. Each thread
// starts on its own share of each phase, so that the same thread does the
// same items from run to run, and then helps with the rest.
class PhasedPool {
public:
    // Items [0, phaseEnds[0]) make the first phase, [phaseEnds[0],
    // phaseEnds[1]) the second, and so on. More threads than the machine has
    // cores are not started: they could only take turns.
    PhasedPool(std::int32_t requestedThreads, std::vector<std::int32_t> phaseEnds,
               std::function<void(std::int32_t item)> work);
    // The same, item k waiting only for the items waitsFor[k] names, which
    // must all lie in phases before its own (std::invalid_argument if not).
    PhasedPool(std::int32_t requestedThreads, std::vector<std::int32_t> phaseEnds,
               std::vector<std::vector<std::int32_t>> waitsFor, std::function<void(std::int32_t item)> work);
    ~PhasedPool();
    PhasedPool(const PhasedPool&) = delete;
    PhasedPool& operator=(const PhasedPool&) = delete;

    // Does every item once; returns when all are done.
    void run();

    // The threads that work a run, the calling one included.
    std::int32_t threadCount() const { return threads; }

    // What each item waits for when the schedule names nothing: every item
    // of the nearest phase before its own that has any (which itself waited
    // for the ones before).
    static std::vector<std::vector<std::int32_t>> waitForEarlierPhases(const std::vector<std::int32_t>& phaseEnds);

private:
    void waitForRuns(std::int32_t thread);
    void workThroughItems(std::int32_t thread, std::uint32_t runNumber);
    std::int32_t shareStart(std::int32_t count, std::int32_t thread) const;
    void tryItem(std::int32_t item, std::uint32_t runNumber);
    bool isReady(std::int32_t item, std::uint32_t runNumber) const;
    void waitUntilDone(std::int32_t item, std::uint32_t runNumber);
    std::int32_t itemCount() const { return static_cast<std::int32_t>(waitsFor.size()); } // one list per item

    std::int32_t threads;
    std::vector<std::int32_t> phaseEnds;
    std::vector<std::vector<std::int32_t>> waitsFor;
    std::function<void(std::int32_t)> work;
    std::vector<std::thread> helpers;
    std::unique_ptr<std::atomic<bool>[]> itemTaken;          // per item, this run
    std::unique_ptr<std::atomic<std::uint32_t>[]> doneInRun; // per item, the last run that did it
    std::atomic<std::uint32_t> generation{0};                // one more for every run
    std::atomic<bool> stopping{false};
    std::atomic<std::int32_t> busyHelpers{0};
};
