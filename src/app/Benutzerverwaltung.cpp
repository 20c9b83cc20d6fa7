#include "app/Benutzerverwaltung.h"
#include "app/Passwort.h"
#include "app/Rechte.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/Pfade.h"
#include "storage/Verzeichnisse.h"

#include <QFileInfo>

#include <QSet>

namespace kivo {

using storage::Abfrage;

int BenutzerBild(int status, bool aktiv, bool hatPasswort)
{
    const int gruppe = (status >= 0 && status <= 2) ? status : 3;
    const int innen = !aktiv ? 0 : (hatPasswort ? 2 : 1);
    return gruppe * 3 + innen;
}

QList<BenutzerZeile> BenutzerListe(storage::Datenbank& bereich)
{
    QMap<int, QStringList> zugriff;
    {
        Abfrage r(bereich, QStringLiteral("SELECT DISTINCT ID, MNr FROM Benutzerrechte ORDER BY ID, MNr"));
        while (r.naechste())
            zugriff[int(r.ganzzahl(0))] << r.text(1);
    }
    QList<BenutzerZeile> liste;
    Abfrage a(bereich, QStringLiteral("SELECT ID, Kuerzel, BenutzerName, UserStatus, Aktiv, Passwort FROM Benutzer ORDER BY ID"));
    while (a.naechste()) {
        BenutzerZeile z;
        z.id = int(a.ganzzahl(0));
        z.kuerzel = a.text(1);
        z.name = a.text(2);
        z.status = int(a.ganzzahl(3, 2));
        z.aktiv = a.janein(4, false);
        const QString passwort = a.text(5);
        // A hash of the empty password counts as "no password".
        const bool hatPasswort = !passwort.isEmpty() && !PasswortPruefen(QString(), passwort);
        z.bild = BenutzerBild(z.status, z.aktiv, hatPasswort);
        z.zugriffAuf = zugriff.value(z.id).join(QLatin1Char(';'));
        liste << z;
    }
    return liste;
}

QList<RechtEintrag> RechteFuerBetrieb(storage::Datenbank& daten)
{
    QList<RechtEintrag> liste;
    Abfrage a(daten, QStringLiteral("SELECT BereichID, Bezeichnung FROM Buchungsbereiche "
                                    "WHERE COALESCE(Aktiv, 0) <> 0 AND COALESCE(Aktiviert, 0) <> 0 ORDER BY Bereichsart, BereichID"));
    while (a.naechste())
        liste << RechtEintrag{Recht::Buchungsbereich, int(a.ganzzahl(0)), a.text(1)};
    liste << RechtEintrag{Recht::Firmendaten, 0, QStringLiteral("Firmendaten")}
          << RechtEintrag{Recht::Benutzerverwaltung, 0, QStringLiteral("Benutzerverwaltung")}
          << RechtEintrag{Recht::Ruecksichern, 0, QStringLiteral("Datensicherung rückladen")}
          << RechtEintrag{Recht::Monatstransfer, 0, QStringLiteral("Monatstransfer")}
          << RechtEintrag{Recht::Zahlungsverkehr, 0, QStringLiteral("Zahlungsverkehr")}
          << RechtEintrag{Recht::Optionen, 0, QStringLiteral("Optionen")}
          << RechtEintrag{Recht::Anzeige, Recht::PrivatkontenAnzeigen, QStringLiteral("Privatkonten anzeigen")}
          << RechtEintrag{Recht::Anzeige, Recht::PersonalkontenAnzeigen, QStringLiteral("Personalkonten anzeigen")}
          << RechtEintrag{Recht::Anzeige, Recht::GeldkontensaldenAnzeigen, QStringLiteral("Geldkontensalden anzeigen")};
    return liste;
}

QList<BetriebRechte> BetriebeMitRechten(const QString& root, const QString& bereich, const QString& passwort)
{
    QList<BetriebRechte> liste;
    for (const QString& mnr : storage::BetriebeAuflisten(root, bereich)) {
        const QString datei = storage::DatenDateiName(root, bereich, mnr);
        if (!QFileInfo::exists(datei))
            continue;
        try {
            auto db = storage::Datenbank::oeffnen(datei, passwort);
            liste << BetriebRechte{mnr, RechteFuerBetrieb(*db)};
        } catch (const storage::DbFehler&) {
            // a company that cannot be read offers no rights
        }
    }
    return liste;
}

namespace {

int statusVon(storage::Datenbank& bereich, int id)
{
    Abfrage a(bereich, QStringLiteral("SELECT UserStatus FROM Benutzer WHERE ID=?"));
    a.binden(1, id);
    return a.naechste() ? int(a.ganzzahl(0, 2)) : -1;
}

QStringList betriebeMitRechten(storage::Datenbank& bereich, int id)
{
    QStringList liste;
    Abfrage a(bereich, QStringLiteral("SELECT DISTINCT MNr FROM Benutzerrechte WHERE ID=? ORDER BY MNr"));
    a.binden(1, id);
    while (a.naechste())
        liste << a.text(0);
    return liste;
}

} // namespace

QString BenutzerBearbeitenPruefen(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, int zielID)
{
    if (!DarfBenutzerBearbeiten(bereich, angemeldet.BenutzerID, zielID))
        return BenutzerMeldung::KeineRechteBearbeiten;
    if (angemeldet.NurLesen)
        return QString::fromUtf8(kKeineBerechtigung);
    if (angemeldet.UserStatus == 2) {
        const int ziel = statusVon(bereich, zielID);
        if (ziel < 2)
            return BenutzerMeldung::Gesperrt;
        // The acting user needs the user administration right in each company of the target.
        for (const QString& mnr : betriebeMitRechten(bereich, zielID))
            if (!HatRecht(bereich, mnr, angemeldet.BenutzerID, angemeldet.UserStatus, 0, Recht::Benutzerverwaltung))
                return BenutzerMeldung::Gesperrt;
    }
    return QString();
}

BenutzerFormular BenutzerFormularLaden(storage::Datenbank& bereich, int id)
{
    BenutzerFormular f;
    Abfrage a(bereich, QStringLiteral("SELECT BenutzerName, Kuerzel, UserStatus, NurLesen, Aktiv FROM Benutzer WHERE ID=?"));
    a.binden(1, id);
    if (!a.naechste())
        return f;
    f.id = id;
    f.name = a.text(0);
    f.kuerzel = a.text(1);
    const int status = int(a.ganzzahl(2, 2));
    f.status = status == 0 ? BenutzerFormular::Status::Keiner
                           : (status == 1 ? BenutzerFormular::Status::Admin : BenutzerFormular::Status::Benutzer);
    f.aktiv = a.janein(4, false);
    Abfrage r(bereich, QStringLiteral("SELECT MNr, RID1, RID2 FROM Benutzerrechte WHERE ID=? ORDER BY MNr, RID1, RID2"));
    r.binden(1, id);
    while (r.naechste())
        f.rechte[r.text(0)] << qMakePair(int(r.ganzzahl(1)), int(r.ganzzahl(2)));
    return f;
}

QString BenutzerSpeichern(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, BenutzerFormular& f,
                          const QString& version)
{
    if (f.name.trimmed().isEmpty())
        return BenutzerMeldung::NameFehlt;
    if (f.passwort != f.passwortWiederholung)
        return BenutzerMeldung::PasswoerterUngleich;
    if (angemeldet.NurLesen)
        return QString::fromUtf8(kKeineBerechtigung);
    if (angemeldet.UserStatus == 2) {
        if (f.status == BenutzerFormular::Status::Admin)
            return BenutzerMeldung::ZuVieleRechte;
        for (auto it = f.rechte.begin(); it != f.rechte.end(); ++it)
            for (const auto& recht : it.value())
                if (!HatRecht(bereich, it.key(), angemeldet.BenutzerID, angemeldet.UserStatus, recht.second, recht.first))
                    return BenutzerMeldung::ZuVieleRechte;
    }

    int status = 0;
    if (f.status == BenutzerFormular::Status::Admin)
        status = 1;
    else if (f.status == BenutzerFormular::Status::Benutzer)
        status = 2;

    storage::Transaktion t(bereich);
    const bool neu = f.id == 0;
    if (neu) {
        f.id = int(bereich.einzelwert(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM Benutzer")).toLongLong());
        bereich.ausfuehren(QStringLiteral("INSERT INTO Benutzer (ID, BenutzerName, Kuerzel, Passwort, UserStatus, NurLesen, "
                                          "Aktiv, LetzteVersion, ZVSortierung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                           {f.id, f.name.trimmed(), f.kuerzel.trimmed(), PasswortHashen(f.passwort), status, false, f.aktiv, version});
    } else {
        bereich.ausfuehren(QStringLiteral("UPDATE Benutzer SET BenutzerName=?, Kuerzel=?, UserStatus=?, NurLesen=?, Aktiv=?, "
                                          "LetzteVersion=? WHERE ID=?"),
                           {f.name.trimmed(), f.kuerzel.trimmed(), status, false, f.aktiv, version, f.id});
        // Both password fields empty keep the stored password.
        if (!f.passwort.isEmpty())
            bereich.ausfuehren(QStringLiteral("UPDATE Benutzer SET Passwort=? WHERE ID=?"), {PasswortHashen(f.passwort), f.id});
    }
    bereich.ausfuehren(QStringLiteral("DELETE FROM Benutzerrechte WHERE ID=?"), {f.id});
    if (status == 2)
        for (auto it = f.rechte.begin(); it != f.rechte.end(); ++it)
            for (const auto& recht : it.value())
                bereich.ausfuehren(QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (?, ?, ?, ?)"),
                                   {f.id, it.key(), recht.first, recht.second});
    t.bestaetigen();
    return QString();
}

QString BenutzerLoeschenPruefen(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, int zielID)
{
    if (angemeldet.NurLesen)
        return QString::fromUtf8(kKeineBerechtigung);
    if (statusVon(bereich, zielID) == 0 || zielID == angemeldet.BenutzerID
        || !DarfBenutzerBearbeiten(bereich, angemeldet.BenutzerID, zielID))
        return BenutzerMeldung::KeineRechteLoeschen;
    return QString();
}

void BenutzerLoeschen(storage::Datenbank& bereich, int zielID)
{
    storage::Transaktion t(bereich);
    bereich.ausfuehren(QStringLiteral("DELETE FROM Benutzerrechte WHERE ID=?"), {zielID});
    bereich.ausfuehren(QStringLiteral("DELETE FROM Benutzer WHERE ID=?"), {zielID});
    t.bestaetigen();
}

bool LetzteVersionPruefen(storage::Datenbank& bereich, int benutzerID, const QString& version)
{
    const QString letzte = bereich.einzelwert(QStringLiteral("SELECT LetzteVersion FROM Benutzer WHERE ID=?"), {benutzerID}).toString();
    if (letzte == version)
        return false;
    bereich.ausfuehren(QStringLiteral("UPDATE Benutzer SET LetzteVersion=? WHERE ID=?"), {version, benutzerID});
    return !letzte.isEmpty();
}

bool AdminHinweisFaellig(storage::Datenbank& bereich, int benutzerID)
{
    Abfrage a(bereich, QStringLiteral("SELECT HinweisAdminKennwort FROM Benutzer WHERE ID=?"));
    a.binden(1, benutzerID);
    if (!a.naechste() || a.janein(0, false))
        return false;
    bereich.ausfuehren(QStringLiteral("UPDATE Benutzer SET HinweisAdminKennwort=?, HinweisAdminKennwortDatum=? WHERE ID=?"),
                       {true, QDateTime::currentDateTime(), benutzerID});
    return true;
}

} // namespace kivo
