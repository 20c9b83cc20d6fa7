#pragma once
#include "storage/Datenbank.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kivo::test {

inline const QString kPasswort = QStringLiteral("velktor2861");

// A fresh directory per test.
class TempVerzeichnisTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString pfad(const QString& name) const { return tmp.filePath(name); }
    // Writes a text file (UTF-8) below the directory and returns its path.
    QString schreiben(const QString& name, const QByteArray& inhalt) const;
    std::unique_ptr<storage::Datenbank> neueDb(const QString& name) const;
};

// A folder that einrichten fills once and every process of this test
// program then finds ready (ctest starts each case in a process of its
// own): built under a lock below the build tree, anew when the program was
// built anew or the day changed. Returns its path with a trailing "/".
QString GeteilteVorlage(const QString& name, const std::function<void(const QString& root)>& einrichten);
// Runs a Python script (the system's python3) with the arguments; its
// standard output followed by its error output.
QString PythonAusfuehren(const QString& skript, const QStringList& argumente = {});
// Copies a folder's files, sub-folders included, below ziel ("/"-terminated).
void VerzeichnisKopieren(const QString& von, const QString& ziel);

// A data root set up once for the whole test program (init is slow-ish:
// it builds the reference file). Tests must not change it.
const QString& GemeinsameDatenwurzel();

} // namespace kivo::test

// Lets gtest print QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

#include "common/Betrag.h"

// Amounts in tests: 119.0_eur, 50_eur.
inline kivo::Betrag operator""_eur(long double euro) { return kivo::Betrag::ausDouble(double(euro)); }
inline kivo::Betrag operator""_eur(unsigned long long euro) { return kivo::Betrag::ausCent(qint64(euro) * 100); }
namespace kivo {
inline void PrintTo(const Betrag& b, std::ostream* os) { *os << b.text().toStdString(); }
} // namespace kivo
