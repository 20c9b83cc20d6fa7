#include "booking/Speichern.h"
#include "booking/Wiederkehrend.h"
#include "booking/Aenderungsprotokoll.h"
#include "booking/Eingabe.h"
#include "booking/OffenePostenSpeicher.h"
#include "booking/Zeilenkopie.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QDateTime>
#include <QSet>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

QString ErfassungBeschreiben(storage::TDataModule1& dm, int id)
{
    Abfrage a(dm.Daten(), QStringLiteral("SELECT Belegdatum, Konto, GKonto, Buchungstext, Rechnungsnummer, Betrag FROM Erfassungen WHERE ID=?"));
    a.binden(1, id);
    if (!a.naechste())
        return QStringLiteral("n. v.");
    return QStringList{a.datum(0).toString(QStringLiteral("dd.MM.yyyy")), QString::number(a.ganzzahl(1)), QString::number(a.ganzzahl(2)),
                       a.text(3), a.text(4), a.betrag(5).text()}
        .join(QStringLiteral(" / "));
}

void OffenenPostenAnlegen(const PruefKontext& k, bool bearbeitung, int buchungsID, const tOffenerPosten& op, bool erzwingen)
{
    if (!((k.status.Optionen.OPOS && op.Konto != 0) || erzwingen))
        return;
    const tZVDaten& zv = op.ZVDaten;
    if (bearbeitung)
        AenderungProtokollieren(k.status, 0, QStringLiteral("Anlegen eines OP-Eintrags: %1 / %2 / %3")
                                                 .arg(op.Konto).arg(op.Rechnungsnummer, (zv.RechBetrag + zv.ZahlBetrag).text()));
    tOPZeile z;
    z.BuchungsID = buchungsID;
    z.Konto = op.Konto;
    z.Rechnungsnummer = op.Rechnungsnummer;
    z.Bankeinzug = zv.Bankeinzug;
    z.Belegdatum = op.Belegdatum;
    z.RechBetrag = zv.RechBetrag;
    z.ZahlBetrag = zv.ZahlBetrag;
    z.NettoTage = zv.Nettotage;
    z.ValutaTage = zv.Valutatage;
    z.SkontoTage = zv.SkontoTage;
    z.SkontoSatz = zv.SkontoSatz;
    z.Skonto = zv.SkontoBetrag;
    z.Bemerkung = op.Bemerkung;
    z.ErstelltAm = QDateTime::currentDateTime();
    z.ErstelltVon = k.status.Kuerzel;
    OffenePostenSpeicher(k.dm.Daten()).anlegen(z);
}

bool AenderungSteuerRelevantPruefen(const PruefKontext& k, const tBuchung& b)
{
    QList<tBuchungsListenEintrag> zeilen;
    for (const auto& z : b.BuchungsListe)
        if (!z.Betrag.istNull())
            zeilen << z;
    Abfrage a(k.dm.Daten(), QStringLiteral("SELECT Hauptbuchung, Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, Steuer, "
                                           "Rechnungsnummer, Belegnummer, Bemerkung FROM %1 WHERE BuchungsID=? ORDER BY Hauptbuchung, ID")
                                .arg(Datenbank::Bezeichner(AnsichtTabelle(k.ansicht))));
    a.binden(1, b.BuchungsID);
    QList<QVariantList> gespeichert;
    while (a.naechste())
        gespeichert << QVariantList{a.janein(0, false), a.datum(1), a.ganzzahl(2), a.ganzzahl(3), a.betrag(4).wert(), a.text(5), a.text(6),
                                    a.text(7), a.text(8), a.text(9), a.text(10)};
    // Main row first: yes/no is -1 for true, so sort descending by the flag.
    std::stable_sort(gespeichert.begin(), gespeichert.end(), [](const QVariantList& x, const QVariantList& y) {
        return x[0].toBool() && !y[0].toBool();
    });
    if (gespeichert.size() != zeilen.size())
        return true;
    for (int i = 0; i < zeilen.size(); ++i) {
        const auto& z = zeilen[i];
        const auto& g = gespeichert[i];
        if (g[1].toDate() != z.BelegDatum || g[2].toLongLong() != z.Konto || g[3].toLongLong() != z.GKonto
            || g[4].value<Betrag>() != z.Betrag || g[5].toString().toUpper() != z.Buchungsseite.toUpper()
            || g[6].toString() != z.Buchungstext.left(255) || g[7].toString() != z.Steuer || g[8].toString() != z.Rechungsnummer
            || g[10].toString() != z.Bemerkung)
            return true;
        if (i == 0 && g[9].toString() != (z.Belegnummer.isEmpty() ? QString() : b.BelegMaske + QString::number(z.Belegnummer.toLongLong())))
            return true;
    }
    return false;
}

namespace {

// What the steps of saving share.
struct SpeicherStand {
    bool bearbeitung = false;
    QDateTime jetzt;             // one moment for every row of the save
    QString tabelle;             // the table the booking was loaded from
    QString zielTabelle;         // the table it is written to
    QDateTime erstelltAm;
    QString erstelltVon;
    int anzahlAenderungen = 0;
    bool hauptzeileVorhanden = false;
    bool steuerRelevant = false;
    QString logText;             // the stored booking before the edit
    bool gegenOPOS = false;      // the counter account manages open items
    bool geldbereich = false;
    bool opAnlegen = true;       // false: the settlement filled OPListe
};

// The forms come before anything is written, so a cancel leaves the data as it was.
bool rueckfragenKlaeren(const PruefKontext& k, tBuchung& b, SpeicherRueckfragen& rueckfragen, SpeicherStand& stand)
{
    ProgrammStatus& st = k.status;
    const tBuchungsListenEintrag haupt = b.BuchungsListe.first();
    const int gkonto = haupt.GKonto;
    if (IstPersonenkonto(gkonto) && !SachOderPersonenkontoVorhanden(k.dm, st.MNr, gkonto)) {
        if (!st.HinweisImportKundenRechnungen && rueckfragen.hinweisImportKundenrechnungen()) {
            k.dm.Bereich().ausfuehren(QStringLiteral("UPDATE Benutzer SET HinweisImportKundenRechnungen=? WHERE ID=?"), {true, st.BenutzerID});
            st.HinweisImportKundenRechnungen = true;
        }
        if (!rueckfragen.neuesKonto(gkonto, PersonenkontoArt(gkonto), haupt.Buchungstext))
            return false;
    }
    stand.gegenOPOS = KontoHatOPOS(k.dm, st.MNr, gkonto);
    stand.geldbereich = IstGeldbereich(k.bereichsart) || (k.bereichsart == -1 && IstGeldkonto(st, haupt.Konto));
    if (st.Optionen.OPOS && stand.gegenOPOS && stand.geldbereich && gkonto != 0 && IstPersonenkonto(gkonto) && gkonto != kKontoOhneOPOS) {
        const Betrag betrag = haupt.Buchungsseite.toUpper() == QStringLiteral("E") ? -haupt.Betrag : haupt.Betrag;
        b.OPListe.clear();
        if (!rueckfragen.opAusgleich(gkonto, haupt.BelegDatum, betrag, b))
            return false;
        stand.opAnlegen = false;
    }
    if (gkonto == kKontoOhneOPOS)
        stand.opAnlegen = false;
    return true;
}

// An edit keeps the creation data, copies the stored rows into the history
// and removes the split rows the new ones replace.
void alteZeilenAbloesen(const PruefKontext& k, const tBuchung& b, SpeicherStand& stand)
{
    Datenbank& daten = k.dm.Daten();
    const QString tabelle = Datenbank::Bezeichner(stand.tabelle);
    Abfrage alt(daten, QStringLiteral("SELECT ErstelltAm, ErstelltVon, AnzahlAenderungen FROM %1 WHERE BuchungsID=? AND Hauptbuchung<>0").arg(tabelle));
    alt.binden(1, b.BuchungsID);
    if (alt.naechste()) {
        stand.erstelltAm = alt.zeitpunkt(0, stand.erstelltAm);
        stand.erstelltVon = alt.text(1, stand.erstelltVon);
        stand.anzahlAenderungen = int(alt.ganzzahl(2, 0));
        stand.hauptzeileVorhanden = true;
    }
    stand.logText = ErfassungBeschreiben(k.dm, b.BuchungsID);
    if (stand.tabelle != QStringLiteral("Erfassungen") && stand.tabelle != stand.zielTabelle) {
        daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=?").arg(tabelle), {b.BuchungsID});
        stand.hauptzeileVorhanden = false;
    } else if (stand.tabelle == QStringLiteral("Erfassungen")) {
        ZeilenKopieren(daten, QStringLiteral("Erfassungen"), QStringLiteral("Erfassungen_Verlauf"), b.BuchungsID);
        daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE BuchungsID=? AND Hauptbuchung=0"), {b.BuchungsID});
        ++stand.anzahlAenderungen;
    } else {
        daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=? AND Hauptbuchung=0").arg(tabelle), {b.BuchungsID});
    }
}

// The column values of one row of the booking.
QList<QPair<QString, QVariant>> zeilenWerte(const PruefKontext& k, const tBuchung& b, int i, const SpeicherAuftrag& auftrag,
                                             const SpeicherStand& stand)
{
    const tBuchungsListenEintrag& haupt = b.BuchungsListe.first();
    const tBuchungsListenEintrag& z = b.BuchungsListe[i];
    const int kennzeichen = k.ansicht == Ansicht::Erfassungen ? 0 : (k.ansicht == Ansicht::ImportPool ? 1 : 2);
    const QString maske = haupt.Belegnummer.trimmed().isEmpty() ? QString() : b.BelegMaske;
    // The receipt number is the booking's: every row carries the main line's.
    bool ok = false;
    const qint64 zaehler = haupt.Belegnummer.trimmed().toLongLong(&ok);
    QList<QPair<QString, QVariant>> w = {
        {QStringLiteral("BuchungsBereich"), z.BuchungsbereichID}, {QStringLiteral("Belegdatum"), z.BelegDatum},
        {QStringLiteral("Hauptbuchung"), i == 0}, {QStringLiteral("TSName"), b.TSName}, {QStringLiteral("Konto"), z.Konto},
        {QStringLiteral("GKonto"), z.GKonto}, {QStringLiteral("Buchungstext"), z.Buchungstext.left(255)},
        {QStringLiteral("Betrag"), z.Betrag.wert()}, {QStringLiteral("Buchungsseite"), z.Buchungsseite.toUpper()},
        {QStringLiteral("Steuer"), z.Steuer}, {QStringLiteral("BelegZaehler"), ok ? QVariant(zaehler) : QVariant()},
        {QStringLiteral("BelegMaske"), maske},
        {QStringLiteral("Belegnummer"), ok ? maske + QString::number(zaehler) : QString()},
        {QStringLiteral("Rechnungsnummer"), z.Rechungsnummer}, {QStringLiteral("Bemerkung"), z.Bemerkung},
        {QStringLiteral("NichtAufteilungskonto"), auftrag.nichtAufteilungskonto},
        {QStringLiteral("AufteilungsSeite"), auftrag.aufteilungsSeite}, {QStringLiteral("ErstelltAm"), stand.erstelltAm},
        {QStringLiteral("ErstelltVon"), stand.erstelltVon}, {QStringLiteral("BuchungKlaeren"), auftrag.klaeren},
        {QStringLiteral("Festgeschrieben"), z.Festgeschrieben}, {QStringLiteral("Systembuchung"), z.Systembuchung},
        {QStringLiteral("ZVAusdruckID"), auftrag.zvAusdruckID}, {QStringLiteral("Erfassungskennzeichen"), kennzeichen},
        {QStringLiteral("AenderungSteuerRelevant"), stand.steuerRelevant},
    };
    if (stand.bearbeitung) {
        w << qMakePair(QStringLiteral("LetzteAenderung"), QVariant(stand.jetzt))
          << qMakePair(QStringLiteral("AenderungVon"), QVariant(k.status.Kuerzel));
        if (stand.tabelle == QStringLiteral("Erfassungen"))
            w << qMakePair(QStringLiteral("AnzahlAenderungen"), QVariant(stand.anzahlAenderungen));
    } else {
        w << qMakePair(QStringLiteral("AenderungVon"), QVariant(QString()));
    }
    if (stand.zielTabelle == QStringLiteral("Erfassungen_Dauer"))
        w << qMakePair(QStringLiteral("IntervallOption"), QVariant(auftrag.intervallOption))
          << qMakePair(QStringLiteral("IntervallWert"), QVariant(auftrag.intervallWert))
          << qMakePair(QStringLiteral("Bankeinzug"), QVariant(b.ZVDaten.Bankeinzug))
          << qMakePair(QStringLiteral("NettoTage"), QVariant(b.ZVDaten.Nettotage))
          << qMakePair(QStringLiteral("ValutaTage"), QVariant(b.ZVDaten.Valutatage))
          << qMakePair(QStringLiteral("SkontoTage"), QVariant(b.ZVDaten.SkontoTage))
          << qMakePair(QStringLiteral("SkontoSatz"), QVariant(b.ZVDaten.SkontoSatz));
    return w;
}

// Writes the rows: the main row of an edit in place, every other row new.
void zeilenSchreiben(const PruefKontext& k, tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    Datenbank& daten = k.dm.Daten();
    const QString ziel = Datenbank::Bezeichner(stand.zielTabelle);
    for (int i = 0; i < b.BuchungsListe.size(); ++i) {
        if (b.BuchungsListe[i].Betrag.istNull() && i != 1)
            continue;   // the first split line is stored even with 0; other empty lines are not
        QStringList spalten;
        QVariantList werte;
        for (const auto& p : zeilenWerte(k, b, i, auftrag, stand)) {
            spalten << Datenbank::Bezeichner(p.first);
            werte << p.second;
        }
        if (i == 0 && stand.hauptzeileVorhanden && stand.tabelle == stand.zielTabelle) {
            QStringList setzen;
            for (const auto& s : spalten)
                setzen << s + QStringLiteral("=?");
            werte << b.BuchungsID;
            daten.ausfuehren(QStringLiteral("UPDATE %1 SET %2 WHERE BuchungsID=? AND Hauptbuchung<>0").arg(ziel, setzen.join(QStringLiteral(", "))),
                             werte);
            if (stand.tabelle == QStringLiteral("Erfassungen"))
                daten.ausfuehren(QStringLiteral("UPDATE Erfassungen SET AnzahlAenderungen=? WHERE BuchungsID=?"), {stand.anzahlAenderungen, b.BuchungsID});
            continue;
        }
        QStringList platz;
        for (int n = 0; n < spalten.size(); ++n)
            platz << QStringLiteral("?");
        daten.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(ziel, spalten.join(QStringLiteral(", ")), platz.join(QStringLiteral(", "))),
                         werte);
        const qint64 id = daten.letzteId();
        if (i == 0)
            b.BuchungsID = int(id);
        daten.ausfuehren(QStringLiteral("UPDATE %1 SET BuchungsID=? WHERE ID=?").arg(ziel), {b.BuchungsID, id});
    }
}

// The open item an invoice or a payment without settlement makes, one per due-date part.
QList<tOffenerPosten> eigeneOffenePosten(const PruefKontext& k, const tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    const tBuchungsListenEintrag& haupt = b.BuchungsListe.first();
    const bool ausgabe = haupt.Buchungsseite.toUpper() == QStringLiteral("A");
    const Betrag gerichtet = ausgabe ? haupt.Betrag : -haupt.Betrag;
    tOffenerPosten op;
    op.Konto = haupt.GKonto;
    op.Rechnungsnummer = haupt.Rechungsnummer;
    op.Belegdatum = haupt.BelegDatum;
    op.ZVDaten = b.ZVDaten;
    op.ZVDaten.RechBetrag = Betrag();
    op.ZVDaten.ZahlBetrag = Betrag();
    if (stand.geldbereich) {
        op.ZVDaten.ZahlBetrag = gerichtet;
        if (!ausgabe)
            op.ZVDaten.SkontoBetrag = -op.ZVDaten.SkontoBetrag;
    } else {
        op.ZVDaten.RechBetrag = gerichtet;
        if (!ausgabe && k.bereichsart != 13)
            op.ZVDaten.SkontoBetrag = -op.ZVDaten.SkontoBetrag;
    }
    if (auftrag.faelligkeiten.isEmpty())
        return {op};
    QList<tOffenerPosten> teile;
    for (int n = 0; n < auftrag.faelligkeiten.size(); ++n) {
        const FaelligkeitsTeil& t = auftrag.faelligkeiten[n];
        if (t.betrag.istNull())
            continue;
        tOffenerPosten teil = op;
        teil.Rechnungsnummer = haupt.Rechungsnummer + QLatin1Char('#') + QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'));
        teil.ZVDaten.RechBetrag = ausgabe ? t.betrag : -t.betrag;
        teil.ZVDaten.ZahlBetrag = Betrag();
        teil.ZVDaten.Valutatage = int(haupt.BelegDatum.daysTo(t.datum));
        teil.ZVDaten.SkontoBetrag = b.ZVDaten.SkontoBetrag;
        teile << teil;
    }
    return teile;
}

void offenePostenSchreiben(const PruefKontext& k, const tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    if (!(k.status.Optionen.OPOS && stand.gegenOPOS))
        return;
    if (!stand.opAnlegen) {
        for (const auto& op : b.OPListe)
            OffenenPostenAnlegen(k, stand.bearbeitung, b.BuchungsID, op, false);
        return;
    }
    if (stand.bearbeitung && k.ansicht == Ansicht::Erfassungen) {
        OffenePostenSpeicher speicher(k.dm.Daten());
        const int anzahl = speicher.anzahlZuBuchung(b.BuchungsID);
        speicher.loeschenZuBuchung(b.BuchungsID);
        AenderungProtokollieren(k.status, anzahl, QStringLiteral("Löschen von OP-Einträgen durch Bearbeiten (%1): %2").arg(b.BuchungsID).arg(stand.logText));
    }
    if (!IstPersonenkonto(b.BuchungsListe.first().GKonto) || k.ansicht == Ansicht::DauerVorlagen)
        return;
    for (const auto& op : eigeneOffenePosten(k, b, auftrag, stand))
        OffenenPostenAnlegen(k, stand.bearbeitung, b.BuchungsID, op, false);
}

// The recurring template a repetition makes and the payment printout the booking books.
void folgenSchreiben(const PruefKontext& k, const tBuchung& b, const SpeicherAuftrag& auftrag, const SpeicherStand& stand)
{
    Datenbank& daten = k.dm.Daten();
    if (auftrag.wiederholung && stand.zielTabelle == QStringLiteral("Erfassungen"))
        ZeilenKopieren(daten, QStringLiteral("Erfassungen"), QStringLiteral("Erfassungen_Dauer"), b.BuchungsID,
                       {{QStringLiteral("Belegdatum"), NaechstesDatum(auftrag.intervallOption, auftrag.intervallWert, b.BuchungsListe.first().BelegDatum)},
                        {QStringLiteral("IntervallOption"), auftrag.intervallOption},
                        {QStringLiteral("IntervallWert"), auftrag.intervallWert},
                        {QStringLiteral("Bankeinzug"), b.ZVDaten.Bankeinzug},
                        {QStringLiteral("NettoTage"), b.ZVDaten.Nettotage},
                        {QStringLiteral("ValutaTage"), b.ZVDaten.Valutatage},
                        {QStringLiteral("SkontoTage"), b.ZVDaten.SkontoTage},
                        {QStringLiteral("SkontoSatz"), b.ZVDaten.SkontoSatz}});
    if (auftrag.zvAusdruckID >= 0)
        daten.ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=? WHERE ID=?"), {b.BuchungsID, auftrag.zvAusdruckID});
}

} // namespace

bool AktuelleBuchungSpeichern(const PruefKontext& k, tBuchung& b, const SpeicherAuftrag& auftrag, SpeicherRueckfragen& rueckfragen)
{
    if (b.BuchungsListe.isEmpty())
        return false;
    SpeicherStand stand;
    if (!rueckfragenKlaeren(k, b, rueckfragen, stand))
        return false;
    stand.bearbeitung = b.BuchungsID >= 0;
    stand.tabelle = AnsichtTabelle(k.ansicht);
    stand.zielTabelle = k.ansicht == Ansicht::DauerVorlagen ? QStringLiteral("Erfassungen_Dauer") : QStringLiteral("Erfassungen");
    stand.steuerRelevant = stand.bearbeitung && k.ansicht != Ansicht::ImportPool && AenderungSteuerRelevantPruefen(k, b);
    stand.jetzt = QDateTime::currentDateTime();
    stand.erstelltAm = stand.jetzt;
    stand.erstelltVon = k.status.Kuerzel;

    storage::Transaktion transaktion(k.dm.Daten());
    if (stand.bearbeitung)
        alteZeilenAbloesen(k, b, stand);
    zeilenSchreiben(k, b, auftrag, stand);
    offenePostenSchreiben(k, b, auftrag, stand);
    folgenSchreiben(k, b, auftrag, stand);
    transaktion.bestaetigen();

    // The text key is in the archive file: marked as used once the booking stands.
    if (!b.TSName.isEmpty())
        k.dm.Archiv().ausfuehren(QStringLiteral("UPDATE Textschluessel SET Verwendet=? WHERE UPPER(TSName)=UPPER(?)"), {true, b.TSName});
    return true;
}

} // namespace kivo
