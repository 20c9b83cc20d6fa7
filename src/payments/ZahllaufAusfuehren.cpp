/*
 * Runs a payment run from start to finish. ZahlungStarten first settles runs left by dead
 * processes and writes a backup, then calls ZahlungsdateiErstellen. That function asks for
 * confirmation, picks the target folder, and then works inside transactions on the data and
 * archive stores: it checks every balance and the month lock again, builds the files under
 * temporary names, creates the collector, books the run and writes a note. The files move to their
 * final names only after the data commit. The note is removed only once that move succeeds, so a
 * process that dies in between leaves the note for ZVAbgebrocheneLaeufeAufraeumen.
 */
#include "payments/ZahllaufAusfuehren.h"

#include "backup/Datensicherung.h"
#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/ZahlungslaufSpeicher.h"
#include "common/Abbruchpunkt.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "payments/ZahllaufBereitstellung.h"
#include "payments/ZahllaufBuchungen.h"
#include "payments/ZahllaufDateien.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/Pfade.h"

#include <QDir>
#include <QFileInfo>

namespace kivo {

namespace {

// This is the shared message for failures while building or placing the files; the text of a
// caught exception is appended to it.
const QString kFehlerDatei = QStringLiteral("Fehler beim Erstellen der Zahlungsdatei!");

// Where the files go: a folder and the two target names, "<ID>" and "<Datum>" still open in the hosted installation.
struct Ziele {
    QString verzeichnis, dtaus, sepa;
};

// When status.Online is set, the folder is the company folder plus "zb_<bank area ID>", and the
// names carry K for customer runs or L for supplier runs, as in "sepa_K_<ID>_<Datum>.xml".
// Otherwise the bank's own folder is used, or the folder dialog when that is blank, with the fixed
// names "dtaus1" and "sepa.xml". The function returns false only when no folder results, and the
// caller treats that as a silent cancel.
bool zieleBestimmen(const ProgrammStatus& status, const ZVLauf& lauf, const ZVAblauf& ablauf, Ziele& z)
{
    if (status.Online) {
        const QString k = ZVKundenlauf(lauf.art) ? QStringLiteral("K") : QStringLiteral("L");
        z.verzeichnis = storage::BetriebVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr) + QStringLiteral("/zb_%1").arg(lauf.bank.BereichID);
        z.dtaus = QStringLiteral("dtaus_%1_<ID>_<Datum>").arg(k);
        z.sepa = QStringLiteral("sepa_%1_<ID>_<Datum>.xml").arg(k);
        return true;
    }
    z.verzeichnis = lauf.bank.ZVVerzeichnis.trimmed();
    if (z.verzeichnis.isEmpty() && ablauf.verzeichnisWaehlen)
        z.verzeichnis = ablauf.verzeichnisWaehlen().trimmed();
    if (z.verzeichnis.isEmpty())
        return false;
    z.dtaus = QStringLiteral("dtaus1");
    z.sepa = QStringLiteral("sepa.xml");
    return true;
}

// muster is taken by value, so the replacements work on a copy. For example, ID 37 becomes "0037"
// and the date becomes its yyyyMMdd digits. Names without placeholders, such as "sepa.xml", pass
// through unchanged.
QString zielName(QString muster, int id, const QDate& datum)
{
    return muster.replace(QStringLiteral("<ID>"), QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')))
        .replace(QStringLiteral("<Datum>"), datum.toString(QStringLiteral("yyyyMMdd")));
}

// A balance that moved since the proposal: another workstation paid or booked meanwhile.
QString geaendertePosten(storage::TDataModule1& dm, const ZVLauf& lauf)
{
    // Each item's balance is recomputed as invoice amount minus paid amount, summed over its rows
    // that are not deleted. The function returns the first invoice number whose sum differs from
    // the Saldo stored with the proposal, and an empty string when all of them match.
    OffenePostenSpeicher op(dm.Daten());
    for (const ZVPosten& p : lauf.posten) {
        Betrag saldo;
        for (const tOPZeile& z : op.zuRechnung(p.Konto, p.Rechnungsnummer))
            if (!z.Geloescht)
                saldo += z.RechBetrag - z.ZahlBetrag;
        if (saldo != p.Saldo)
            return p.Rechnungsnummer;
    }
    return QString();
}

} // namespace

// The company number and the file's modification time are appended as underscore-separated fields.
// For example, ziel ".../sepa.xml" with mnr "12" gives ".../sepa.xml_12_<yyyyMMdd>_<HHmmss>".
QString ZVAlterDateiname(const QString& ziel, const QString& mnr, const QDateTime& geaendert)
{
    return ziel + QLatin1Char('_') + mnr + QLatin1Char('_') + geaendert.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_')
           + geaendert.toString(QStringLiteral("HHmmss"));
}

ZVErgebnis ZahlungStarten(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ZVLauf& lauf, const ZVAblauf& ablauf,
                          const QDateTime& jetzt)
{
    // Runs of dead processes are settled before the backup, so the backup and the new run see
    // their notes and files already resolved.
    for (const QString& m : ZVAbgebrocheneLaeufeAufraeumen(status, dm))
        dialoge.information(m);
    const QString datei = AnlassSicherungsDatei(status, QStringLiteral("ZV"));
    // When a sicherung callback is supplied, it takes the place of the real backup; both get the
    // same file name.
    if (ablauf.sicherung)
        ablauf.sicherung(datei);
    else
        SicherungErstellen(status, dm, dialoge, datei, true, false);
    return ZahlungsdateiErstellen(status, dm, dialoge, lauf, ablauf, jetzt);
}

ZVErgebnis ZahlungsdateiErstellen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const ZVLauf& lauf,
                                  const ZVAblauf& ablauf, const QDateTime& jetzt)
{
    // e keeps ok false and sammlerID 0 on every early return, so only ok tells a cancel apart from
    // a success.
    ZVErgebnis e;
    if (dialoge.frageJaNein(QStringLiteral("Möchten Sie die Zahlungsdatei(en) für die ausgewählten Posten jetzt erstellen?"),
                            MeldungsArt::Bestaetigung)
        != Antwort::Ja)
        return e;
    Ziele ziele;
    if (!zieleBestimmen(status, lauf, ablauf, ziele))
        return e;
    if (!QDir().mkpath(ziele.verzeichnis)) {
        dialoge.fehler(QStringLiteral("Das Zielverzeichnis für die Zahlungsdatei(en) konnte nicht erstellt werden!"));
        return e;
    }
    e.verzeichnis = ziele.verzeichnis;
    // Stale temporary files of dead processes in the target folder are cleared before new ones are
    // written there.
    ZVVerwaisteTempDateienEntfernen(ziele.verzeichnis);
    QStringList hinweise;
    ZVLaufNotiz notiz;   // before the files: a run not committed loses its note after its files
    ZVDateien dateien;
    ZVBereitstellung bereit;
    const QString verz = ziele.verzeichnis + QLatin1Char('/');
    // notiz, dateien and bereit are declared outside the try block, so they outlive it. Each
    // return inside the block leaves before daten.bestaetigen, and on those paths notiz's
    // destructor deletes the note because bestaetigt was never called.
    try {
        // The write lock first: what is read from here on cannot change under the run.
        storage::Transaktion daten(dm.Daten());
        storage::Transaktion archiv(dm.Archiv());
        if (const QString nr = geaendertePosten(dm, lauf); !nr.isEmpty()) {
            dialoge.warnung(ZVGeaendertText(nr));
            return e;
        }
        // The run books into today's month; closed at another workstation since the check, it stays shut.
        if (const QDate gesperrt = BereicheSpeicher(dm.Daten()).abgeschlossenerMonat({jetzt.date()}); gesperrt.isValid()) {
            dialoge.fehler(QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\nDer Zahllauf bucht in diesen Monat und wurde daher nicht ausgeführt.")
                               .arg(gesperrt.month())
                               .arg(gesperrt.year()));
            return e;
        }
        QString fehler;
        if (!ZVDateienBauen(status, dm, lauf, ziele.verzeichnis, jetzt, dateien, fehler)) {
            dialoge.fehler(fehler.isEmpty() ? kFehlerDatei : fehler);
            return e;
        }
        ZahlungslaufSpeicher zv(dm.Daten());
        // The collector is created before the names are set because its ID numbers the final file
        // names. A format whose temporary file is empty gets an empty name.
        e.sammlerID = zv.sammlerAnlegen(ZVSammlerZeile(status, dm, lauf, jetzt));
        const QString dtausName = dateien.dtausTmp.isEmpty() ? QString() : zielName(ziele.dtaus, e.sammlerID, jetzt.date());
        const QString sepaName = dateien.sepaTmp.isEmpty() ? QString() : zielName(ziele.sepa, e.sammlerID, jetzt.date());
        zv.dateinamenSetzen(e.sammlerID, dtausName, sepaName);
        ZVLaufBuchen(status, dm, lauf, e.sammlerID, jetzt, hinweise);

        // The files get their names only once the run is committed; the note
        // lets the next start finish that when this process dies in between.
        SammlerKopf kopf;
        // The creation time is read back from the stored collector rather than taken from jetzt.
        // That way the note holds exactly the millisecond text that laufGespeichert compares on
        // the next start.
        zv.sammlerKopf(e.sammlerID, kopf);
        bereit.sammlerID = e.sammlerID;
        bereit.erstelltAm = kopf.ErstelltAm.toString(Qt::ISODateWithMs);
        // SEPA is listed before DTAUS, and ZVDateienEinsetzen moves the files in this order.
        if (!sepaName.isEmpty())
            bereit.dateien.append({dateien.sepaTmp, verz + sepaName});
        if (!dtausName.isEmpty())
            bereit.dateien.append({dateien.dtausTmp, verz + dtausName});
        if (!notiz.schreiben(storage::BetriebVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr), bereit)) {
            dialoge.fehler(kFehlerDatei);
            return e;
        }
        Abbruchpunkt("zahllauf-vor-commit");
        // The order matters. A death before this line leaves a note of an uncommitted run, and
        // cleanup deletes its temporary files. A death after it leaves a committed run whose note
        // tells the next start to move the files.
        daten.bestaetigen();
        notiz.bestaetigt();
        dateien.behalten();
        Abbruchpunkt("zahllauf-nach-commit");
        try {
            archiv.bestaetigen();
        } catch (const std::exception&) {
            // The run stands; only the note that these mandates were collected is missing, so
            // their next debit is announced as a first one again.
        }
    } catch (const std::exception& x) {
        // sammlerID is reset so that the result names no collector.
        dialoge.fehler(kFehlerDatei + QStringLiteral("\n\n") + QString::fromUtf8(x.what()));
        e.sammlerID = 0;
        return e;
    }
    QString fehler;
    // This happens after the commit. If the move fails, the note stays in place and the result
    // keeps its sammlerID but has ok false.
    if (!ZVDateienEinsetzen(bereit.dateien, status.MNr, fehler)) {
        // The run is recorded; its files wait under their temporary names for the next start.
        dialoge.fehler(kFehlerDatei + QStringLiteral("\n\n") + fehler
                       + QStringLiteral("\n\nDer Zahllauf ist gespeichert; die Zahlungsdatei(en) werden beim nächsten Start des Zahlungsverkehrs bereitgestellt."));
        return e;
    }
    notiz.entfernen();
    // Each final path is assigned by comparing its temporary name with the SEPA temporary name;
    // any other file counts as DTAUS.
    for (const auto& d : bereit.dateien)
        (d.first == dateien.sepaTmp ? e.sepaDatei : e.dtausDatei) = d.second;
    e.ok = true;
    for (const QString& h : hinweise)
        dialoge.information(h);
    // filter("/") drops the empty paths of formats that were not written, so the sending window
    // receives only real files.
    if (status.Online && ablauf.versand)
        ablauf.versand(QStringList{e.dtausDatei, e.sepaDatei}.filter(QStringLiteral("/")));
    else
        dialoge.information(QStringLiteral("Die Datenträgeraustauschdatei(en) wurde(n) erfolgreich im Verzeichnis\n\n%1\n\n erstellt!").arg(e.verzeichnis));
    if (status.Optionen.BankensammlerDrucken && ablauf.bankensammler)
        ablauf.bankensammler(e.sammlerID);
    return e;
}

bool ZahlungsverkehrVerfuegbar(const ProgrammStatus& status, storage::TDataModule1& dm, bool recht)
{
    // Without the right the answer is always false. With it, the OPOS option alone is enough;
    // otherwise the open-items store decides.
    if (!recht)
        return false;
    return status.Optionen.OPOS || OffenePostenSpeicher(dm.Daten()).zahlbarePostenVorhanden();
}

} // namespace kivo
