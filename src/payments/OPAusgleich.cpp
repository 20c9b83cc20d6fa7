#include "payments/OPAusgleich.h"

#include "booking/Eingabe.h"
#include "booking/Pruefungen.h"
#include "booking/Steuerschluessel.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <cmath>

namespace kivo {

using storage::Abfrage;

double OPRestzahlbetrag(double betrag, const QList<OPAusgleichWahl>& wahl)
{
    double rest = betrag;
    for (const auto& w : wahl)
        rest -= w.Zahlbetrag;
    return Runden2(rest);
}

OPAusgleichPruefung OPAusgleichPruefen(int konto, double betrag, double rest)
{
    if (IstKundenkonto(konto) && Runden2(rest) < 0.0 && Runden2(betrag) < 0.0)
        return OPAusgleichPruefung::RechnungsnummerNoetig;
    return Runden2(rest) == 0.0 ? OPAusgleichPruefung::Ok : OPAusgleichPruefung::RestNichtNull;
}

namespace {

tOffenerPosten bewegung(int konto, const QString& nummer, bool einzug, const QDate& datum)
{
    tOffenerPosten p;
    p.Konto = konto;
    p.Rechnungsnummer = nummer;
    p.Belegdatum = datum;
    p.ZVDaten.Bankeinzug = einzug;
    return p;
}

struct Rechnungszeile {
    int konto;
    double betrag;
    QString steuer;
    int bereichsart;
};

// The lines of the invoice's booking: its split rows, or the main row when it has none.
QList<Rechnungszeile> rechnungszeilen(storage::TDataModule1& dm, int konto, const QString& nummer)
{
    int buchungsID = 0;
    {
        Abfrage a(dm.Daten(), QStringLiteral("SELECT BuchungsID FROM OffenePosten WHERE Konto=? AND COALESCE(Rechnungsnummer, '')=? "
                                             "AND RechBetrag<>0 AND BuchungsID>0 ORDER BY ID"));
        a.bindenAlle({konto, nummer});
        if (a.naechste())
            buchungsID = int(a.ganzzahl(0));
    }
    QList<Rechnungszeile> haupt, teile;
    Abfrage z(dm.Daten(), QStringLiteral("SELECT e.Hauptbuchung, e.Konto, e.Betrag, e.Steuer, b.Bereichsart FROM Erfassungen e "
                                         "LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich WHERE e.BuchungsID=? ORDER BY e.ID"));
    z.binden(1, buchungsID);
    while (z.naechste())
        (z.janein(0, false) ? haupt : teile).append({int(z.ganzzahl(1)), z.zahl(2), z.text(3), int(z.ganzzahl(4, -1))});
    return teile.isEmpty() ? haupt : teile;
}

} // namespace

void OPAusgleichAufbauen(const ProgrammStatus& status, storage::TDataModule1& dm, tBuchung& b, int konto, double betrag,
                         const QList<OPAusgleichWahl>& wahl, const QString& rechnungsnummerUeberzahlung)
{
    b.OPListe.clear();
    const tBuchungsListenEintrag haupt = b.BuchungsListe.first();
    if (wahl.isEmpty()) {
        tOffenerPosten p = bewegung(konto, QString(), haupt.ZVDaten.Bankeinzug || b.ZVDaten.Bankeinzug, haupt.BelegDatum);
        p.ZVDaten.ZahlBetrag = Runden2(betrag);
        b.OPListe << p;
        return;
    }
    const int verrechnung = KontenbereichGrenzen(status, Bereich::Verrechnungskonto).first;
    tBuchungsListenEintrag kopf = haupt;
    kopf.GKonto = verrechnung;
    kopf.Betrag = std::fabs(haupt.Betrag);
    kopf.Festgeschrieben = true;
    kopf.Systembuchung = false;
    kopf.Rechungsnummer.clear();
    QList<tBuchungsListenEintrag> zeilen{kopf};

    for (const auto& w : wahl) {
        const OPPosten& op = w.posten;
        if (Runden2(w.SkontoBetrag) == 0.0)
            continue;
        tOffenerPosten s = bewegung(op.Konto, op.Rechnungsnummer, op.Bankeinzug, haupt.BelegDatum);
        s.ZVDaten.RechBetrag = -Runden2(w.SkontoBetrag);
        s.Bemerkung = QStringLiteral("Skonto");
        b.OPListe << s;

        const double skonto = std::fabs(Runden2(w.SkontoBetrag));
        tBuchungsListenEintrag vorlage = haupt;
        vorlage.GKonto = op.Konto;
        vorlage.Buchungsseite = w.SkontoBetrag >= 0.0 ? QStringLiteral("E") : QStringLiteral("A");
        vorlage.Buchungstext = QStringLiteral("Skonto Konto: %1 RechNr.: %2").arg(op.Konto).arg(op.Rechnungsnummer);
        vorlage.Rechungsnummer = op.Rechnungsnummer;
        vorlage.Festgeschrieben = true;
        vorlage.Systembuchung = true;
        vorlage.BuchungsbereichID = 99;
        const QList<Rechnungszeile> rz = rechnungszeilen(dm, op.Konto, op.Rechnungsnummer);
        if (rz.isEmpty()) {
            vorlage.Konto = 0;
            vorlage.Betrag = skonto;
            zeilen << vorlage;
            continue;
        }
        // The rate taken; an edited amount without rate is spread by the invoice lines.
        double summe = 0.0;
        for (const auto& r : rz)
            summe += std::fabs(r.betrag);
        const double satz = w.SkontoSatz != 0.0 ? w.SkontoSatz : (summe != 0.0 ? skonto * 100.0 / summe : 0.0);
        double verteilt = 0.0;
        for (int i = 0; i < rz.size(); ++i) {
            tBuchungsListenEintrag z = vorlage;
            z.Konto = SkontoKontoErmitteln(status, rz[i].bereichsart, rz[i].konto, rz[i].steuer);
            z.Steuer = rz[i].steuer;
            // The last line takes the rounding difference.
            z.Betrag = i + 1 < rz.size() ? Runden2(std::fabs(rz[i].betrag) * satz / 100.0) : Runden2(skonto - verteilt);
            verteilt += z.Betrag;
            zeilen << z;
        }
    }
    for (const auto& w : wahl) {
        const OPPosten& op = w.posten;
        tOffenerPosten p = bewegung(op.Konto, op.Rechnungsnummer, op.Bankeinzug, haupt.BelegDatum);
        p.ZVDaten.ZahlBetrag = Runden2(w.Zahlbetrag);
        b.OPListe << p;
        tBuchungsListenEintrag z = kopf;
        z.Konto = verrechnung;
        z.GKonto = op.Konto;
        z.Betrag = std::fabs(Runden2(w.Zahlbetrag));
        z.Buchungsseite = w.Zahlbetrag > 0.0 ? QStringLiteral("A") : QStringLiteral("E");
        z.Buchungstext = op.Konto == konto ? QStringLiteral("%1 (RN: %2)").arg(haupt.Buchungstext, op.Rechnungsnummer)
                                           : QStringLiteral("%1 (ZR) (%2, RN: %3)").arg(haupt.Buchungstext, op.Bezeichnung, op.Rechnungsnummer);
        z.Rechungsnummer = op.Rechnungsnummer;
        zeilen << z;
    }
    const double rest = OPRestzahlbetrag(betrag, wahl);
    if (rest != 0.0) {
        tOffenerPosten p = bewegung(konto, rechnungsnummerUeberzahlung, false, haupt.BelegDatum);
        p.ZVDaten.RechBetrag = std::fabs(rest);
        b.OPListe << p;
    }
    b.BuchungsListe = zeilen;
}

} // namespace kivo
