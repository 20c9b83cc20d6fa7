#include "booking/Erfassungsliste.h"
#include "common/Datentypen.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;
using storage::Datenbank;

Betrag ErfassungsZeile::Einnahme() const { return Buchungsseite.toUpper() == QStringLiteral("E") ? Betrag : kivo::Betrag(); }
Betrag ErfassungsZeile::Ausgabe() const { return Buchungsseite.toUpper() == QStringLiteral("A") ? Betrag : kivo::Betrag(); }

Betrag ErfassungsZeile::Rechnung(int bereichsart) const
{
    const kivo::Betrag wert = Buchungsseite.toUpper() == QStringLiteral("E") ? -Betrag : Betrag;
    return bereichsart == 4 ? -wert : wert;
}

namespace {

const QString kSpalten = QStringLiteral(
    "e.ID, e.BuchungsID, e.BuchungsBereich, b.Bezeichnung, e.Hauptbuchung, e.BuchungKlaeren, e.Belegdatum, e.TSName, e.Konto, e.GKonto, "
    "e.Betrag, e.Buchungsseite, e.Buchungstext, e.Steuer, e.Belegnummer, e.Rechnungsnummer, e.Bemerkung, e.ErstelltVon, e.ErstelltAm, "
    "e.AenderungVon, e.LetzteAenderung, e.Erfassungskennzeichen, e.AnzahlAenderungen, e.AenderungSteuerRelevant, e.ZVAusdruckID");

ErfassungsZeile zeileLesen(const Abfrage& a)
{
    ErfassungsZeile z;
    z.ID = int(a.ganzzahl(0));
    z.BuchungsID = int(a.ganzzahl(1));
    z.BuchungsBereich = int(a.ganzzahl(2));
    z.Bereichsname = a.text(3);
    z.Hauptbuchung = a.janein(4, false);
    z.BuchungKlaeren = a.janein(5, false);
    z.Belegdatum = a.datum(6);
    z.TSName = a.text(7);
    z.Konto = int(a.ganzzahl(8));
    z.GKonto = int(a.ganzzahl(9));
    z.Betrag = a.betrag(10);
    z.Buchungsseite = a.text(11);
    z.Buchungstext = a.text(12);
    z.Steuer = a.text(13);
    z.Belegnummer = a.text(14);
    z.Rechnungsnummer = a.text(15);
    z.Bemerkung = a.text(16);
    z.ErstelltVon = a.text(17);
    z.ErstelltAm = a.zeitpunkt(18);
    z.AenderungVon = a.text(19);
    z.LetzteAenderung = a.zeitpunkt(20);
    z.Erfassungskennzeichen = int(a.ganzzahl(21));
    z.AnzahlAenderungen = int(a.ganzzahl(22));
    z.AenderungSteuerRelevant = a.janein(23, false);
    z.ZVAusdruckID = int(a.ganzzahl(24));
    return z;
}

// The user filter as SQL with its parameters appended to werte.
QString sichtBedingung(const ListenSicht& sicht, QVariantList& werte)
{
    if (sicht.verborgeneBereiche.isEmpty())
        return {};
    QStringList ausserhalb;
    for (const auto& b : sicht.verborgeneBereiche) {
        ausserhalb << QStringLiteral("(e.Konto NOT BETWEEN ? AND ?) AND (e.GKonto NOT BETWEEN ? AND ?)");
        werte << b.KontoVon << b.KontoBis << b.KontoVon << b.KontoBis;
    }
    werte << sicht.kuerzel;
    return QStringLiteral(" AND ((%1) OR e.ErstelltVon = ?)").arg(ausserhalb.join(QStringLiteral(" AND ")));
}

QList<ErfassungsZeile> laden(Datenbank& db, const QString& sql, const QVariantList& werte)
{
    QList<ErfassungsZeile> zeilen;
    Abfrage a(db, sql);
    a.bindenAlle(werte);
    while (a.naechste())
        zeilen << zeileLesen(a);
    return zeilen;
}

QString sortierungText(int sortierung)
{
    switch (sortierung) {
    case 0: return QStringLiteral(" ORDER BY e.ErstelltAm, e.ID");
    case 2: return QStringLiteral(" ORDER BY e.Belegdatum, e.ErstelltAm, e.ID");
    case 3: return QStringLiteral(" ORDER BY e.Belegdatum DESC, e.ErstelltAm, e.ID");
    default: return QStringLiteral(" ORDER BY e.ErstelltAm DESC, e.ID");
    }
}

} // namespace

QList<ErfassungsZeile> ErfassungszeilenLesen(storage::TDataModule1& dm, const QString& tabelle, int buchungsID)
{
    return laden(dm.Daten(),
                 QStringLiteral("SELECT %1 FROM %2 e LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich WHERE e.BuchungsID=? "
                                "ORDER BY CASE WHEN e.Hauptbuchung<>0 THEN 0 ELSE 1 END, e.ID")
                     .arg(kSpalten, Datenbank::Bezeichner(tabelle)),
                 {buchungsID});
}

QList<ErfassungsZeile> ErfassungenEintragenBereich(storage::TDataModule1& dm, Ansicht ansicht, int bereichID, int sortierung, int jahr,
                                                   int monat, const ListenSicht& sicht)
{
    const QDate erster(jahr, monat, 1);
    QVariantList werte{erster, QDate(jahr, monat, erster.daysInMonth()), bereichID};
    QString sql = QStringLiteral("SELECT %1 FROM %2 e LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich "
                                 "WHERE e.Belegdatum BETWEEN ? AND ? AND e.BuchungsBereich = ?")
                      .arg(kSpalten, Datenbank::Bezeichner(AnsichtTabelle(ansicht)));
    if (!sicht.aufteilungenZeigen)
        sql += QStringLiteral(" AND e.Hauptbuchung <> 0");
    sql += sichtBedingung(sicht, werte) + sortierungText(sortierung);
    return laden(dm.Daten(), sql, werte);
}

QList<ErfassungsZeile> ErfassungenZumKlaeren(storage::TDataModule1& dm, const QDate& von, const QDate& bis, const ListenSicht& sicht)
{
    QVariantList werte{von, bis};
    QString sql = QStringLiteral("SELECT %1 FROM Erfassungen e LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich "
                                 "WHERE e.Belegdatum BETWEEN ? AND ? AND e.BuchungKlaeren <> 0").arg(kSpalten);
    if (!sicht.aufteilungenZeigen)
        sql += QStringLiteral(" AND e.Hauptbuchung <> 0");
    sql += sichtBedingung(sicht, werte) + sortierungText(1);
    return laden(dm.Daten(), sql, werte);
}

int ImportPoolAnzahl(storage::TDataModule1& dm, int bereichID)
{
    return int(dm.Daten()
                   .einzelwert(QStringLiteral("SELECT COUNT(*) FROM Erfassungen_Import WHERE BuchungsBereich=? AND Hauptbuchung<>0"), {bereichID})
                   .toLongLong());
}

QList<ErfassungsZeile> ErfassungenEintragenWiederkehrend(storage::TDataModule1& dm, Ansicht ansicht, int jahr, int monat, const ListenSicht& sicht)
{
    QVariantList werte;
    QString sql = QStringLiteral("SELECT %1 FROM %2 e LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich WHERE 1=1")
                      .arg(kSpalten, Datenbank::Bezeichner(AnsichtTabelle(ansicht)));
    if (ansicht == Ansicht::DauerPool) {
        const QDate erster(jahr, monat, 1);
        sql += QStringLiteral(" AND e.Belegdatum BETWEEN ? AND ?");
        werte << erster << QDate(jahr, monat, erster.daysInMonth());
    }
    if (!sicht.aufteilungenZeigen)
        sql += QStringLiteral(" AND e.Hauptbuchung <> 0");
    sql += sichtBedingung(sicht, werte) + sortierungText(2);
    return laden(dm.Daten(), sql, werte);
}

QList<ErfassungsZeile> ErfassungenEintragenSuche(storage::TDataModule1& dm, const ErfassungsSuche& s)
{
    QVariantList werte{s.von, s.bis};
    QString sql = QStringLiteral("SELECT %1 FROM %2 e LEFT JOIN Buchungsbereiche b ON b.BereichID = e.BuchungsBereich "
                                 "WHERE e.Belegdatum BETWEEN ? AND ? AND e.BuchungsBereich <> 99")
                      .arg(kSpalten, s.geloeschte ? QStringLiteral("Erfassungen_geloescht") : QStringLiteral("Erfassungen"));
    if (s.betragVonGesetzt && s.betragBisGesetzt) {
        sql += QStringLiteral(" AND e.Betrag BETWEEN ? AND ?");
        werte << s.betragVon.wert() << s.betragBis.wert();
    } else if (s.betragVonGesetzt) {
        sql += QStringLiteral(" AND e.Betrag > ?");
        werte << s.betragVon.wert();
    } else if (s.betragBisGesetzt) {
        sql += QStringLiteral(" AND e.Betrag <= ?");
        werte << s.betragBis.wert();
    }
    const QList<QPair<QString, QString>> texte = {{QStringLiteral("e.TSName"), s.TSName},
                                                  {QStringLiteral("e.Buchungstext"), s.Buchungstext},
                                                  {QStringLiteral("e.Belegnummer"), s.Belegnummer},
                                                  {QStringLiteral("e.Rechnungsnummer"), s.Rechnungsnummer}};
    for (const auto& t : texte) {
        if (t.second.isEmpty())
            continue;
        // The typed text is a literal: wildcard characters in it match themselves.
        QString muster = t.second;
        muster.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(t.first);
        werte << QStringLiteral("%") + muster + QStringLiteral("%");
    }
    if (s.konto != 0) {
        sql += QStringLiteral(" AND (e.Konto = ? OR e.GKonto = ?)");
        werte << s.konto << s.konto;
    }
    sql += QStringLiteral(" ORDER BY e.Belegdatum, e.ID");
    return laden(dm.Daten(), sql, werte);
}

} // namespace kivo
