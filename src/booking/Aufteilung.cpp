#include "booking/Aufteilung.h"
#include "booking/KontenSpeicher.h"
#include "booking/Eingabe.h"
#include "booking/Textschluessel.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/Abfrage.h"
#include "storage/DataModule.h"

namespace kivo {

using storage::Abfrage;

namespace {

struct KontoInfo {
    bool sachkonto = false;
    QString name;
    QString steuer;   // fixed tax key of a general-ledger account
};

KontoInfo kontoInfo(storage::TDataModule1& dm, int konto)
{
    KontoInfo info;
    KontenSpeicher konten(dm.Archiv());
    if (tSachkonto s; konten.sachkontoLesen(konto, s)) {
        info.sachkonto = true;
        info.name = s.Bezeichnung;
        info.steuer = s.Steuer;
        return info;
    }
    info.name = konten.personenkontoName(konto);
    return info;
}

QString zeilenText(const KontoInfo& info, int bereichsart, int gkonto)
{
    if (info.name.isEmpty())
        return QStringLiteral("< Aufteilung ohne Konto >");
    if (IstRechnungsbereich(bereichsart))
        return QStringLiteral("%1 (%2)").arg(info.name).arg(gkonto);
    return info.name;
}

void anfuegen(storage::TDataModule1& dm, int bereichsart, int gkonto, int konto, QList<AufteilungsZeile>& zeilen)
{
    for (const auto& z : zeilen)
        if (z.Konto == konto)
            return;
    const KontoInfo info = kontoInfo(dm, konto);
    zeilen << AufteilungsZeile{konto, Betrag().text(), info.steuer, zeilenText(info, bereichsart, gkonto)};
}

} // namespace

AufteilungsStart AufteilungskontenLaden(storage::TDataModule1& dm, const ProgrammStatus& status, const tBuchungsbereich& bereich, int konto,
                                   int gkonto, const QString& betrag, const QString& steuer, const tTextschluessel* ts)
{
    AufteilungsStart start;
    Betrag wert;
    if (!BetragAusText(betrag, wert) || wert.istNull())
        return start;
    start.gestartet = true;
    start.nichtAufteilungskonto = konto;
    start.kontoErsetzt = IstRechnungsbereich(bereich.Bereichsart);
    const int ersetzt = start.kontoErsetzt ? konto : gkonto;
    const KontoInfo info = kontoInfo(dm, ersetzt);
    start.zeilen << AufteilungsZeile{info.sachkonto ? ersetzt : 0, wert.text(), steuer, zeilenText(info, bereich.Bereichsart, gkonto)};
    start.verrechnungskonto = int(dm.Stamm().einzelwert(QStringLiteral("SELECT Aufteilungskonto FROM AufteilungsVerrechnungskonten "
                                                                        "WHERE Kontenplan=? AND Bereichsart=?"),
                                                         {status.Kontenplan, bereich.Bereichsart}).toLongLong());
    AufteilungskontenErgaenzen(dm, bereich, gkonto, ts, start.zeilen);
    return start;
}

void AufteilungskontenErgaenzen(storage::TDataModule1& dm, const tBuchungsbereich& bereich, int gkonto, const tTextschluessel* ts,
                                QList<AufteilungsZeile>& zeilen)
{
    if (!ts || !ts->ArchivAufteilungsKontenAusblenden) {
        QList<int> konten;
        {
            Abfrage a(dm.Daten(), QStringLiteral("SELECT Aufteilungskonto FROM AufteilungskontenBereich WHERE BereichID=? ORDER BY Reihenfolge"));
            a.binden(1, bereich.BereichID);
            while (a.naechste())
                konten << int(a.ganzzahl(0));
        }
        for (int konto : konten)
            anfuegen(dm, bereich.Bereichsart, gkonto, konto, zeilen);
    }
    if (ts)
        for (int konto : ts->Aufteilungskonten)
            anfuegen(dm, bereich.Bereichsart, gkonto, konto, zeilen);
    while (zeilen.size() < 2)
        zeilen << AufteilungsZeile{};
}

Betrag AufteilungDurchRechnen(const QString& betrag, QList<AufteilungsZeile>& zeilen)
{
    Betrag rest;
    BetragAusText(betrag, rest);
    for (int i = 1; i < zeilen.size(); ++i) {
        Betrag wert;
        if (BetragAusText(zeilen[i].Betrag, wert))
            rest -= wert;
    }
    if (zeilen.isEmpty())
        zeilen << AufteilungsZeile{};
    zeilen[0].Betrag = rest.text();
    return rest;
}

void AufteilungskontenBestuecken(storage::TDataModule1& dm, const ProgrammStatus& status, int bereichID)
{
    QList<QPair<int, int>> bereiche;   // BereichID, Bereichsart
    {
        Abfrage a(dm.Daten(), QStringLiteral("SELECT BereichID, Bereichsart FROM Buchungsbereiche WHERE Aktiv<>0 AND Aktiviert<>0"));
        while (a.naechste())
            if (bereichID < 0 || a.ganzzahl(0) == bereichID)
                bereiche << qMakePair(int(a.ganzzahl(0)), int(a.ganzzahl(1)));
    }
    storage::Transaktion t(dm.Daten());
    for (const auto& [id, art] : bereiche) {
        if (dm.Daten().einzelwert(QStringLiteral("SELECT COUNT(*) FROM AufteilungskontenBereich WHERE BereichID=?"), {id}).toLongLong() > 0)
            continue;
        Abfrage vorlage(dm.Stamm(), QStringLiteral("SELECT Aufteilungskonto, Reihenfolge FROM AufteilungskontenArchiv "
                                                   "WHERE Kontenplan=? AND Bereichsart=? ORDER BY Reihenfolge"));
        vorlage.bindenAlle({status.Kontenplan, art});
        while (vorlage.naechste())
            dm.Daten().ausfuehren(QStringLiteral("INSERT INTO AufteilungskontenBereich (BereichID, Aufteilungskonto, Reihenfolge) VALUES (?, ?, ?)"),
                                  {id, vorlage.ganzzahl(0), vorlage.ganzzahl(1)});
    }
    t.bestaetigen();
}

} // namespace kivo
