/*
 * Runs the sign-in: it lists the areas below the data root, the companies of an area with their
 * names, and the users who may sign in, then checks the password and opens the chosen company.
 * betriebeLaden opens each company file to read its data and keeps up to 50 opened databases in
 * m_betriebsdateien. dateienOeffnen hands one of them to the data module instead of opening that
 * file again, and then clears the map. anmelden changes the shared ProgrammStatus before the
 * password result is known and restores the earlier state when the check fails; on a file error,
 * abbrechen closes every connection.
 */
#include "app/Anmeldung.h"
#include "booking/KontosummenSpeicher.h"
#include "storage/BenutzerSpeicher.h"
#include "accounts/Firmendaten.h"
#include "accounts/Kontenbereiche.h"
#include "app/Passwort.h"
#include "backup/Ruecksicherung.h"
#include "payments/ZahllaufBereitstellung.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Pfade.h"
#include "storage/Verzeichnisse.h"
#include "transfer/Monatsdatei.h"

#include <QFileInfo>

#include <future>
#include <QSet>
#include <algorithm>

namespace kivo {

using storage::Abfrage;

// Status 1 with read-only gives the read-only-admin picture, and status 0 the main user. Any other
// combination, including a writable admin, gives Anderer.
BenutzerEintrag::Bild BenutzerEintrag::bild() const
{
    if (userStatus == 1 && nurLesen)
        return NurLesenAdmin;
    if (userStatus == 0)
        return Hauptbenutzer;
    return Anderer;
}

Anmeldung::Anmeldung(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge)
    : m_status(status), m_dm(dm), m_dialoge(dialoge)
{
}

void Anmeldung::beginnen()
{
    m_dm.ADOConnection_StammConnectionStringSetzen();
    m_dm.ADOConnection_LogConnectionStringSetzen();
    // A restore killed between its renames is settled before the areas are listed.
    for (const QString& m : RuecksicherungenAbschliessen(m_status.KivoVerzeichnis))
        m_dialoge.information(m);
}

QStringList Anmeldung::bereiche(const QString& ersterParameter) const
{
    const QStringList alle = storage::BereicheAuflisten(m_status.KivoVerzeichnis);
    // An empty first parameter, or "/runtime", offers every area unfiltered.
    if (ersterParameter.isEmpty() || ersterParameter == QStringLiteral("/runtime"))
        return alle;
    QStringList gefiltert;
    for (const auto& b : alle)
        if (b.compare(ersterParameter, Qt::CaseInsensitive) == 0)
            gefiltert << b;
    return gefiltert;
}

QList<BetriebEintrag> Anmeldung::betriebeLaden(const QString& bereich)
{
    // The open files and connections of an earlier list are dropped before another area is listed,
    // so no company file of the old area stays attached.
    m_betriebsdateien.clear();
    m_dm.ADOConnection_DatenTrennen();
    m_dm.ADOConnection_ArchivTrennen();
    m_status.Bereich = bereich;
    const QString& root = m_status.KivoVerzeichnis;
    // benutzerLaden later reads its users through m_dm.Bereich(), so this connection has to be
    // made first.
    m_dm.ADOConnection_BereichVerbinden(storage::BereichDateiName(root, bereich), m_dm.Passwort(), true);

    QList<BetriebEintrag> liste;
    for (const QString& verzeichnis : storage::BetriebeAuflisten(root, bereich)) {
        const QString datei = storage::DatenDateiName(root, bereich, verzeichnis);
        // Directories without a data file are skipped without a message.
        if (!QFileInfo::exists(datei))
            continue;
        BetriebEintrag e;
        e.verzeichnis = verzeichnis;
        try {
            m_dm.ADOConnection_DatenVerbinden(datei, m_dm.Passwort(), true);
            const tFirma firma = FirmendatenLesen(m_dm.Daten());
            // An empty MNr falls back to the directory name; for example, directory "0042" without
            // an MNr is listed as "0042".
            e.mnr = firma.MNr.isEmpty() ? verzeichnis : firma.MNr;
            e.firmenname = firma.Firmenname;
            e.inhaber = firma.Inhaber;
        } catch (const storage::DbFehler& f) {
            // A company that cannot be opened is reported and left out of the list, and the loop
            // continues with the next one.
            m_dialoge.fehler(QStringLiteral("Der Betrieb %1 kann nicht geöffnet werden: %2").arg(verzeichnis, f.meldung()));
            m_dm.ADOConnection_DatenTrennen();
            continue;
        }
        // A few are kept open for the sign-in; an area of very many companies
        // would hold too many files open while the user chooses.
        constexpr int kHoechstensOffen = 50;
        if (m_betriebsdateien.size() < kHoechstensOffen)
            m_betriebsdateien[datei] = m_dm.ADOConnection_Daten.abgeben();
        m_dm.ADOConnection_DatenTrennen();
        liste << e;
    }
    // QString comparison goes by UTF-16 code units, so it is case-sensitive: "B" sorts before "a".
    std::sort(liste.begin(), liste.end(), [](const BetriebEintrag& a, const BetriebEintrag& b) {
        if (a.mnr != b.mnr)
            return a.mnr < b.mnr;
        if (a.inhaber != b.inhaber)
            return a.inhaber < b.inhaber;
        return a.firmenname < b.firmenname;
    });
    return liste;
}

QList<BenutzerEintrag> Anmeldung::benutzerLaden(const QString& mnr)
{
    QList<BenutzerEintrag> liste;
    QSet<QString> namen;
    for (const storage::BenutzerSatz& b : storage::BenutzerSpeicher(m_dm.Bereich()).anmeldbar(mnr)) {
        BenutzerEintrag e;
        e.name = b.BenutzerName;
        if (namen.contains(e.name))
            continue;   // same name twice: the first row counts
        namen.insert(e.name);
        e.id = b.ID;
        e.userStatus = b.UserStatus;
        e.kuerzel = b.Kuerzel;
        e.passwort = b.Passwort;
        e.hinweisImportKundenRechnungen = b.HinweisImportKundenRechnungen;
        e.nurLesen = b.NurLesen;
        liste << e;
    }
    return liste;
}

void Anmeldung::dateienOeffnen(const QString& bereich)
{
    const QString& root = m_status.KivoVerzeichnis;
    // An empty reference path means beginnen has not run yet. Calling it here also settles any
    // interrupted restore before the files are opened.
    if (m_dm.ADOConnection_Stamm.pfad().isEmpty())
        beginnen();
    m_dm.Stamm();
    const QString datei = storage::DatenDateiName(root, bereich, m_status.MNr);
    auto geoeffnet = m_betriebsdateien.find(datei);
    // A database kept from the company list is adopted, which avoids a second opening; otherwise
    // the file is opened anew.
    if (geoeffnet != m_betriebsdateien.end() && geoeffnet->second)
        m_dm.ADOConnection_Daten.uebernehmen(datei, m_dm.Passwort(), std::move(geoeffnet->second));
    else
        m_dm.ADOConnection_DatenVerbinden(datei, m_dm.Passwort(), false);
    // The rest of the kept databases are dropped once the chosen one has been taken over.
    m_betriebsdateien.clear();
    FirmendatenLaden(m_status, m_dm);
    KontenbereicheLaden(m_status, m_dm.Stamm());
    // The archive file name uses m_status.Kontenplan as it stands after FirmendatenLaden, so the
    // archive is opened last.
    m_dm.ADOConnection_ArchivVerbinden(storage::ArchivDateiName(root, bereich, m_status.Kontenplan), m_dm.Passwort(), true);
}

Anmeldung::Ergebnis Anmeldung::anmelden(const QString& bereich, const BetriebEintrag* betrieb,
                                        const BenutzerEintrag* benutzer, const QString& passwort)
{
    if (bereich.isEmpty())
        return Ergebnis::KeinBereich;
    if (!benutzer || !betrieb)
        return Ergebnis::KeinBenutzer;
    // The password check costs as much as opening two files: the files of
    // the sign-in are opened meanwhile and closed again when it fails.
    bool neuHashen = false;
    // The lambda copies both password strings, so the other thread does not read benutzer while
    // this one works. neuHashen is written there and read here only after pruefung.get(), which
    // waits for the thread to finish.
    auto pruefung = std::async(std::launch::async, [eingabe = passwort, gespeichert = benutzer->passwort, &neuHashen] {
        return PasswortPruefen(eingabe, gespeichert, &neuHashen);
    });
    // A snapshot to restore in full when the password turns out wrong.
    const ProgrammStatus vorher = m_status;
    m_status.BenutzerID = benutzer->id;
    m_status.Bereich = bereich;
    m_status.MNr = betrieb->verzeichnis;
    m_status.UserStatus = benutzer->userStatus;
    m_status.BenutzerName = benutzer->name;
    m_status.Kuerzel = benutzer->kuerzel;
    m_status.HinweisImportKundenRechnungen = benutzer->hinweisImportKundenRechnungen;
    m_status.NurLesen = benutzer->nurLesen;
    QString fehler;
    try {
        // An opening error is kept instead of passed on, so the password result is always awaited
        // first; a wrong password is reported before a file error.
        dateienOeffnen(bereich);
    } catch (const storage::DbFehler& f) {
        fehler = f.meldung();
    }
    if (!pruefung.get()) {
        m_dm.ADOConnection_DatenTrennen();
        m_dm.ADOConnection_ArchivTrennen();
        m_status = vorher;
        return Ergebnis::UngueltigesPasswort;
    }
    try {
        if (fehler.isEmpty()) {
            // A stored value that PasswortPruefen flags is rewritten as a hash, and only after the
            // password matched and the files opened.
            if (neuHashen)
                storage::BenutzerSpeicher(m_dm.Bereich()).passwortSetzen(benutzer->id, PasswortHashen(passwort));
            // A file from before the daily account sums gets them once; one that
            // may only be read is answered from its rows.
            KontosummenSpeicher(m_dm.Daten()).sicherstellen();
            for (const QString& m : ZVAbgebrocheneLaeufeAufraeumen(m_status, m_dm))
                m_dialoge.information(m);
        }
    } catch (const storage::DbFehler& f) {
        fehler = f.meldung();
    }
    // On this path abbrechen also closes the reference and log connections, and m_status keeps the
    // new user's values.
    if (!fehler.isEmpty()) {
        m_dialoge.fehler(QStringLiteral("Die Daten des Betriebs können nicht geöffnet werden: %1").arg(fehler));
        abbrechen();
        return Ergebnis::Fehler;
    }
    // Runs only after the files opened and the password matched, as the last step before success.
    MonatsdateienNachholen(m_status, m_dm, m_dialoge);
    return Ergebnis::Angemeldet;
}

void Anmeldung::abbrechen()
{
    m_betriebsdateien.clear();
    m_dm.ADOConnection_DatenTrennen();
    m_dm.ADOConnection_ArchivTrennen();
    m_dm.ADOConnection_StammTrennen();
    m_dm.ADOConnection_LogTrennen();
}

QString Anmeldung::meldung(Ergebnis e)
{
    switch (e) {
    case Ergebnis::KeinBereich: return QStringLiteral("Geben Sie einen gültigen Bereich ein!");
    case Ergebnis::UngueltigesPasswort: return QStringLiteral("Ungültiges Passwort!");
    // KeinBenutzer and Fehler give an empty text; Fehler has already been shown by anmelden.
    default: return QString();
    }
}

} // namespace kivo
