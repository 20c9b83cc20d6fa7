#include "payments/OPBewegung.h"

#include "booking/Aenderungsprotokoll.h"
#include "booking/Eingabe.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

namespace kivo {

using storage::Abfrage;

OPBetraege OPVorzeichen(int konto, OPArt art, double betrag, double skonto)
{
    // Seen from a supplier; a customer's signs are the other way round.
    const double s = IstKundenkonto(konto) ? -1.0 : 1.0;
    OPBetraege b;
    switch (art) {
    case OPArt::Rechnung: b.RechBetrag = s * betrag; b.Skonto = s * skonto; break;
    case OPArt::Gutschrift: b.RechBetrag = -s * betrag; b.Skonto = -s * skonto; break;
    case OPArt::Bezahlung: b.ZahlBetrag = s * betrag; b.Skonto = s * skonto; break;
    case OPArt::GezahlteGutschrift: b.ZahlBetrag = -s * betrag; b.Skonto = -s * skonto; break;
    case OPArt::Keine: break;
    }
    return b;
}

OPArt OPArtAusBetraegen(int konto, double rechBetrag, double zahlBetrag)
{
    const double s = IstKundenkonto(konto) ? -1.0 : 1.0;
    if (rechBetrag != 0.0)
        return s * rechBetrag > 0.0 ? OPArt::Rechnung : OPArt::Gutschrift;
    return s * zahlBetrag < 0.0 ? OPArt::GezahlteGutschrift : OPArt::Bezahlung;
}

QString OPFormularPruefen(const tOPFormular& f)
{
    if (f.Konto == 0)
        return QStringLiteral("Wählen Sie bitte ein Konto aus!");
    if (f.Art == OPArt::Keine)
        return QStringLiteral("Wählen Sie die Art des offenen Posten aus!");
    if (f.Rechnungsnummer.trimmed().isEmpty())
        return QStringLiteral("Geben Sie eine Rechnungsnummer ein!");
    if (!(f.Betrag > 0.0))
        return QStringLiteral("Geben Sie einen positiven Betrag ein!");
    return QString();
}

int OPAnlegen(const ProgrammStatus& status, storage::TDataModule1& dm, const tOPFormular& f)
{
    const OPBetraege b = OPVorzeichen(f.Konto, f.Art, Runden2(f.Betrag), Runden2(f.SkontoBetrag));
    Abfrage a(dm.Daten(), QStringLiteral(
        "INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, NettoTage, ValutaTage, "
        "SkontoTage, SkontoSatz, Skonto, Ausgeglichen, Geloescht, Bemerkung, ErstelltAm, ErstelltVon) "
        "VALUES (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', ?, ?)"));
    a.bindenAlle({f.Konto, f.Rechnungsnummer.trimmed(), f.Bankeinzug, f.Belegdatum, b.RechBetrag, b.ZahlBetrag, f.NettoTage, f.ValutaTage,
                  f.SkontoTage, f.SkontoSatz, b.Skonto, QDateTime::currentDateTime(), status.Kuerzel});
    a.ausfuehren();
    return int(dm.Daten().letzteId());
}

bool OPLesen(storage::TDataModule1& dm, int id, int buchungsID, tOPFormular& f)
{
    const QString spalten = QStringLiteral("ID, BuchungsID, Konto, Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, ValutaTage, "
                                           "SkontoTage, NettoTage, SkontoSatz, Skonto FROM OffenePosten");
    Abfrage a(dm.Daten(), id >= 0 ? QStringLiteral("SELECT %1 WHERE ID=?").arg(spalten)
                                  : QStringLiteral("SELECT %1 WHERE BuchungsID=? ORDER BY ID").arg(spalten));
    a.binden(1, id >= 0 ? id : buchungsID);
    if (!a.naechste())
        return false;
    f = tOPFormular();
    f.ID = int(a.ganzzahl(0));
    f.BuchungsID = int(a.ganzzahl(1));
    f.Konto = int(a.ganzzahl(2));
    f.Rechnungsnummer = a.text(3);
    f.Bankeinzug = a.janein(4, false);
    f.Belegdatum = a.datum(5);
    const double rech = a.zahl(6), zahl = a.zahl(7);
    f.Art = OPArtAusBetraegen(f.Konto, rech, zahl);
    f.Betrag = std::abs(rech != 0.0 ? rech : zahl);
    f.ValutaTage = int(a.ganzzahl(8));
    f.SkontoTage = int(a.ganzzahl(9));
    f.NettoTage = int(a.ganzzahl(10));
    f.SkontoSatz = a.zahl(11);
    f.SkontoBetrag = std::abs(a.zahl(12));
    return true;
}

bool OPAendern(storage::TDataModule1& dm, const tOPFormular& f)
{
    if (dm.Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE ID=?"), {f.ID}).toLongLong() == 0)
        return false;
    const OPBetraege b = OPVorzeichen(f.Konto, f.Art, Runden2(f.Betrag), Runden2(f.SkontoBetrag));
    const bool zahlung = f.Art == OPArt::Bezahlung || f.Art == OPArt::GezahlteGutschrift;
    QString sql = QStringLiteral("UPDATE OffenePosten SET Belegdatum=?, Rechnungsnummer=?, Bankeinzug=?, RechBetrag=?, ZahlBetrag=?, "
                                 "NettoTage=?, ValutaTage=?, SkontoTage=?, SkontoSatz=?");
    QVariantList werte{f.Belegdatum, f.Rechnungsnummer.trimmed(), f.Bankeinzug, b.RechBetrag, b.ZahlBetrag, f.NettoTage, f.ValutaTage,
                       f.SkontoTage, f.SkontoSatz};
    if (!zahlung) {
        sql += QStringLiteral(", Skonto=?");
        werte << b.Skonto;
    }
    sql += QStringLiteral(" WHERE ID=?");
    werte << f.ID;
    dm.Daten().ausfuehren(sql, werte);
    return true;
}

void OPLoeschen(const ProgrammStatus& status, storage::TDataModule1& dm, int id)
{
    QString info = QStringLiteral("n. v.");
    {
        Abfrage a(dm.Daten(), QStringLiteral("SELECT BuchungsID, Belegdatum, Konto, RechBetrag, ZahlBetrag, Rechnungsnummer FROM OffenePosten WHERE ID=?"));
        a.binden(1, id);
        if (a.naechste())
            info = QStringList{QString::number(a.ganzzahl(0)), a.datum(1).toString(QStringLiteral("dd.MM.yyyy")), QString::number(a.ganzzahl(2)),
                               QString::number(a.zahl(3) + a.zahl(4), 'f', 2), a.text(5)}
                       .join(QStringLiteral(" / "));
    }
    dm.Daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=?, GeloeschtAm=?, GeloeschtVon=? WHERE ID=?"),
                          {true, QDateTime::currentDateTime(), status.Kuerzel, id});
    AenderungProtokollieren(status, 1, QStringLiteral("Manuell OP-Eintrag gelöscht - OPInfo: ") + info);
}

int OPPostenLoeschen(const ProgrammStatus& status, storage::TDataModule1& dm, int konto, const QString& rechnungsnummer, const QDate& heute)
{
    const int anzahl = int(dm.Daten()
                               .einzelwert(QStringLiteral("SELECT COUNT(*) FROM OffenePosten WHERE Konto=? AND COALESCE(Rechnungsnummer, '')=?"),
                                           {konto, rechnungsnummer})
                               .toLongLong());
    dm.Daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=?, GeloeschtAm=?, GeloeschtVon=? WHERE Konto=? AND "
                                         "COALESCE(Rechnungsnummer, '')=?"),
                          {true, QDateTime::currentDateTime(), status.Kuerzel, konto, rechnungsnummer});
    AenderungProtokollieren(status, anzahl, QStringLiteral("Mehrfach OP-Eintrag gelöscht - OPInfo: %1 %2 %3")
                                                .arg(heute.toString(QStringLiteral("dd.MM.yyyy")))
                                                .arg(konto)
                                                .arg(rechnungsnummer));
    return anzahl;
}

} // namespace kivo
