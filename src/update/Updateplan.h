#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kivo {

// Rows of the update-information database.
struct UpdVersion {
    int VersionsID = 0;
    int MinVersionsID = 0;
    bool BetaVersion = false;
    QString Versionsnummer;
    QString Beschreibung;
};
struct UpdPaket {
    int PaketID = 0;
    int VersionsID = 0;
    QString UpdatePaketName;
};
struct UpdDatei {
    int DateiID = 0;
    int PaketID = 0;
    QString Quelle;
    QString Ziel;
    QDate DateiDatum;
    bool MitUnterVerzeichnissen = true;   // an empty value counts as yes
    bool ImmerAktualisieren = true;
};

// The newest version above the running build that may be reached from it, of the
// company's kind (beta testers get beta versions only); none when there is none.
std::optional<UpdVersion> VersionWaehlen(const QList<UpdVersion>& versionen, int build, bool beta);

// A target directory with "<PROGRAMMVERZEICHNIS>" (any case) for the folder
// of the program and "<DATENVERZEICHNIS>" for the data root (the program
// folder when none is given); backslashes become slashes.
QString ZielAufloesen(const QString& ziel, const QString& programmVerzeichnis, const QString& datenVerzeichnis = QString());

// Whether a package has to be fetched: one of its files is always updated,
// missing, or of another day than the one the package brings.
bool PaketNoetig(const QList<UpdDatei>& dateien, const QString& programmVerzeichnis, const QString& datenVerzeichnis = QString());

// A package name the server may name: a bare file name, nothing that leaves the update folder.
bool PaketnameZulaessig(const QString& name);

} // namespace kivo
