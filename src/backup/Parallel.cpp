/*
 * Spreads independent work items over a small pool of threads, and pairs items for the two-stream
 * cipher. ParallelAbarbeiten hands out indexes from a shared atomic counter, so each index is run
 * once. Meanwhile the calling thread waits and calls zwischendurch between waits. PaareBilden
 * groups the pairable indexes two by two, in order.
 */
#include "backup/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kivo {

int FadenAnzahl()
{
    // Beyond a few threads the disk, not the cipher, sets the pace.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

std::vector<ParallelPaar> PaareBilden(size_t anzahl, const std::function<bool(size_t index)>& paarbar)
{
    std::vector<ParallelPaar> ergebnis;
    // Holds a pairable index that is still waiting for a partner. Example over 4 items with only 1
    // not pairable: i=0 waits, {1} goes out, i=2 pairs to {0,2}, then {3} is left alone at the
    // end.
    std::optional<size_t> offen;
    for (size_t i = 0; i < anzahl; ++i) {
        if (!paarbar(i))
            ergebnis.push_back({i, std::nullopt});
        else if (offen)
            ergebnis.push_back({*std::exchange(offen, std::nullopt), i});
        else
            offen = i;
    }
    if (offen)
        ergebnis.push_back({*offen, std::nullopt});
    return ergebnis;
}

bool ParallelAbarbeiten(int anzahl, const std::function<bool(int index, int faden)>& arbeit, const std::function<void()>& zwischendurch)
{
    std::atomic<int> naechster{0};
    std::atomic<bool> ok{true};
    std::mutex sperre;
    std::condition_variable fertigSignal;
    // No more threads than items are started; with anzahl 0 none start and the result is true.
    int laufend = std::min(FadenAnzahl(), anzahl);
    auto schleife = [&](int faden) {
        // Each thread claims the next index with an atomic increment. After a failure no thread
        // claims a new index, but items already running finish.
        for (int i = naechster++; i < anzahl && ok; i = naechster++)
            if (!arbeit(i, faden))
                ok = false;
        // The count is lowered under the mutex, so the waiting thread cannot miss the notify
        // between checking laufend and waiting.
        std::lock_guard<std::mutex> g(sperre);
        --laufend;
        fertigSignal.notify_all();
    };
    std::vector<std::thread> faeden;
    const int zahl = laufend;
    for (int f = 0; f < zahl; ++f)
        faeden.emplace_back(schleife, f);
    {
        std::unique_lock<std::mutex> g(sperre);
        while (laufend > 0) {
            // The wait lasts at most 100 ms, so zwischendurch runs about ten times a second even
            // while no thread finishes.
            fertigSignal.wait_for(g, std::chrono::milliseconds(100));
            if (zwischendurch && laufend > 0) {
                // The lock is released during zwischendurch, so finishing threads are not held up
                // by it.
                g.unlock();
                zwischendurch();
                g.lock();
            }
        }
    }
    // The threads are joined only after all have reported; the result is read after that.
    for (auto& t : faeden)
        t.join();
    return ok;
}

} // namespace kivo
