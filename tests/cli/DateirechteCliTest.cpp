// Files created in the data folder are never readable by others; the group
// gets what the data folder grants it, so workstations' accounts of one
// shared group (setgid data folder) work on the same files.
#include "CliHilfen.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs a series of command-line operations into data folders of three given modes. It then walks
// every entry below each folder and compares its mode bits with the file and folder modes that the
// folder's mode calls for. pruefen collects one line per mismatch and counts the entries that are
// not folders. The test fails on any mismatch line, or when ten or fewer files were checked, since
// an almost empty folder would pass without proving anything.
struct Befund {
    QStringList fehler;
    int dateien = 0;
};

// Uses lstat, so a symbolic link is judged by its own mode and is never followed out of root. An
// entry that cannot be read is skipped rather than reported.
Befund pruefen(const QString& root, mode_t dateiModus, mode_t ordnerModus)
{
    Befund b;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(p).constData(), &st) != 0)
            continue;
        const bool ordner = S_ISDIR(st.st_mode);
        // Folders keep the setgid, setuid and sticky bits in the comparison, so a lost setgid
        // shows up; files are compared on permission bits only. Example: a folder with st_mode
        // 042770 gives 02770, and a file with 0100660 gives 0660.
        const mode_t ist = st.st_mode & (ordner ? 07777 : 0777);
        const mode_t soll = ordner ? ordnerModus : dateiModus;
        if (ist != soll)
            b.fehler << QStringLiteral("%1: %2 statt %3").arg(QDir(root).relativeFilePath(p)).arg(ist, 0, 8).arg(soll, 0, 8);
        if (!ordner)
            ++b.dateien;
    }
    return b;
}

} // namespace

TEST_F(CliTest, DateienImDatenordnerFolgenDessenGruppe)
{
    // A umask of 022 alone would leave new files readable by others and without group write, so
    // each expected mode can only come from the program deriving it from the folder. The previous
    // mask is set back after the loop.
    const mode_t alt = ::umask(022);
    struct Fall {
        const char* name;
        mode_t ordner;       // the data folder as the administrator set it up
        mode_t dateien;      // what every file below must get
        mode_t unterordner;  // what every folder below must get
    };
    // Each case maps the folder's mode to what files and subfolders must get. The group bits
    // follow the folder, with execute dropped for files, and others get nothing; the setgid bit of
    // the shared case is carried to subfolders.
    for (const Fall& f : {Fall{"geteilt", 02770, 0660, 02770}, Fall{"eigen", 0750, 0640, 0750}, Fall{"privat", 0700, 0600, 0700}}) {
        const QString root = pfad(QLatin1String(f.name));
        ASSERT_TRUE(QDir().mkpath(root));
        // chmod after mkpath sets the exact mode, because the mode mkpath uses passes through the
        // umask.
        ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), f.ordner), 0);
        ASSERT_NO_FATAL_FAILURE(beispielbetriebEinrichten(root));
        const QStringList anna = anmeldungFuer(root);
        const auto s = [](const char* t) { return QString::fromUtf8(t); };
        // Each following command writes files by a different route (booking data, PDF report, cash
        // export, payment file, backup, restore, backup to the default place), so the walk below
        // covers every one of these writers.
        ASSERT_EQ(kivoCli(QStringList{s("buchen"), s("--erfassungsbereich"), s("1"), s("--datum"), s("05.01.2026"), s("--gkonto"), s("4400"),
                                      s("--betrag"), s("1000"), s("--seite"), s("E"), s("--text"), s("Barverkauf")} + anna, "geheim\n").rc, 0);
        Lauf l = kivoCli(QStringList{s("bericht"), s("bereich"), s("--erfassungsbereich"), s("1"), s("--monat"), s("01.2026"), s("--pdf"),
                                     root + s("/kasse.pdf")} + anna, "geheim\n");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        l = kivoCli(QStringList{s("kassenexport"), s("--von"), s("01.01.2026"), s("--bis"), s("31.01.2026"), s("--ordner"), root + s("/export/kasse")}
                        + anna, "geheim\n");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        const QString auftraege = schreiben(s("auftraege.csv"), "Max Muster;DE02120300000000202051;BYLADEM1001;12,50;Rechnung 1\n");
        // The execution date lies a week ahead, so it stays acceptable on whatever day the test
        // runs.
        l = kivoCli(QStringList{s("zahlungsdatei"), s("--art"), s("ueberweisung"), s("--auftraege"), auftraege, s("--datei"), root + s("/zv/sepa.xml"),
                                s("--iban"), s("DE17370501980012071953"), s("--bic"), s("COLSDE33XXX"), s("--ausfuehrung"),
                                QDate::currentDate().addDays(7).toString(s("dd.MM.yyyy"))} + anna, "geheim\n");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        l = kivoCli(QStringList{s("sicherung"), s("--datei"), root + s("/Sicherungen/voll.dasi")} + anna, "geheim\n");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        // A restore writes the company's files anew.
        l = kivoCli(QStringList{s("ruecksicherung"), s("--datei"), root + s("/Sicherungen/voll.dasi"), s("--umfang"), s("betrieb"), s("--fragen"), s("ja")}
                        + anna, "geheim\n");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        l = kivoCli(QStringList{s("sicherung")} + anna, "geheim\n");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
        const Befund b = pruefen(root, f.dateien, f.unterordner);
        EXPECT_GT(b.dateien, 10) << f.name;
        EXPECT_TRUE(b.fehler.isEmpty()) << f.name << ":\n" << b.fehler.join('\n').toStdString();
        // The walk alone would also pass if these files had been written elsewhere, so their
        // presence at the expected paths is checked as well.
        for (const char* datei : {"/kasse.pdf", "/export/kasse/kasse.csv", "/zv/sepa.xml", "/daten/b1/50240/daten.mdb"})
            EXPECT_TRUE(QFileInfo::exists(root + QLatin1String(datei))) << datei;
    }
    ::umask(alt);
}
