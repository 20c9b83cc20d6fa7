#include "booking/Speichern.h"
#include "booking/Wiederkehrend.h"
#include "booking/Aenderungsprotokoll.h"
#include "booking/Eingabe.h"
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
                       a.text(3), a.text(4), BetragText(a.zahl(5))}
        .join(QStringLiteral(" / "));
}

void OffenenPostenAnlegen(const PruefKontext& k, bool bearbeitung, int buchungsID, int konto, const QString& rechnungsnummer,
                          bool bankeinzug, const QDate& belegdatum, double rechBetrag, double zahlBetrag, int nettotage,
                          int valutatage, int skontoTage, double skontoSatz, double skonto, const QString& bemerkung, bool erzwingen)
{
    if (!((k.status.Optionen.OPOS && konto != 0) || erzwingen))
        return;
    if (bearbeitung)
        AenderungProtokollieren(k.status, 0, QStringLiteral("Anlegen eines OP-Eintrags: %1 / %2 / %3")
                                                 .arg(konto).arg(rechnungsnummer, BetragText(rechBetrag + zahlBetrag)));
    k.dm.Daten().ausfuehren(QStringLiteral(
        "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, NettoTage, "
        "ValutaTage, SkontoTage, SkontoSatz, Skonto, Bemerkung, Ausgeglichen, Geloescht, ErstelltAm, ErstelltVon) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
        {buchungsID, konto, rechnungsnummer, bankeinzug, belegdatum, Runden2(rechBetrag), Runden2(zahlBetrag), nettotage, valutatage,
         skontoTage, skontoSatz, Runden2(skonto), bemerkung, QDateTime::currentDateTime(), k.status.Kuerzel});
}

bool AenderungSteuerRelevantPruefen(const PruefKontext& k, const tBuchung& b)
{
    QList<tBuchungsListenEintrag> zeilen;
    for (const auto& z : b.BuchungsListe)
        if (z.Betrag != 0.0)
            zeilen << z;
    Abfrage a(k.dm.Daten(), QStringLiteral("SELECT Hauptbuchung, Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, Steuer, "
                                           "Rechnungsnummer, Belegnummer, Bemerkung FROM %1 WHERE BuchungsID=? ORDER BY Hauptbuchung, ID")
                                .arg(Datenbank::Bezeichner(AnsichtTabelle(k.ansicht))));
    a.binden(1, b.BuchungsID);
    QList<QVariantList> gespeichert;
    while (a.naechste())
        gespeichert << QVariantList{a.janein(0, false), a.datum(1), a.ganzzahl(2), a.ganzzahl(3), a.zahl(4), a.text(5), a.text(6),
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
            || Runden2(g[4].toDouble()) != Runden2(z.Betrag) || g[5].toString().toUpper() != z.Buchungsseite.toUpper()
            || g[6].toString() != z.Buchungstext.left(255) || g[7].toString() != z.Steuer || g[8].toString() != z.Rechungsnummer
            || g[10].toString() != z.Bemerkung)
            return true;
        if (i == 0 && g[9].toString() != (z.Belegnummer.isEmpty() ? QString() : b.BelegMaske + QString::number(z.Belegnummer.toLongLong())))
            return true;
    }
    return false;
}

bool AktuelleBuchungSpeichern(const PruefKontext& k, tBuchung& b, const SpeicherAuftrag& auftrag, SpeicherRueckfragen& rueckfragen)
{
    if (b.BuchungsListe.isEmpty())
        return false;
    ProgrammStatus& st = k.status;
    storage::TDataModule1& dm = k.dm;
    const tBuchungsListenEintrag haupt = b.BuchungsListe.first();
    const int gkonto = haupt.GKonto;
    bool opAnlegen = true;

    // The forms come before anything is written, so a cancel leaves the data as it was.
    if (IstPersonenkonto(gkonto) && !SachOderPersonenkontoVorhanden(dm, st.MNr, gkonto)) {
        if (!st.HinweisImportKundenRechnungen && rueckfragen.hinweisImportKundenrechnungen()) {
            dm.Bereich().ausfuehren(QStringLiteral("UPDATE Benutzer SET HinweisImportKundenRechnungen=? WHERE ID=?"), {true, st.BenutzerID});
            st.HinweisImportKundenRechnungen = true;
        }
        if (!rueckfragen.neuesKonto(gkonto, PersonenkontoArt(gkonto), haupt.Buchungstext))
            return false;
    }
    const bool gegenOPOS = KontoHatOPOS(dm, st.MNr, gkonto);
    const bool geldbereich = IstGeldbereich(k.bereichsart) || (k.bereichsart == -1 && IstGeldkonto(st, haupt.Konto));
    if (st.Optionen.OPOS && gegenOPOS && geldbereich && gkonto != 0 && IstPersonenkonto(gkonto) && gkonto != kKontoOhneOPOS) {
        const double betrag = haupt.Buchungsseite.toUpper() == QStringLiteral("E") ? -haupt.Betrag : haupt.Betrag;
        b.OPListe.clear();
        if (!rueckfragen.opAusgleich(gkonto, haupt.BelegDatum, betrag, b))
            return false;
        opAnlegen = false;
    }
    if (gkonto == kKontoOhneOPOS)
        opAnlegen = false;

    const bool bearbeitung = b.BuchungsID >= 0;
    const QString tabelle = AnsichtTabelle(k.ansicht);
    const bool steuerRelevant = bearbeitung && k.ansicht != Ansicht::ImportPool && AenderungSteuerRelevantPruefen(k, b);
    Datenbank& daten = dm.Daten();
    storage::Transaktion transaktion(daten);

    QDateTime erstelltAm = QDateTime::currentDateTime();
    QString erstelltVon = st.Kuerzel;
    QString logText;
    int anzahlAenderungen = 0;
    bool hauptzeileVorhanden = false;
    const QString zielTabelle = k.ansicht == Ansicht::DauerVorlagen ? QStringLiteral("Erfassungen_Dauer") : QStringLiteral("Erfassungen");
    if (bearbeitung) {
        Abfrage alt(daten, QStringLiteral("SELECT ErstelltAm, ErstelltVon, AnzahlAenderungen FROM %1 WHERE BuchungsID=? AND Hauptbuchung<>0")
                               .arg(Datenbank::Bezeichner(tabelle)));
        alt.binden(1, b.BuchungsID);
        if (alt.naechste()) {
            erstelltAm = alt.zeitpunkt(0, erstelltAm);
            erstelltVon = alt.text(1, erstelltVon);
            anzahlAenderungen = int(alt.ganzzahl(2, 0));
            hauptzeileVorhanden = true;
        }
        logText = ErfassungBeschreiben(dm, b.BuchungsID);
        if (tabelle != QStringLiteral("Erfassungen") && tabelle != zielTabelle) {
            daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=?").arg(Datenbank::Bezeichner(tabelle)), {b.BuchungsID});
            hauptzeileVorhanden = false;
        } else if (tabelle == QStringLiteral("Erfassungen")) {
            ZeilenKopieren(daten, QStringLiteral("Erfassungen"), QStringLiteral("Erfassungen_Verlauf"), b.BuchungsID);
            daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE BuchungsID=? AND Hauptbuchung=0"), {b.BuchungsID});
            ++anzahlAenderungen;
        } else {
            daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BuchungsID=? AND Hauptbuchung=0").arg(Datenbank::Bezeichner(tabelle)),
                             {b.BuchungsID});
        }
    }
    const QDateTime jetzt = QDateTime::currentDateTime();
    const int kennzeichen = k.ansicht == Ansicht::Erfassungen ? 0 : (k.ansicht == Ansicht::ImportPool ? 1 : 2);
    const QString maske = haupt.Belegnummer.trimmed().isEmpty() ? QString() : b.BelegMaske;

    for (int i = 0; i < b.BuchungsListe.size(); ++i) {
        const tBuchungsListenEintrag& z = b.BuchungsListe[i];
        if (z.Betrag == 0.0 && i != 1)
            continue;   // the first split line is stored even with 0; other empty lines are not
        // The receipt number is the booking's: every row carries the main line's.
        bool ok = false;
        const qint64 zaehler = haupt.Belegnummer.trimmed().toLongLong(&ok);
        QList<QPair<QString, QVariant>> w = {
            {QStringLiteral("BuchungsBereich"), z.BuchungsbereichID}, {QStringLiteral("Belegdatum"), z.BelegDatum},
            {QStringLiteral("Hauptbuchung"), i == 0}, {QStringLiteral("TSName"), b.TSName}, {QStringLiteral("Konto"), z.Konto},
            {QStringLiteral("GKonto"), z.GKonto}, {QStringLiteral("Buchungstext"), z.Buchungstext.left(255)},
            {QStringLiteral("Betrag"), Runden2(z.Betrag)}, {QStringLiteral("Buchungsseite"), z.Buchungsseite.toUpper()},
            {QStringLiteral("Steuer"), z.Steuer}, {QStringLiteral("BelegZaehler"), ok ? QVariant(zaehler) : QVariant()},
            {QStringLiteral("BelegMaske"), maske},
            {QStringLiteral("Belegnummer"), ok ? maske + QString::number(zaehler) : QString()},
            {QStringLiteral("Rechnungsnummer"), z.Rechungsnummer}, {QStringLiteral("Bemerkung"), z.Bemerkung},
            {QStringLiteral("NichtAufteilungskonto"), auftrag.nichtAufteilungskonto},
            {QStringLiteral("AufteilungsSeite"), auftrag.aufteilungsSeite}, {QStringLiteral("ErstelltAm"), erstelltAm},
            {QStringLiteral("ErstelltVon"), erstelltVon}, {QStringLiteral("BuchungKlaeren"), auftrag.klaeren},
            {QStringLiteral("Festgeschrieben"), z.Festgeschrieben}, {QStringLiteral("Systembuchung"), z.Systembuchung},
            {QStringLiteral("ZVAusdruckID"), auftrag.zvAusdruckID}, {QStringLiteral("Erfassungskennzeichen"), kennzeichen},
            {QStringLiteral("AenderungSteuerRelevant"), steuerRelevant},
        };
        if (bearbeitung) {
            w << qMakePair(QStringLiteral("LetzteAenderung"), QVariant(jetzt)) << qMakePair(QStringLiteral("AenderungVon"), QVariant(st.Kuerzel));
            if (tabelle == QStringLiteral("Erfassungen"))
                w << qMakePair(QStringLiteral("AnzahlAenderungen"), QVariant(anzahlAenderungen));
        } else {
            w << qMakePair(QStringLiteral("AenderungVon"), QVariant(QString()));
        }
        if (zielTabelle == QStringLiteral("Erfassungen_Dauer"))
            w << qMakePair(QStringLiteral("IntervallOption"), QVariant(auftrag.intervallOption))
              << qMakePair(QStringLiteral("IntervallWert"), QVariant(auftrag.intervallWert))
              << qMakePair(QStringLiteral("Bankeinzug"), QVariant(b.ZVDaten.Bankeinzug))
              << qMakePair(QStringLiteral("NettoTage"), QVariant(b.ZVDaten.Nettotage))
              << qMakePair(QStringLiteral("ValutaTage"), QVariant(b.ZVDaten.Valutatage))
              << qMakePair(QStringLiteral("SkontoTage"), QVariant(b.ZVDaten.SkontoTage))
              << qMakePair(QStringLiteral("SkontoSatz"), QVariant(b.ZVDaten.SkontoSatz));
        QStringList spalten;
        QVariantList werte;
        for (const auto& p : w) {
            spalten << Datenbank::Bezeichner(p.first);
            werte << p.second;
        }
        const bool aktualisieren = i == 0 && hauptzeileVorhanden && tabelle == zielTabelle;
        if (aktualisieren) {
            QStringList setzen;
            for (const auto& s : spalten)
                setzen << s + QStringLiteral("=?");
            werte << b.BuchungsID;
            daten.ausfuehren(QStringLiteral("UPDATE %1 SET %2 WHERE BuchungsID=? AND Hauptbuchung<>0")
                                 .arg(Datenbank::Bezeichner(zielTabelle), setzen.join(QStringLiteral(", "))),
                             werte);
            if (tabelle == QStringLiteral("Erfassungen"))
                daten.ausfuehren(QStringLiteral("UPDATE Erfassungen SET AnzahlAenderungen=? WHERE BuchungsID=?"), {anzahlAenderungen, b.BuchungsID});
        } else {
            QStringList platz;
            for (int n = 0; n < spalten.size(); ++n)
                platz << QStringLiteral("?");
            daten.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(Datenbank::Bezeichner(zielTabelle), spalten.join(QStringLiteral(", ")), platz.join(QStringLiteral(", "))),
                             werte);
            const qint64 id = daten.letzteId();
            if (i == 0)
                b.BuchungsID = int(id);
            daten.ausfuehren(QStringLiteral("UPDATE %1 SET BuchungsID=? WHERE ID=?").arg(Datenbank::Bezeichner(zielTabelle)), {b.BuchungsID, id});
        }
    }

    if (st.Optionen.OPOS && gegenOPOS) {
        if (opAnlegen) {
            if (bearbeitung && k.ansicht == Ansicht::Erfassungen) {
                const int anzahl = int(daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE BuchungsID=?"), {b.BuchungsID}).toLongLong());
                daten.ausfuehren(QStringLiteral("DELETE FROM OffenePosten WHERE BuchungsID=?"), {b.BuchungsID});
                AenderungProtokollieren(st, anzahl, QStringLiteral("Löschen von OP-Einträgen durch Bearbeiten (%1): %2").arg(b.BuchungsID).arg(logText));
            }
            if (IstPersonenkonto(gkonto) && k.ansicht != Ansicht::DauerVorlagen) {
                const bool ausgabe = haupt.Buchungsseite.toUpper() == QStringLiteral("A");
                const double vorzeichen = ausgabe ? 1.0 : -1.0;
                double rech = 0.0;
                double zahl = 0.0;
                double skonto = b.ZVDaten.SkontoBetrag;
                if (geldbereich) {
                    zahl = vorzeichen * haupt.Betrag;
                    if (!ausgabe)
                        skonto = -skonto;
                } else {
                    rech = vorzeichen * haupt.Betrag;
                    if (!ausgabe && k.bereichsart != 13)
                        skonto = -skonto;
                }
                const tZVDaten& zv = b.ZVDaten;
                if (auftrag.faelligkeiten.isEmpty()) {
                    OffenenPostenAnlegen(k, bearbeitung, b.BuchungsID, gkonto, haupt.Rechungsnummer, zv.Bankeinzug, haupt.BelegDatum, rech, zahl,
                                         zv.Nettotage, zv.Valutatage, zv.SkontoTage, zv.SkontoSatz, skonto, QString(), false);
                } else {
                    for (int n = 0; n < auftrag.faelligkeiten.size(); ++n) {
                        const FaelligkeitsTeil& t = auftrag.faelligkeiten[n];
                        if (t.betrag == 0.0)
                            continue;
                        const QString nummer = haupt.Rechungsnummer + QLatin1Char('#') + QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0'));
                        OffenenPostenAnlegen(k, bearbeitung, b.BuchungsID, gkonto, nummer, zv.Bankeinzug, haupt.BelegDatum,
                                             ausgabe ? t.betrag : -t.betrag, 0.0, zv.Nettotage,
                                             int(haupt.BelegDatum.daysTo(t.datum)), zv.SkontoTage, zv.SkontoSatz, zv.SkontoBetrag,
                                             QString(), false);
                    }
                }
            }
        } else {
            for (const auto& op : b.OPListe)
                OffenenPostenAnlegen(k, bearbeitung, b.BuchungsID, op.Konto, op.Rechnungsnummer, op.ZVDaten.Bankeinzug, op.Belegdatum,
                                     op.ZVDaten.RechBetrag, op.ZVDaten.ZahlBetrag, op.ZVDaten.Nettotage, op.ZVDaten.Valutatage,
                                     op.ZVDaten.SkontoTage, op.ZVDaten.SkontoSatz, op.ZVDaten.SkontoBetrag, op.Bemerkung, false);
        }
    }

    if (auftrag.wiederholung && zielTabelle == QStringLiteral("Erfassungen"))
        ZeilenKopieren(daten, QStringLiteral("Erfassungen"), QStringLiteral("Erfassungen_Dauer"), b.BuchungsID,
                       {{QStringLiteral("Belegdatum"), NaechstesDatum(auftrag.intervallOption, auftrag.intervallWert, haupt.BelegDatum)},
                        {QStringLiteral("IntervallOption"), auftrag.intervallOption},
                        {QStringLiteral("IntervallWert"), auftrag.intervallWert},
                        {QStringLiteral("Bankeinzug"), b.ZVDaten.Bankeinzug},
                        {QStringLiteral("NettoTage"), b.ZVDaten.Nettotage},
                        {QStringLiteral("ValutaTage"), b.ZVDaten.Valutatage},
                        {QStringLiteral("SkontoTage"), b.ZVDaten.SkontoTage},
                        {QStringLiteral("SkontoSatz"), b.ZVDaten.SkontoSatz}});
    if (auftrag.zvAusdruckID >= 0)
        daten.ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET BuchungID=? WHERE ID=?"), {b.BuchungsID, auftrag.zvAusdruckID});
    transaktion.bestaetigen();

    // The text key is in the archive file: marked as used once the booking stands.
    if (!b.TSName.isEmpty())
        dm.Archiv().ausfuehren(QStringLiteral("UPDATE Textschluessel SET Verwendet=? WHERE UPPER(TSName)=UPPER(?)"), {true, b.TSName});
    return true;
}

} // namespace kivo
