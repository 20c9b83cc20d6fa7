/*
 * Backs the user administration: it lists the users of an area, builds the rights each company
 * offers, loads and saves a user form with its rights, and checks whether the signed-in user may
 * edit or delete another user. Every check takes the signed-in user's ProgrammStatus. A read-only
 * user is refused any change, and a user of status 2 may act only on status-2 users and grant only
 * rights he holds himself. Writes run inside a storage::Transaktion that is confirmed at the end.
 * LetzteVersionPruefen and AdminHinweisFaellig write back what they checked.
 */
#include "app/Benutzerverwaltung.h"
#include "booking/BereicheSpeicher.h"
#include "app/Passwort.h"
#include "app/Rechte.h"
#include "common/ProgrammStatus.h"
#include "storage/BenutzerSpeicher.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"
#include "storage/Verzeichnisse.h"

#include <QFileInfo>

#include <QSet>

namespace kivo {

int BenutzerBild(int status, bool aktiv, bool hatPasswort)
{
    // The index is the group (status 0–2, or 3 for any other) times 3, plus 0 when inactive, 1
    // when active without a password, and 2 when active with one. For example, status 2, active,
    // with a password gives 2*3+2 = 8; status 5, inactive, gives 9.
    const int gruppe = (status >= 0 && status <= 2) ? status : 3;
    const int innen = !aktiv ? 0 : (hatPasswort ? 2 : 1);
    return gruppe * 3 + innen;
}

QList<BenutzerZeile> BenutzerListe(storage::Datenbank& bereich)
{
    storage::BenutzerSpeicher benutzer(bereich);
    // The company lists of all users are read once, before the loop, rather than once per row.
    const QMap<int, QStringList> zugriff = benutzer.betriebeJeBenutzer();
    QList<BenutzerZeile> liste;
    for (const storage::BenutzerSatz& b : benutzer.alle()) {
        BenutzerZeile z;
        z.id = b.ID;
        z.kuerzel = b.Kuerzel;
        z.name = b.BenutzerName;
        z.status = b.UserStatus;
        z.aktiv = b.Aktiv;
        // A hash of the empty password counts as "no password".
        const bool hatPasswort = !b.Passwort.isEmpty() && !PasswortPruefen(QString(), b.Passwort);
        z.bild = BenutzerBild(z.status, z.aktiv, hatPasswort);
        // The user's companies are joined with ';'; a user without any companies gets an empty
        // text.
        z.zugriffAuf = zugriff.value(z.id).join(QLatin1Char(';'));
        liste << z;
    }
    return liste;
}

QList<RechtEintrag> RechteFuerBetrieb(storage::Datenbank& daten)
{
    QList<RechtEintrag> liste;
    // Each active booking area gives one right keyed by its area ID. The fixed rights follow with
    // second ID 0, and the three display rights carry their own sub-ID.
    for (const BereichsZeile& b : BereicheSpeicher(daten).bereiche(BereicheSpeicher::Auswahl::AktivUndAktiviert))
        liste << RechtEintrag{Recht::Buchungsbereich, b.BereichID, b.Bezeichnung};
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
            // Each company file is opened on its own with the given password, only to read its
            // booking areas.
            auto db = storage::Datenbank::oeffnen(datei, passwort);
            liste << BetriebRechte{mnr, RechteFuerBetrieb(*db)};
        } catch (const storage::DbFehler&) {
            // a company that cannot be read offers no rights
        }
    }
    return liste;
}

QString BenutzerBearbeitenPruefen(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, int zielID)
{
    // The general permission is checked before the read-only flag, so a user who fails both gets
    // KeineRechteBearbeiten.
    if (!DarfBenutzerBearbeiten(bereich, angemeldet.BenutzerID, zielID))
        return BenutzerMeldung::KeineRechteBearbeiten;
    if (angemeldet.NurLesen)
        return QString::fromUtf8(kKeineBerechtigung);
    if (angemeldet.UserStatus == 2) {
        const int ziel = storage::BenutzerSpeicher(bereich).status(zielID);
        // A status-2 user may not edit main users or admins; for example, a target of status 1
        // gives Gesperrt.
        if (ziel < 2)
            return BenutzerMeldung::Gesperrt;
        // The acting user needs the user administration right in each company of the target.
        for (const QString& mnr : storage::BenutzerSpeicher(bereich).betriebe(zielID))
            if (!HatRecht(bereich, mnr, angemeldet.BenutzerID, angemeldet.UserStatus, 0, Recht::Benutzerverwaltung))
                return BenutzerMeldung::Gesperrt;
    }
    return QString();
}

BenutzerFormular BenutzerFormularLaden(storage::Datenbank& bereich, int id)
{
    BenutzerFormular f;
    storage::BenutzerSpeicher benutzer(bereich);
    storage::BenutzerSatz b;
    if (!benutzer.lesen(id, b))
        return f;
    f.id = id;
    f.name = b.BenutzerName;
    f.kuerzel = b.Kuerzel;
    // Stored status 0 maps to Keiner, status 1 to Admin or AdminNurLesen by the read-only flag,
    // and any other value to Benutzer.
    if (b.UserStatus == 0)
        f.status = BenutzerFormular::Status::Keiner;
    else if (b.UserStatus == 1)
        f.status = b.NurLesen ? BenutzerFormular::Status::AdminNurLesen : BenutzerFormular::Status::Admin;
    else
        f.status = BenutzerFormular::Status::Benutzer;
    f.aktiv = b.Aktiv;
    for (const storage::BenutzerRecht& r : benutzer.rechte(id))
        f.rechte[r.MNr] << qMakePair(r.RID1, r.RID2);
    return f;
}

QString BenutzerSpeichern(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, BenutzerFormular& f,
                          const QString& version)
{
    if (f.name.trimmed().isEmpty())
        return BenutzerMeldung::NameFehlt;
    // Compared before any trimming; two empty fields count as equal.
    if (f.passwort != f.passwortWiederholung)
        return BenutzerMeldung::PasswoerterUngleich;
    if (angemeldet.NurLesen)
        return QString::fromUtf8(kKeineBerechtigung);
    const bool admin = f.status == BenutzerFormular::Status::Admin || f.status == BenutzerFormular::Status::AdminNurLesen;
    if (angemeldet.UserStatus == 2) {
        // A status-2 user may not create admins. Every right in the form must also be held by the
        // acting user in that company, checked with RID2 before RID1 as HatRecht expects.
        if (admin)
            return BenutzerMeldung::ZuVieleRechte;
        for (auto it = f.rechte.begin(); it != f.rechte.end(); ++it)
            for (const auto& recht : it.value())
                if (!HatRecht(bereich, it.key(), angemeldet.BenutzerID, angemeldet.UserStatus, recht.second, recht.first))
                    return BenutzerMeldung::ZuVieleRechte;
    }

    // Form status to stored value: Keiner 0, Admin and AdminNurLesen 1, Benutzer 2.
    int status = 0;
    if (admin)
        status = 1;
    else if (f.status == BenutzerFormular::Status::Benutzer)
        status = 2;

    storage::BenutzerSpeicher benutzer(bereich);
    storage::BenutzerSatz b;
    b.ID = f.id;
    b.BenutzerName = f.name.trimmed();
    b.Kuerzel = f.kuerzel.trimmed();
    b.UserStatus = status;
    b.Aktiv = f.aktiv;
    b.LetzteVersion = version;
    // The transaction starts only after all checks; the early return for a taken name leaves
    // without bestaetigen.
    storage::Transaktion t(bereich);
    // Decided inside the write: another workstation may be saving the same name.
    if (benutzer.nameVergeben(b.BenutzerName, f.id))
        return BenutzerMeldung::NameVergeben;
    // The read-only flag goes with the status choice; a "Benutzer" has no
    // control for it: one who was read-only stays so.
    storage::BenutzerSatz bisher;
    if (admin)
        b.NurLesen = f.status == BenutzerFormular::Status::AdminNurLesen;
    else
        b.NurLesen = status == 2 && f.id != 0 && benutzer.lesen(f.id, bisher) && bisher.UserStatus == 2 && bisher.NurLesen;
    if (f.id == 0) {
        b.Passwort = PasswortHashen(f.passwort);
        // anlegen returns the new ID, which is written back into the form so the rights below and
        // the caller use it.
        f.id = benutzer.anlegen(b);
    } else {
        benutzer.aendern(b);
        // Both password fields empty keep the stored password.
        if (!f.passwort.isEmpty())
            benutzer.passwortSetzen(f.id, PasswortHashen(f.passwort));
    }
    QList<storage::BenutzerRecht> rechte;
    // Only status-2 users keep rights; for every other status an empty list is passed, which
    // replaces any stored rights.
    if (status == 2)
        for (auto it = f.rechte.begin(); it != f.rechte.end(); ++it)
            for (const auto& recht : it.value())
                rechte << storage::BenutzerRecht{it.key(), recht.first, recht.second};
    benutzer.rechteSetzen(f.id, rechte);
    t.bestaetigen();
    return QString();
}

QString BenutzerLoeschenPruefen(storage::Datenbank& bereich, const ProgrammStatus& angemeldet, int zielID)
{
    if (angemeldet.NurLesen)
        return QString::fromUtf8(kKeineBerechtigung);
    // Main users (status 0) and the signed-in user themself can never be deleted.
    if (storage::BenutzerSpeicher(bereich).status(zielID) == 0 || zielID == angemeldet.BenutzerID
        || !DarfBenutzerBearbeiten(bereich, angemeldet.BenutzerID, zielID))
        return BenutzerMeldung::KeineRechteLoeschen;
    return QString();
}

void BenutzerLoeschen(storage::Datenbank& bereich, int zielID)
{
    storage::Transaktion t(bereich);
    storage::BenutzerSpeicher(bereich).loeschen(zielID);
    t.bestaetigen();
}

bool LetzteVersionPruefen(storage::Datenbank& bereich, int benutzerID, const QString& version)
{
    storage::BenutzerSpeicher benutzer(bereich);
    storage::BenutzerSatz b;
    // An unknown user counts as having an empty last version.
    const QString letzte = benutzer.lesen(benutzerID, b) ? b.LetzteVersion : QString();
    if (letzte == version)
        return false;
    benutzer.letzteVersionSetzen(benutzerID, version);
    // The new version is stored on every change, but the result is true only when a non-empty
    // earlier version differed. For example, "" to "a" gives false, and "a" to "b" gives true.
    return !letzte.isEmpty();
}

bool AdminHinweisFaellig(storage::Datenbank& bereich, int benutzerID)
{
    storage::BenutzerSpeicher benutzer(bereich);
    if (benutzer.adminHinweis(benutzerID) != 0)
        return false;
    // Returns true after recording the current time as the moment the hint was shown; a non-zero
    // adminHinweis value returns false without writing.
    benutzer.adminHinweisGezeigt(benutzerID, QDateTime::currentDateTime());
    return true;
}

} // namespace kivo
