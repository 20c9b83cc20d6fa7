#include "booking/BuchungLaden.h"

#include "booking/OffenePostenSpeicher.h"
#include "booking/Belegnummern.h"
#include "booking/Eingabe.h"
#include "booking/Pruefungen.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

GeladeneBuchung BuchungLadenDaten(const ProgrammStatus& status, storage::TDataModule1& dm, Ansicht ansicht, int bereichsart,
                                  int buchungsID, const ManuelleEingabe& eingabe, const QDateTime& jetzt)
{
    GeladeneBuchung g;
    if (status.NurLesen) {
        g.status = GeladeneBuchung::KeineBerechtigung;
        g.meldung = QStringLiteral("Sie haben hierfür keine Berechtigung!");
        return g;
    }
    const QString tabelle = AnsichtTabelle(ansicht);
    const bool vorlage = ansicht == Ansicht::DauerVorlagen || ansicht == Ansicht::DauerPool;
    QString spalten = QStringLiteral("BuchungsBereich, Hauptbuchung, Belegdatum, TSName, Konto, GKonto, Betrag, Buchungsseite, Steuer, "
                                     "BelegMaske, BelegZaehler, Belegnummer, Buchungstext, Bemerkung, Rechnungsnummer, BuchungKlaeren, "
                                     "Festgeschrieben, ZVAusdruckID, AufteilungsSeite, NichtAufteilungskonto");
    const bool mitZV = vorlage || ansicht == Ansicht::ImportPool;
    // The import pool keeps only direct debit and discount rate of the payment data.
    if (mitZV)
        spalten += QStringLiteral(", Bankeinzug, SkontoSatz");
    if (vorlage)
        spalten += QStringLiteral(", SkontoTage, NettoTage, ValutaTage");
    if (ansicht == Ansicht::DauerVorlagen)
        spalten += QStringLiteral(", IntervallOption, IntervallWert");
    Abfrage a(dm.Daten(), QStringLiteral("SELECT %1 FROM %2 WHERE BuchungsID=? ORDER BY CASE WHEN Hauptbuchung<>0 THEN 0 ELSE 1 END, ID")
                              .arg(spalten, Datenbank::Bezeichner(tabelle)));
    a.binden(1, buchungsID);
    if (!a.naechste()) {
        g.status = GeladeneBuchung::NichtGefunden;
        g.meldung = QStringLiteral("Fehler beim Bearbeiten der Buchung!");
        return g;
    }
    // A fixed booking (or one whose flag is missing) is never opened.
    if (a.janein(QStringLiteral("Festgeschrieben"), true)) {
        g.status = GeladeneBuchung::Festgeschrieben;
        g.meldung = QStringLiteral("Diese Buchung kann nicht bearbeitet, sondern nur gelöscht werden!");
        return g;
    }
    g.BuchungsID = buchungsID;
    g.bereichID = int(a.ganzzahl(QStringLiteral("BuchungsBereich")));
    // Cross-area views know the kind only from the booking's own area.
    if (bereichsart < 0)
        bereichsart = BereichsartLesen(dm, g.bereichID);
    const QDate datum = a.datum(QStringLiteral("Belegdatum"));
    const QString ts = a.text(QStringLiteral("TSName"));
    const QString konto = QString::number(a.ganzzahl(QStringLiteral("Konto")));
    const QString gkonto = QString::number(a.ganzzahl(QStringLiteral("GKonto")));
    g.zellen[Spalte::Datum] = datum.toString(QStringLiteral("dd.MM.yyyy"));
    g.zellen[Spalte::TS] = ts;
    g.zellen[Spalte::Konto] = konto;
    g.zellen[Spalte::GKonto] = gkonto;
    g.zellen[Spalte::Betrag] = a.betrag(QStringLiteral("Betrag")).text();
    g.zellen[Spalte::Seite] = a.text(QStringLiteral("Buchungsseite")).toUpper();
    g.zellen[Spalte::Steuer] = a.text(QStringLiteral("Steuer"));
    g.zellen[Spalte::Bel] = a.text(QStringLiteral("BelegMaske"));
    const qint64 zaehler = a.ganzzahl(QStringLiteral("BelegZaehler"));
    if (zaehler > 0)
        g.zellen[Spalte::Nr] = QString::number(zaehler);
    else if (const int nr = BelegnummerAusText(a.text(QStringLiteral("Belegnummer"))); nr > 0)
        g.zellen[Spalte::Nr] = QString::number(nr);
    const QString text = a.text(QStringLiteral("Buchungstext"));
    g.zellen[Spalte::Text] = ansicht == Ansicht::ImportPool ? text : BuchungstextMitPlatzhaltern(text, datum, jetzt, eingabe);
    g.kontoEditierbar = !(konto == QStringLiteral("0") && !(ts.isEmpty() && bereichsart == 5));
    g.gkontoEditierbar = !(gkonto == QStringLiteral("0") && !ts.isEmpty());
    g.Bemerkung = a.text(QStringLiteral("Bemerkung"));
    g.Rechnungsnummer = a.text(QStringLiteral("Rechnungsnummer"));
    g.klaeren = a.janein(QStringLiteral("BuchungKlaeren"), false);
    g.zvAusdruckID = int(a.ganzzahl(QStringLiteral("ZVAusdruckID"), -1));
    g.aufteilungsSeite = int(a.ganzzahl(QStringLiteral("AufteilungsSeite")));
    g.nichtAufteilungskonto = int(a.ganzzahl(QStringLiteral("NichtAufteilungskonto")));
    if (ansicht == Ansicht::DauerVorlagen) {
        g.intervallOption = int(a.ganzzahl(QStringLiteral("IntervallOption"), 3));
        g.intervallWert = int(a.ganzzahl(QStringLiteral("IntervallWert")));
    }
    if (mitZV) {
        g.zvGeladen = true;
        g.zv.Bankeinzug = a.janein(QStringLiteral("Bankeinzug"), false);
        g.zv.SkontoSatz = a.zahl(QStringLiteral("SkontoSatz"));
        if (vorlage) {
            g.zv.SkontoTage = int(a.ganzzahl(QStringLiteral("SkontoTage")));
            g.zv.Nettotage = int(a.ganzzahl(QStringLiteral("NettoTage")));
            g.zv.Valutatage = int(a.ganzzahl(QStringLiteral("ValutaTage")));
        }
    }
    // Split rows: the account they moved is the counter account, in invoice
    // areas the cost or revenue account.
    const bool rechnung = IstRechnungsbereich(bereichsart);
    while (a.naechste()) {
        AufteilungsZeile z;
        z.Konto = int(a.ganzzahl(rechnung ? QStringLiteral("Konto") : QStringLiteral("GKonto")));
        z.Betrag = a.betrag(QStringLiteral("Betrag")).text();
        z.Steuer = a.text(QStringLiteral("Steuer"));
        z.Text = a.text(QStringLiteral("Buchungstext"));
        g.aufteilung.append(z);
    }
    if (ansicht == Ansicht::Erfassungen) {
        QList<FaelligkeitsTeil> teile;
        for (const tOPZeile& op : OffenePostenSpeicher(dm.Daten()).zuBuchung(buchungsID)) {
            if (!g.zvGeladen) {
                g.zvGeladen = true;
                g.zv.Bankeinzug = op.Bankeinzug;
                g.zv.SkontoSatz = op.SkontoSatz;
                g.zv.SkontoTage = op.SkontoTage;
                g.zv.Nettotage = op.NettoTage;
                g.zv.Valutatage = op.ValutaTage;
            }
            teile.append({op.RechBetrag + op.ZahlBetrag, op.Belegdatum.addDays(op.ValutaTage + op.NettoTage)});
        }
        if (teile.size() > 1)
            for (const auto& t : teile)
                if (!t.betrag.istNull())
                    g.faelligkeiten.append(t);
    }
    return g;
}

} // namespace kivo
