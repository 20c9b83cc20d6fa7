#pragma once
#include <functional>

namespace kivo {

// Runs arbeit(index, faden) for every index below anzahl on a few threads
// (faden numbers the thread, 0..fadenAnzahl()-1, so each can keep its own
// handles). The calling thread meanwhile calls zwischendurch about ten times
// a second, so progress is shown from the thread that owns the window. Once
// an arbeit returns false no further index is started; the result is false then.
bool ParallelAbarbeiten(int anzahl, const std::function<bool(int index, int faden)>& arbeit, const std::function<void()>& zwischendurch = {});

// How many threads ParallelAbarbeiten uses.
int FadenAnzahl();

} // namespace kivo
