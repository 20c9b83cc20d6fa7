#pragma once
#include <map>
#include <memory>
#include "storage/Datenbank.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

struct BetriebEintrag {
    QString verzeichnis;   // directory of the company below the area
    QString mnr;
    QString firmenname;
    QString inhaber;
    QString anzeige() const { return mnr + QStringLiteral(" - ") + firmenname; }
};

struct BenutzerEintrag {
    enum Bild { NurLesenAdmin = 0, Hauptbenutzer = 1, Anderer = 2 };
    int id = 0;
    QString name;
    int userStatus = 2;
    QString kuerzel;
    QString passwort;      // stored value (hash, or text of an older installation)
    bool hinweisImportKundenRechnungen = false;
    bool nurLesen = false;
    Bild bild() const;
};

// The logic behind the login dialog: which areas, companies and users are
// offered, and signing in with the opening of the company's files.
class Anmeldung {
public:
    enum class Ergebnis { Angemeldet, KeinBereich, KeinBenutzer, UngueltigesPasswort, Fehler };

    Anmeldung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge);

    // Points the reference and log connections at their files.
    void beginnen();
    // Areas of the data root; a first program parameter other than
    // "/runtime" offers only the area of that name (any case).
    QStringList bereiche(const QString& ersterParameter) const;
    // Opens the area's users file and every company file (with structure
    // update) and lists the companies, sorted by MNr, owner, name.
    QList<BetriebEintrag> betriebeLaden(const QString& bereich);
    // Active users who hold any right in the company, and every main user
    // and administrator; one entry per name, ordered by name.
    QList<BenutzerEintrag> benutzerLaden(const QString& mnr);

    // Checks the password and signs in: sets the program state and opens the
    // company and archive files. A password stored as typed is replaced by its hash.
    Ergebnis anmelden(const QString& bereich, const BetriebEintrag* betrieb, const BenutzerEintrag* benutzer,
                      const QString& passwort);
    // A cancelled login closes the company, archive, reference and log connections.
    void abbrechen();

    static QString meldung(Ergebnis e);

private:
    // Reference, company and archive files of the chosen company (throws DbFehler).
    void dateienOeffnen(const QString& bereich);
    ProgrammStatus& m_status;
    storage::TDataModule1& m_dm;
    Dialoge& m_dialoge;
    // Company files the list opened, kept until the sign-in takes one of
    // them: every opening derives the key anew.
    std::map<QString, std::unique_ptr<storage::Datenbank>> m_betriebsdateien;
};

} // namespace kivo
