#include "accounts/Konten.h"
#include "common/Kontenarten.h"
#include "storage/Abfrage.h"
#include "storage/Sichtbarkeit.h"

namespace kivo {

using storage::Abfrage;

bool SachkontoLesen(storage::Datenbank& archiv, const QString& kontoText, tSachkonto& konto)
{
    konto = tSachkonto();
    bool ok = false;
    const int nummer = kontoText.trimmed().toInt(&ok);
    if (!ok)
        return false;
    Abfrage a(archiv, QStringLiteral("SELECT Konto, Bezeichnung, Steuer, Steuerbereich FROM Sachkonten WHERE Konto=?"));
    a.binden(1, nummer);
    const bool gefunden = a.naechste();
    if (gefunden) {
        konto.Konto = int(a.ganzzahl(0));
        konto.Bezeichnung = a.text(1);
        konto.Steuer = a.text(2);
        konto.Steuerbereich = a.text(3);
    }
    if (konto.Steuerbereich.isEmpty())
        konto.Steuerbereich = QStringLiteral("kb");
    return gefunden;
}

bool PersonenkontoLesen(storage::Datenbank& archiv, const QString& mnr, int konto, tPersonenkonto& e)
{
    e = tPersonenkonto();
    const QString tabelle = PersonenkontoTabelle(PersonenkontoArt(konto));
    if (tabelle.isEmpty())
        return false;
    Abfrage a(archiv, QStringLiteral("SELECT * FROM %1 WHERE Konto=? AND %2 ORDER BY Oeffentlich")
                          .arg(storage::Datenbank::Bezeichner(tabelle), storage::SichtbarkeitsBedingung()));
    a.bindenAlle({konto, mnr});
    if (!a.naechste())
        return false;
    e.Konto = konto;
    e.Bezeichnung = a.text(QStringLiteral("Bezeichnung"));
    e.Nachname = a.text(QStringLiteral("Nachname"));
    e.Strasse = a.text(QStringLiteral("Strasse"));
    e.PLZ = a.text(QStringLiteral("PLZ"));
    e.Ort = a.text(QStringLiteral("Ort"));
    e.ZusatzText = a.text(QStringLiteral("Zusatztext"));
    e.ZusatztextPopup = a.janein(QStringLiteral("ZusatztextPopup"), false);
    return true;
}

QString KontoBezeichnungLesen(storage::Datenbank& archiv, const QString& mnr, int konto)
{
    tSachkonto s;
    if (SachkontoLesen(archiv, QString::number(konto), s) && !s.Bezeichnung.isEmpty())
        return s.Bezeichnung;
    tPersonenkonto p;
    if (PersonenkontoLesen(archiv, mnr, konto, p))
        return p.Bezeichnung;
    return QString();
}

bool KontoVorhanden(storage::Datenbank& archiv, const QString& mnr, int konto)
{
    tSachkonto s;
    tPersonenkonto p;
    return SachkontoLesen(archiv, QString::number(konto), s) || PersonenkontoLesen(archiv, mnr, konto, p);
}

bool KontoInKooperation(storage::Datenbank& daten, int konto)
{
    return daten.einzelwert(QStringLiteral("SELECT COUNT(*) FROM Zentralregulierer WHERE KHaupt=? OR KPartner=?"), {konto, konto}).toLongLong() > 0;
}

tKontoZVDaten KontoZVDatenLesen(storage::Datenbank& archiv, const QString& mnr, int konto)
{
    tKontoZVDaten z;
    // Suppliers collect by default; customers pay by transfer.
    const bool einzugVorgabe = IstLieferantenkonto(konto) || IstKostenLieferantenkonto(konto);
    z.Bankeinzug = einzugVorgabe;
    Abfrage a(archiv, QStringLiteral("SELECT * FROM KontoZVDaten WHERE MNr=? AND Konto=?"));
    a.bindenAlle({mnr, konto});
    if (!a.naechste())
        return z;
    z.gefunden = true;
    z.ZVBank = int(a.ganzzahl(QStringLiteral("ZVBank"), 0));
    z.StandardBankVerbindung = int(a.ganzzahl(QStringLiteral("StandardBankVerbindung"), -1));
    z.NettoTage = int(a.ganzzahl(QStringLiteral("NettoTage"), 0));
    z.SkontoTage = int(a.ganzzahl(QStringLiteral("SkontoTage"), 0));
    z.SkontoSatz = a.zahl(QStringLiteral("SkontoSatz"), 0.0);
    z.Bankeinzug = a.janein(QStringLiteral("Bankeinzug"), einzugVorgabe);
    z.Kundennummer = a.text(QStringLiteral("Kundennummer"));
    z.OPOS = a.janein(QStringLiteral("OPOS"), true);
    z.Mandatsreferenz = a.text(QStringLiteral("Mandatsreferenz"));
    z.MandatsunterschriftDatum = a.datum(QStringLiteral("MandatsunterschriftDatum"));
    z.NettoFaelligkeitMonatsende = a.janein(QStringLiteral("NettoFaelligkeitMonatsende"), false);
    return z;
}

QString OrtZurPLZ(storage::Datenbank& stamm, const QString& plz)
{
    if (plz.trimmed().isEmpty())
        return QString();
    return stamm.einzelwert(QStringLiteral("SELECT Ort FROM PLZOrt WHERE PLZ=? ORDER BY Reihenfolge"), {plz.trimmed()}).toString();
}

} // namespace kivo
