/*
 * Checks a database with SQLite's integrity_check, either in this process or in a helper program
 * in the application folder that prints a one-line result. DatenbankPruefenGetrennt starts the
 * helper and falls back to the in-process check when the helper is missing, does not start, does
 * not exit normally or prints an unexpected line. DatenbankPruefprogrammAusfuehren is the helper's
 * side: it reads the password from stdin and writes the result line to stdout.
 */
#include "backup/Datenbankpruefung.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace kivo {

namespace {
constexpr const char* Programmname = "kivo-dbpruefung";
}

DatenbankBefund DatenbankPruefen(const QString& pfad, const QString& passwort)
{
    try {
        // A DbFehler thrown while opening or querying is reported as Unlesbar with its message.
        auto db = storage::Datenbank::oeffnen(pfad, passwort, storage::Datenbank::Modus::NurLesenAmStueck, false);
        // The check looks every index entry up in its table: with all pages
        // kept, each is decrypted once.
        storage::GrosserSeitencache cache(*db);
        // Any result other than the single line "ok" counts as damage; its detail lines are not
        // passed on.
        if (db->einzelwert(QStringLiteral("PRAGMA integrity_check")).toString() == QStringLiteral("ok"))
            return {};
        return {DatenbankBefund::Beschaedigt, QString()};
    } catch (const storage::DbFehler& f) {
        return {DatenbankBefund::Unlesbar, f.meldung()};
    }
}

QString DatenbankPruefprogramm()
{
    // Without an application object there is no application folder, so no helper is used.
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo programm(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(Programmname));
    return programm.isExecutable() ? programm.absoluteFilePath() : QString();
}

DatenbankBefund DatenbankPruefenGetrennt(const QString& pfad, const QString& passwort, const QString& hilfsprogramm)
{
    if (hilfsprogramm.isEmpty())
        return DatenbankPruefen(pfad, passwort);
    QProcess p;
    // Only the path is passed as an argument.
    p.start(hilfsprogramm, {pfad});
    if (!p.waitForStarted())
        return DatenbankPruefen(pfad, passwort);
    // The password goes through a pipe, never on the command line.
    p.write(passwort.toUtf8() + '\n');
    p.closeWriteChannel();
    // waitForFinished(-1) waits without any time limit.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return DatenbankPruefen(pfad, passwort);
    const QString zeile = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (zeile == QStringLiteral("ok"))
        return {};
    if (zeile == QStringLiteral("beschaedigt"))
        return {DatenbankBefund::Beschaedigt, QString()};
    if (zeile.startsWith(QStringLiteral("unlesbar")))
        return {DatenbankBefund::Unlesbar, zeile.section(QLatin1Char('\t'), 1)};
    return DatenbankPruefen(pfad, passwort);
}

int DatenbankPruefprogrammAusfuehren(const QString& pfad)
{
    QTextStream ein(stdin);
    // Reads the single line the caller wrote; readLine drops the trailing newline.
    const QString passwort = ein.readLine();
    const DatenbankBefund b = DatenbankPruefen(pfad, passwort);
    QTextStream aus(stdout);
    switch (b.art) {
    // Exit code 0 is returned only for a sound database.
    case DatenbankBefund::InOrdnung: aus << "ok\n"; return 0;
    case DatenbankBefund::Beschaedigt: aus << "beschaedigt\n"; return 1;
    case DatenbankBefund::Unlesbar: aus << "unlesbar\t" << QString(b.meldung).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n'; return 1;
    }
    // Reached only for an art value outside the three cases handled above.
    return 1;
}

} // namespace kivo
