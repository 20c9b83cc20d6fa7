/*
 * Helpers shared by the command-line tests. `kivoCliVon` runs a program as a child process with
 * the given arguments, writes the given bytes to its stdin, closes stdin and waits up to 60 s. It
 * returns exit code, stdout and stderr as a `Lauf`. `kivoCli` does the same for the program at the
 * build-time path `KIVO_CLI`. `CliTest` adds the sample-company setup and the sign-in arguments
 * that most tests combine with a password line on stdin.
 */
#pragma once
#include "TestHilfen.h"

#include <QProcess>
#include <QStringList>

using namespace kivo;

struct Lauf {
    // Stays -1 only when a `Lauf` is built without a result; every helper here fills it from the
    // process exit code.
    int rc = -1;
    QString aus;
    QString err;
};

inline Lauf kivoCliVon(const QString& programm, const QStringList& argumente, const QByteArray& eingabe = QByteArray())
{
    QProcess p;
    p.start(programm, argumente);
    p.write(eingabe);
    p.closeWriteChannel();
    // The result of the wait is not checked, so a run that takes longer than 60 s is reported with
    // whatever code and output the process has at that moment.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline Lauf kivoCli(const QStringList& argumente, const QByteArray& eingabe = QByteArray())
{
    return kivoCliVon(QStringLiteral(KIVO_CLI), argumente, eingabe);
}

class CliTest : public test::TempVerzeichnisTest {
protected:
    // Data root with area b1, company 50240 with sample data, main user Anna (password "geheim").
    static void beispielbetriebEinrichten(const QString& root)
    {
        // A plain `init` first, then `setup` with `--beispieldaten ja` and the password on stdin.
        // The ASSERTs sit in a void helper, so a failure only leaves this function. Fixtures
        // therefore call it inside `ASSERT_NO_FATAL_FAILURE` to stop the test as well.
        ASSERT_EQ(kivoCli({QStringLiteral("init"), QStringLiteral("--root"), root}).rc, 0);
        ASSERT_EQ(kivoCli({QStringLiteral("setup"), QStringLiteral("--root"), root, QStringLiteral("--bereich"), QStringLiteral("b1"),
                           QStringLiteral("--mnr"), QStringLiteral("50240"), QStringLiteral("--firma"), QStringLiteral("Korn"),
                           QStringLiteral("--beginn"), QStringLiteral("01.2026"), QStringLiteral("--benutzer"), QStringLiteral("Anna"),
                           QStringLiteral("--kuerzel"), QStringLiteral("AK"), QStringLiteral("--beispieldaten"), QStringLiteral("ja")},
                          "geheim\n").rc, 0);
    }
    // Builds the sign-in options for Anna in area b1, company 50240. The password is not among
    // them; callers pass "geheim\n" as stdin.
    static QStringList anmeldungFuer(const QString& root)
    {
        return {QStringLiteral("--root"), root, QStringLiteral("--bereich"), QStringLiteral("b1"),
                QStringLiteral("--mnr"), QStringLiteral("50240"), QStringLiteral("--benutzer"), QStringLiteral("Anna")};
    }
};

