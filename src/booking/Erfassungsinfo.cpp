#include "booking/Erfassungsinfo.h"
#include "booking/Zeilenkopie.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

#include <QMap>

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

namespace {

QString artText(qint64 kennzeichen) { return kennzeichen == 0 ? QStringLiteral("manuell") : QStringLiteral("Import"); }

const QString kZeilenSpalten = QStringLiteral(
    "Belegdatum, Hauptbuchung, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, Steuer, Belegnummer, Rechnungsnummer, Bemerkung, "
    "ErstelltAm, ErstelltVon, LetzteAenderung, AenderungVon, AnzahlAenderungen, AenderungSteuerRelevant, Erfassungskennzeichen");

struct GelesenerStand {
    VerlaufStand stand;
    QDateTime erstelltAm, geaendertAm;
    QString erstelltVon, geaendertVon;
    int anzahl = 0;
    bool steuerRelevant = false;
    qint64 kennzeichen = 0;
};

void staendeLesen(Datenbank& db, const QString& tabelle, int buchungsID, QMap<int, GelesenerStand>& staende, int festeAnzahl)
{
    Abfrage a(db, QStringLiteral("SELECT %1 FROM %2 WHERE BuchungsID=? ORDER BY CASE WHEN Hauptbuchung<>0 THEN 0 ELSE 1 END, ID").arg(kZeilenSpalten, tabelle));
    a.binden(1, buchungsID);
    while (a.naechste()) {
        const int anzahl = festeAnzahl >= 0 ? festeAnzahl : int(a.ganzzahl(15, 0));
        GelesenerStand& g = staende[anzahl];
        if (g.stand.Zeilen.isEmpty()) {
            g.erstelltAm = a.zeitpunkt(11);
            g.erstelltVon = a.text(12);
            g.geaendertAm = a.zeitpunkt(13);
            g.geaendertVon = a.text(14);
            g.anzahl = int(a.ganzzahl(15, 0));
            g.steuerRelevant = a.janein(16, false);
            g.kennzeichen = a.ganzzahl(17, 0);
        }
        VerlaufZeile z;
        z.Belegdatum = a.datum(0);
        z.Hauptbuchung = a.janein(1, false);
        z.Konto = int(a.ganzzahl(2));
        z.GKonto = int(a.ganzzahl(3));
        z.Betrag = a.zahl(4);
        z.Buchungsseite = a.text(5);
        z.Buchungstext = a.text(6);
        z.Steuer = a.text(7);
        z.Belegnummer = a.text(8);
        z.Rechnungsnummer = a.text(9);
        z.Bemerkung = a.text(10);
        g.stand.Zeilen << z;
    }
}

} // namespace

QString ErfassungsInfoText(storage::TDataModule1& dm, const QString& tabelle, int buchungsID)
{
    Abfrage a(dm.Daten(), QStringLiteral("SELECT ErstelltAm, ErstelltVon, Erfassungskennzeichen FROM %1 WHERE BuchungsID=? "
                                         "ORDER BY CASE WHEN Hauptbuchung<>0 THEN 0 ELSE 1 END, ID").arg(Datenbank::Bezeichner(tabelle)));
    a.binden(1, buchungsID);
    if (!a.naechste())
        return {};
    return QStringLiteral("Erfassungsinfo:\n\nerfasst am %1\nerfasst von User \"%2\"\nArt der Erfassung: %3")
        .arg(a.zeitpunkt(0).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), a.text(1), artText(a.ganzzahl(2, 0)));
}

QList<VerlaufStand> ErfassungsVerlaufLesen(storage::TDataModule1& dm, int buchungsID)
{
    // History copies carry the change count of their time; the current rows come last.
    QMap<int, GelesenerStand> staende;
    staendeLesen(dm.Daten(), QStringLiteral("Erfassungen_Verlauf"), buchungsID, staende, -1);
    QMap<int, GelesenerStand> aktuell;
    staendeLesen(dm.Daten(), QStringLiteral("Erfassungen"), buchungsID, aktuell, 0);
    QList<GelesenerStand> liste = staende.values();
    if (!aktuell.isEmpty())
        liste << aktuell.first();

    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    QList<VerlaufStand> ergebnis;
    for (int i = 0; i < liste.size(); ++i) {
        GelesenerStand& g = liste[i];
        if (i == 0) {
            g.stand.Aenderungszeile = QStringLiteral("%1 %2 durch %3: Ursprungserfassung - Erfassungsart: %4")
                                          .arg(g.erstelltAm.toString(format), g.erstelltAm.toString(format), g.erstelltVon, artText(g.kennzeichen));
        } else {
            g.stand.Aenderungszeile = QStringLiteral("%1 %2 durch %3").arg(g.geaendertAm.toString(format), g.geaendertAm.toString(format), g.geaendertVon);
            if (!g.steuerRelevant)
                g.stand.Aenderungszeile += QStringLiteral(" (keine Änderung steuerrelevanter Felder)");
        }
        ergebnis << g.stand;
    }
    return ergebnis;
}

bool BemerkungLoeschen(const PruefKontext& k, int buchungsID)
{
    if (k.status.NurLesen) {
        k.dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    Datenbank& daten = k.dm.Daten();
    const QString tabelle = AnsichtTabelle(k.ansicht);
    storage::Transaktion transaktion(daten);
    if (tabelle == QStringLiteral("Erfassungen")
        && daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen WHERE BuchungsID=? AND COALESCE(Bemerkung, '') <> ''"),
                            {buchungsID}).toLongLong() > 0)
        StandImVerlaufSichern(daten, buchungsID, k.status.Kuerzel, QDateTime::currentDateTime());
    daten.ausfuehren(QStringLiteral("UPDATE %1 SET Bemerkung='' WHERE BuchungsID=?").arg(Datenbank::Bezeichner(tabelle)), {buchungsID});
    transaktion.bestaetigen();
    return true;
}

} // namespace kivo
