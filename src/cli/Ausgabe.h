#pragma once
#include <QTextStream>

namespace kivo::cli {

// Results go to standard output, messages to standard error.
inline QTextStream& aus()
{
    static QTextStream s(stdout);
    return s;
}

inline QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

} // namespace kivo::cli
