/*
 * Turns a stored booking into what the entry mask shows. It refuses read-only sessions, then reads
 * the booking's rows from the view's table, main row first. It stops with a message when no row
 * exists or the booking is locked; otherwise it fills the grid cells, the edit flags, the split
 * rows and the payment terms. Payment terms come from the main row in the template and import
 * views, and otherwise from the booking's open items, which in the entry view also give the
 * due-date split. Text placeholders are expanded in every view but the import pool.
 */
#include "booking/BuchungLaden.h"

#include "booking/OffenePostenSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/Belegnummern.h"
#include "booking/Eingabe.h"
#include "booking/Pruefungen.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"

namespace kivo {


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
    // Both recurring tables count as templates here: their rows carry the full payment terms (see
    // the column lists), while the import pool carries only direct debit and discount rate.
    const bool vorlage = ansicht == Ansicht::DauerVorlagen || ansicht == Ansicht::DauerPool;
    ErfassungenSpeicher speicher(dm.Daten());
    const QList<ErfassungsZeile> zeilen = speicher.zeilen(tabelle, buchungsID);
    if (zeilen.isEmpty()) {
        g.status = GeladeneBuchung::NichtGefunden;
        g.meldung = QStringLiteral("Fehler beim Bearbeiten der Buchung!");
        return g;
    }
    // The lock flag is taken from the main row, so a locked booking is refused before any cell is
    // filled.
    if (speicher.festgeschrieben(tabelle, buchungsID)) {
        g.status = GeladeneBuchung::Festgeschrieben;
        g.meldung = QStringLiteral("Diese Buchung kann nicht bearbeitet, sondern nur gelöscht werden!");
        return g;
    }
    // The storage returns the main row first, so h is the main line and every row from index 1 on
    // is a split row.
    const ErfassungsZeile& h = zeilen.first();
    g.BuchungsID = buchungsID;
    g.bereichID = h.BuchungsBereich;
    // Cross-area views know the kind only from the booking's own area.
    if (bereichsart < 0)
        bereichsart = BereichsartLesen(dm, g.bereichID);
    const QString konto = QString::number(h.Konto);
    const QString gkonto = QString::number(h.GKonto);
    g.zellen[Spalte::Datum] = h.Belegdatum.toString(QStringLiteral("dd.MM.yyyy"));
    g.zellen[Spalte::TS] = h.TSName;
    g.zellen[Spalte::Konto] = konto;
    g.zellen[Spalte::GKonto] = gkonto;
    g.zellen[Spalte::Betrag] = h.Betrag.text();
    g.zellen[Spalte::Seite] = h.Buchungsseite.toUpper();
    g.zellen[Spalte::Steuer] = h.Steuer;
    g.zellen[Spalte::Bel] = h.BelegMaske;
    // The stored counter wins. When it is empty (read back as -1) or 0, the number is taken from
    // the receipt-number text. With neither, the Nr cell stays empty.
    if (h.BelegZaehler > 0)
        g.zellen[Spalte::Nr] = QString::number(h.BelegZaehler);
    else if (const int nr = BelegnummerAusText(h.Belegnummer); nr > 0)
        g.zellen[Spalte::Nr] = QString::number(nr);
    g.zellen[Spalte::Text] = ansicht == Ansicht::ImportPool ? h.Buchungstext : BuchungstextMitPlatzhaltern(h.Buchungstext, h.Belegdatum, jetzt, eingabe);
    // The account cell is locked only when the account is 0 and the row is not one without a
    // TSName in area kind 5. For example, account 0 with a TSName is locked, while account 0
    // without a TSName in kind 5 stays editable.
    g.kontoEditierbar = !(konto == QStringLiteral("0") && !(h.TSName.isEmpty() && bereichsart == 5));
    // The counter account is locked only when it is 0 and a TSName is set.
    g.gkontoEditierbar = !(gkonto == QStringLiteral("0") && !h.TSName.isEmpty());
    g.Bemerkung = h.Bemerkung;
    g.Rechnungsnummer = h.Rechnungsnummer;
    g.klaeren = h.BuchungKlaeren;
    g.zvAusdruckID = h.ZVAusdruckID;
    g.aufteilungsSeite = h.AufteilungsSeite;
    g.nichtAufteilungskonto = h.NichtAufteilungskonto;
    // Only the templates view passes the interval on. In every other view GeladeneBuchung keeps
    // its defaults, option 3 and value 0.
    if (ansicht == Ansicht::DauerVorlagen) {
        g.intervallOption = h.IntervallOption;
        g.intervallWert = h.IntervallWert;
    }
    // The import pool keeps only direct debit and discount rate of the payment data.
    if (vorlage || ansicht == Ansicht::ImportPool) {
        g.zvGeladen = true;
        g.zv.Bankeinzug = h.Bankeinzug;
        g.zv.SkontoSatz = h.SkontoSatz;
        if (vorlage) {
            g.zv.SkontoTage = h.SkontoTage;
            g.zv.Nettotage = h.NettoTage;
            g.zv.Valutatage = h.ValutaTage;
        }
    }
    // Split rows: the account they moved is the counter account, in invoice
    // areas the cost or revenue account.
    const bool rechnung = IstRechnungsbereich(bereichsart);
    for (int i = 1; i < zeilen.size(); ++i) {
        AufteilungsZeile z;
        z.Konto = rechnung ? zeilen[i].Konto : zeilen[i].GKonto;
        // Amounts are handed on as text, in the form the grid cells show.
        z.Betrag = zeilen[i].Betrag.text();
        z.Steuer = zeilen[i].Steuer;
        z.Text = zeilen[i].Buchungstext;
        g.aufteilung.append(z);
    }
    if (ansicht == Ansicht::Erfassungen) {
        QList<FaelligkeitsTeil> teile;
        // In the entry view zvGeladen is still false here, so the first open item supplies the
        // payment terms and the later ones only add due parts.
        for (const tOPZeile& op : OffenePostenSpeicher(dm.Daten()).zuBuchung(buchungsID)) {
            if (!g.zvGeladen) {
                g.zvGeladen = true;
                g.zv.Bankeinzug = op.Bankeinzug;
                g.zv.SkontoSatz = op.SkontoSatz;
                g.zv.SkontoTage = op.SkontoTage;
                g.zv.Nettotage = op.NettoTage;
                g.zv.Valutatage = op.ValutaTage;
            }
            // Each open item becomes a due part: its invoice plus payment amount, due on its
            // receipt date plus value days plus net days. For example, an item dated 1 March with
            // 10 value days and 30 net days is due on 10 April.
            teile.append({op.RechBetrag + op.ZahlBetrag, op.Belegdatum.addDays(op.ValutaTage + op.NettoTage)});
        }
        // A split is shown only for more than one open item, and parts with a zero amount are left
        // out. One item or none leaves faelligkeiten empty.
        if (teile.size() > 1)
            for (const auto& t : teile)
                if (!t.betrag.istNull())
                    g.faelligkeiten.append(t);
    }
    return g;
}

} // namespace kivo
