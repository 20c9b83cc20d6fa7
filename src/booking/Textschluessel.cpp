#include "booking/Textschluessel.h"
#include "common/Betrag.h"
#include "booking/MaskenPruefung.h"
#include "booking/Pruefungen.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;

bool TextschluesselLesen(storage::TDataModule1& dm, const QString& name, tTextschluessel& ts)
{
    ts = tTextschluessel();
    Abfrage a(dm.Archiv(), QStringLiteral("SELECT ID, TSName, Buchungstext, Betrag, Buchungsseite, Steuer, Konto, ArchivAufteilungsKontenAusblenden, "
                                          "ErstesAufteilungskontoHauptkonto FROM Textschluessel WHERE TSName=?"));
    a.binden(1, name);
    if (!a.naechste())
        return false;
    ts.ID = int(a.ganzzahl(0));
    ts.TSName = a.text(1);
    ts.Buchungstext = a.text(2);
    ts.Betrag = a.betrag(3);
    ts.Buchungsseite = a.text(4);
    ts.Steuer = a.text(5);
    ts.Konto = int(a.ganzzahl(6));
    ts.ArchivAufteilungsKontenAusblenden = a.janein(7, false);
    ts.ErstesAufteilungskontoHauptkonto = a.janein(8, false);
    Abfrage k(dm.Archiv(), QStringLiteral("SELECT Aufteilungskonto FROM AufteilungskontenTextschluessel WHERE TSID=? ORDER BY Reihenfolge"));
    k.binden(1, ts.ID);
    while (k.naechste())
        ts.Aufteilungskonten << int(k.ganzzahl(0));
    return true;
}

bool ErstesAufteilungskontoAlsKonto(const tTextschluessel& ts, int bereichsart)
{
    if (ts.Aufteilungskonten.isEmpty())
        return false;
    return bereichsart == 5 || bereichsart == -1 || ((bereichsart == 3 || bereichsart == 4) && ts.ErstesAufteilungskontoHauptkonto);
}

bool TSKontoEingabe(storage::TDataModule1& dm, const QString& mnr, const QString& eingabe, TSKontoErgebnis& ergebnis)
{
    ergebnis = TSKontoErgebnis();
    const QString text = eingabe.trimmed();
    if (text.isEmpty())
        return false;
    tTextschluessel ts;
    if (TextschluesselLesen(dm, text, ts)) {
        ergebnis.TSName = ts.TSName;
        ergebnis.Konto = ts.Konto;
        return true;
    }
    bool ok = false;
    const int konto = text.toInt(&ok);
    if (!ok || konto <= 0)
        return false;
    const bool vorhanden = SachOderPersonenkontoVorhanden(dm, mnr, konto);
    if (vorhanden)
        ergebnis.Konto = konto;
    return vorhanden;
}

void TextschluesselAnwenden(const tTextschluessel& ts, int bereichsart, bool neueBuchung, const QDate& belegdatum, MaskenInhalt& m,
                            const ManuelleEingabe& eingabe, const QDateTime& jetzt)
{
    m.TSName = ts.TSName;
    m.GKonto = ts.Konto != 0 ? QString::number(ts.Konto) : QString();
    if (ErstesAufteilungskontoAlsKonto(ts, bereichsart))
        m.Konto = QString::number(ts.Aufteilungskonten.first());
    if (neueBuchung)
        m.Betrag = ts.Betrag.text();
    m.Seite = ts.Buchungsseite;
    m.Steuer = ts.Steuer;
    m.Buchungstext = BuchungstextMitPlatzhaltern(ts.Buchungstext, belegdatum, jetzt, eingabe);
}

QStringList TextschluesselZumKonto(storage::TDataModule1& dm, int konto)
{
    storage::Abfrage a(dm.Archiv(), QStringLiteral("SELECT TSName, Buchungstext FROM Textschluessel WHERE Konto=? ORDER BY TSName"));
    a.binden(1, konto);
    QStringList liste;
    while (a.naechste())
        liste << a.text(0) + QStringLiteral("  ") + a.text(1);
    return liste;
}

} // namespace kivo
