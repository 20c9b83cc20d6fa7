#pragma once
#include <QString>

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace kivo {

// Runs arbeit(index, faden) for every index below anzahl on a few threads
// (faden numbers the thread, 0..fadenAnzahl()-1, so each can keep its own
// handles). The calling thread meanwhile calls zwischendurch about ten times
// a second, so progress is shown from the thread that owns the window. Once
// an arbeit returns false no further index is started; the result is false then.
bool ParallelAbarbeiten(int anzahl, const std::function<bool(int index, int faden)>& arbeit, const std::function<void()>& zwischendurch = {});

// How many threads ParallelAbarbeiten uses.
int FadenAnzahl();

// What one thread handles at a time: one item, or two whose ciphers run side
// by side (each step of the cipher waits for the one before, so a single
// stream leaves most of the processor idle).
struct ParallelPaar {
    size_t a;
    std::optional<size_t> b;
};

// The items below anzahl in their order, those for which paarbar holds two by
// two, the others alone.
std::vector<ParallelPaar> PaareBilden(size_t anzahl, const std::function<bool(size_t index)>& paarbar);

// The name of the item a thread started last, for the progress shown by
// the calling thread.
class LaufenderName {
public:
    void setzen(const QString& name)
    {
        std::lock_guard<std::mutex> g(m_sperre);
        m_name = name;
    }
    QString lesen() const
    {
        std::lock_guard<std::mutex> g(m_sperre);
        return m_name;
    }

private:
    mutable std::mutex m_sperre;
    QString m_name;
};

} // namespace kivo
