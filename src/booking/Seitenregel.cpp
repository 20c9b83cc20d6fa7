/*
 * Holds the one rule that turns a stored side "E"/"A" into a debit or credit of Konto, in three
 * forms: a C++ test, an SQL condition and a text for exports. SollBetrag and Seitenregel::soll
 * apply the same test to a row and return the signed amount for a chosen account. Seitenregel
 * keeps each area's kind after the first read, for rows that do not carry it.
 */
#include "booking/Seitenregel.h"

#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "common/Kontenarten.h"
#include "storage/Abfrage.h"

#include <QStringList>

namespace kivo {

namespace {

bool einnahme(const QString& seite)
{
    return seite.trimmed().compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
}

// A row booking an account against itself nets to zero. Otherwise Konto takes the sign that
// kontoImSoll gives and GKonto the opposite. Example: kontoImSoll true, amount 100, asked for
// GKonto gives -100.
Betrag sollVon(bool kontoImSoll, int kontoDerZeile, int gkontoDerZeile, const Betrag& betrag, int konto)
{
    if (kontoDerZeile == gkontoDerZeile)
        return Betrag();
    if (konto == kontoDerZeile)
        return kontoImSoll ? betrag : -betrag;
    if (konto == gkontoDerZeile)
        return kontoImSoll ? -betrag : betrag;
    return Betrag();
}

} // namespace

bool KontoImSoll(int bereichID, int bereichsart, const QString& seite)
{
    // Income in a money area debits Konto (true != false); income in an invoice area or area 99
    // credits it; "A" reverses each case.
    const bool gegenlaeufig = bereichID == kSystembereich || IstRechnungsbereich(bereichsart);
    return einnahme(seite) != gegenlaeufig;
}

QString KontoImSollSql(storage::Datenbank& daten)
{
    QStringList gegenlaeufig{QString::number(kSystembereich)};
    // Area 99 always counts; the areas of kinds 3 to 5 are read afresh on each call.
    storage::Abfrage a(daten, QStringLiteral("SELECT BereichID FROM Buchungsbereiche WHERE Bereichsart BETWEEN 3 AND 5"));
    while (a.naechste())
        gegenlaeufig << QString::number(a.ganzzahl(0));
    // The SQL form matches only "E" or "e" exactly, while einnahme also trims the stored side
    // before comparing.
    return QStringLiteral("((Buchungsseite IN ('E', 'e')) <> (BuchungsBereich IN (%1)))").arg(gegenlaeufig.join(QStringLiteral(", ")));
}

QString SeitenregelText()
{
    return QStringLiteral("E = Einnahme, A = Ausgabe des Betriebs. Bereichsart 1 und 2 (Kasse, Bank): E bucht Konto im Soll, "
                          "Gegenkonto im Haben. Bereichsart 3, 4, 5 und Bereich 99: E bucht Konto im Haben, Gegenkonto im Soll. "
                          "A jeweils umgekehrt.");
}

Betrag SollBetrag(const ErfassungsZeile& z, int konto)
{
    return sollVon(KontoImSoll(z.BuchungsBereich, z.Bereichsart, z.Buchungsseite), z.Konto, z.GKonto, z.Betrag, konto);
}

// Whatever kind BereicheSpeicher returns is cached, so a later change of an area's kind is not
// seen by this object.
int Seitenregel::bereichsart(int bereichID)
{
    if (auto it = m_arten.constFind(bereichID); it != m_arten.cend())
        return it.value();
    const int art = BereicheSpeicher(m_db).bereichsart(bereichID);
    m_arten.insert(bereichID, art);
    return art;
}

Betrag Seitenregel::soll(int bereichID, const QString& seite, int kontoDerZeile, int gkontoDerZeile, const Betrag& betrag, int konto)
{
    return sollVon(kontoImSoll(bereichID, seite), kontoDerZeile, gkontoDerZeile, betrag, konto);
}

} // namespace kivo
