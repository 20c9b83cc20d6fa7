/*
 * Closes a bookkeeping month and answers the closing screen's questions about which months are
 * closed and which comes next. MonatAbschliessen runs its steps in a fixed order: rights,
 * compaction, the import pool, the caller's e-mail question, the backup and the cash book checks.
 * Only after all of them does AbschlussSchreiben write the closed-month row, continue the journal
 * chain and store the month-end balances in one transaction. Both naechsterAbschlussmonat and
 * AbschluesseEintragen take the next month from the first stored closing, or else from the start
 * of recording. The fiscal-year helpers also name the month file, one per fiscal year.
 */
#include "transfer/Monatsabschluss.h"
#include "common/Abbruchpunkt.h"
#include "booking/Journalkette.h"
#include "backup/Datensicherung.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/Pruefungen.h"
#include "common/Dialoge.h"
#include "common/Texte.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"
#include "storage/DbFehler.h"
#include "storage/FirmendatenSpeicher.h"
#include "storage/Pfade.h"
#include "transfer/Monatsdatei.h"

#include <QDateTime>
#include <QDir>

namespace kivo {

namespace {

QDate monatsende(const QDate& anfang)
{
    // Example: 2014-02-01 gives 2014-03-01, then 2014-02-28; in a leap year it gives the 29th.
    return anfang.addMonths(1).addDays(-1);
}

// Wildcard match: "*" any run (also none), "?" exactly one character.
bool passt(QStringView text, QStringView muster)
{
    // An empty pattern matches only an empty text; every other case uses up one character of the
    // pattern per call.
    if (muster.isEmpty())
        return text.isEmpty();
    if (muster.front() == u'*') {
        // The loop runs up to text.size() inclusive, so "*" may take none of the text, all of it,
        // or any split between.
        for (qsizetype i = 0; i <= text.size(); ++i)
            if (passt(text.mid(i), muster.mid(1)))
                return true;
        return false;
    }
    if (text.isEmpty())
        return false;
    // "?" takes any one character; any other pattern character must equal the text's character
    // exactly, case included.
    if (muster.front() != u'?' && muster.front() != text.front())
        return false;
    return passt(text.mid(1), muster.mid(1));
}

QString inAnfuehrung(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The cash books: end balance below zero stops; a day below zero asks.
bool KassenPruefen(storage::TDataModule1& dm, Dialoge& dialoge, const QDate& von, const QDate& bis)
{
    BereicheSpeicher bereiche(dm.Daten());
    ErfassungenSpeicher erfassungen(dm.Daten());
    // Once set, stopp skips the day-balance question for all later areas, but their end balances
    // are still checked and reported.
    bool stopp = false;
    for (const BereichsZeile& b : bereiche.bereiche(BereicheSpeicher::Auswahl::Kassen)) {
        const KontoSaldo saldo = KontoSaldoErmitteln(dm, b.Konto, von, bis);
        if (saldo.Endsaldo().istNegativ()) {
            dialoge.fehler(QStringLiteral("Der Endsaldo im Erfassungsbereich ") + inAnfuehrung(b.Bezeichnung)
                           + QStringLiteral(" ist kleiner als 0!\nEin Abschluss ist daher nicht möglich."));
            stopp = true;
        }
        if (stopp)
            continue;
        // The running balance starts at the opening balance and adds each day's sum in turn; a
        // single negative day anywhere in the month flags the area.
        Betrag laufend = saldo.Anfangssaldo;
        bool negativerTag = false;
        for (const auto& tag : erfassungen.tagessummen(b.BereichID, b.Konto, von, bis)) {
            laufend += tag.second;
            negativerTag = negativerTag || laufend.istNegativ();
        }
        // The default answer is Nein, and any answer other than Ja stops the closing.
        if (negativerTag
            && dialoge.frageJaNein(QStringLiteral("Im Erfassungsbereich ") + inAnfuehrung(b.Bezeichnung)
                                       + QStringLiteral(" sind bestimmte Tagessalden kleiner als 0!\nMöchten Sie den Monat trotzdem abschließen?"),
                                   MeldungsArt::Warnung, Antwort::Nein)
                   != Antwort::Ja)
            stopp = true;
    }
    return !stopp;
}

// The month to close next as the stored closings say it; invalid when there
// is none to say it (no closing yet and no start of recording).
QDate naechsterAbschlussmonat(const ProgrammStatus& status, BereicheSpeicher& bereiche)
{
    // The first row is taken as the newest closing; for example, a last closing of 12/2013 makes
    // 1/2014 next.
    const QList<AbschlussZeile> zeilen = bereiche.abschluesse();
    if (!zeilen.isEmpty())
        return QDate(zeilen.first().Jahr, zeilen.first().Monat, 1).addMonths(1);
    const QDate beginn = status.Firma.ErfassungsBeginn;
    // The day is dropped, so a start of recording on 2014-03-15 gives 2014-03-01.
    return beginn.isValid() ? QDate(beginn.year(), beginn.month(), 1) : QDate();
}

// The closed-month row and the month-end balances of every active area: one
// transaction, with the balances computed inside it, so a workstation that
// books meanwhile is either wholly before or wholly after the closing. Whether
// the month is still the next one to close is decided in the same transaction:
// of two closings of a month exactly one writes, the other hears why not.
// Empty when written, else the message.
QString AbschlussSchreiben(const ProgrammStatus& status, storage::TDataModule1& dm, int monat, int jahr)
{
    const QDate von(jahr, monat, 1);
    const QDate bis = monatsende(von);
    const QDate folgemonat = von.addMonths(1);
    const QDateTime jetzt = QDateTime::currentDateTime();
    storage::Transaktion t(dm.Daten());
    BereicheSpeicher bereiche(dm.Daten());
    // The check runs inside transaction t, so a closing written meanwhile by another workstation
    // is either seen here or conflicts with this write.
    if (bereiche.monatAbgeschlossen(monat, jahr))
        return QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!").arg(monat).arg(jahr);
    const QDate naechster = naechsterAbschlussmonat(status, bereiche);
    // When no next month can be derived, any month that is not yet closed may be written.
    if (naechster.isValid() && naechster != von)
        return QStringLiteral("Als nächster Monat ist %1/%2 abzuschließen.").arg(naechster.month()).arg(naechster.year());
    bereiche.abschlussEintragen(monat, jahr, status.BenutzerName, jetzt);
    KetteFortschreiben(dm.Daten(), Geschaeftsjahr(monat, jahr, status.Firma.Wirtschaftsbeginn), von, bis, jetzt, status.BenutzerName);
    for (const BereichsZeile& b : bereiche.bereiche(BereicheSpeicher::Auswahl::Aktiviert)) {
        const KontoSaldo s = KontoSaldoErmitteln(dm, b.Konto, von, bis);
        // Each area's balance is stored against the closed month and the month that follows it,
        // from the same inside-the-transaction figures.
        bereiche.monatsendSaldoSchreiben(b.Konto, von, folgemonat, s.Zugaenge, s.Abgaenge, s.Endsaldo());
    }
    // Each early return above leaves the transaction unconfirmed.
    t.bestaetigen();
    return QString();
}

} // namespace

int Geschaeftsjahr(int monat, int jahr, int wirtschaftsbeginn)
{
    // With a fiscal year beginning in month 7, month 3/2014 belongs to 2013 and month 7/2014
    // belongs to 2014; a beginning of 1 always gives the calendar year.
    return monat < wirtschaftsbeginn ? jahr - 1 : jahr;
}

QDate GeschaeftsjahrBeginn(const QDate& tag, int wirtschaftsbeginn)
{
    // A beginning outside 1 to 12 is treated as January.
    const int beginn = wirtschaftsbeginn >= 1 && wirtschaftsbeginn <= 12 ? wirtschaftsbeginn : 1;
    return QDate(Geschaeftsjahr(tag.month(), tag.year(), beginn), beginn, 1);
}

QDate GeschaeftsjahrAb(int jahr, int wirtschaftsbeginn)
{
    // Example: jahr 2014 with a beginning of 7 gives 2014-12-31, which lies in fiscal year 2014,
    // so the result is 2014-07-01.
    return GeschaeftsjahrBeginn(QDate(jahr, 12, 31), wirtschaftsbeginn);
}

QString MonatsdateiPfad(const ProgrammStatus& status, int monat, int jahr)
{
    // Every month of one fiscal year maps to the same file, named after that year's number.
    return MitTrenner(storage::BetriebVerzeichnis(status.KivoVerzeichnis, status.Bereich, status.MNr)) + QStringLiteral("Abschluss/") + status.MNr
        + QLatin1Char('_') + QString::number(Geschaeftsjahr(monat, jahr, status.Firma.Wirtschaftsbeginn)) + QStringLiteral(".mdaten");
}

AbschlussListe AbschluesseEintragen(const ProgrammStatus& status, storage::TDataModule1& dm, const QDate& heute)
{
    AbschlussListe liste;
    for (const AbschlussZeile& z : BereicheSpeicher(dm.Daten()).abschluesse()) {
        const QDate von(z.Jahr, z.Monat, 1);
        liste.eintraege << AbschlussEintrag{von, monatsende(von), MonatsdateiPfad(status, z.Monat, z.Jahr), z};
    }
    QDate naechster;
    // The same rule as naechsterAbschlussmonat, applied to the list already read.
    if (!liste.eintraege.isEmpty())
        naechster = liste.eintraege.first().Von.addMonths(1);
    else if (status.Firma.ErfassungsBeginn.isValid())
        naechster = QDate(status.Firma.ErfassungsBeginn.year(), status.Firma.ErfassungsBeginn.month(), 1);
    // With neither a closing nor a start of recording, the list has no next month and moeglich
    // stays false.
    if (!naechster.isValid())
        return liste;
    liste.naechsterMonat = naechster.month();
    liste.naechstesJahr = naechster.year();
    liste.beschriftung = QStringLiteral("Monat %1/%2 abschließen!").arg(naechster.month()).arg(naechster.year());
    // The month must have ended strictly before heute. For next month 3/2014, heute 2014-03-31
    // gives false and 2014-04-01 gives true.
    liste.moeglich = monatsende(naechster) < heute;
    return liste;
}

bool EMailMusterPasst(const QString& adresse)
{
    return passt(adresse, u"*?@?*.?*");
}

void EMailUebernehmen(ProgrammStatus& status, storage::TDataModule1& dm, const QString& adresse)
{
    const QString a = adresse.trimmed();
    // A blank or whitespace-only address changes nothing, neither in the database nor in status.
    if (a.isEmpty())
        return;
    try {
        storage::FirmendatenSpeicher(dm.Daten()).eMailSetzen(a);
    } catch (const storage::DbFehler&) {
        // The address is a courtesy; the closing does not depend on it.
    }
    // The program state takes the address even when storing it failed.
    status.Firma.eMail = a;
}

QString AbschlussFrageText()
{
    return QStringLiteral("Ist Ihre E-Mail Adresse noch aktuell?\n\nIhre aktuelle E-Mail Adresse hilft uns, Sie über besondere Ereignisse zu "
                          "informieren. Hierzu zählen zum Beispiel die Bekanntgabe von Wartungsterminen oder besondere Updateinhalte. "
                          "Ihre E-Mail Adresse wird ausschließlich für KIVO-Online verwendet und selbstverständlich nicht weitergegeben.");
}

bool MonatAbschliessen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, int monat, int jahr, const AbschlussAblauf& ablauf)
{
    if (status.NurLesen) {
        dialoge.fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // An invalid month ends the closing without any message.
    if (monat < 1 || monat > 12)
        return false;
    dm.DatenKomprimieren();
    dm.ArchivKomprimieren();
    const QDate von(jahr, monat, 1);
    const QDate bis = monatsende(von);
    if (ErfassungenSpeicher(dm.Daten()).importAnzahlImZeitraum(von, bis) > 0) {
        dialoge.fehler(QStringLiteral("Im Import-Pool befinden sich für den Abschlussmonat noch Erfassungen. Ein Abschluss ist daher nicht möglich!"));
        return false;
    }
    // Without a callback the question is skipped; a false answer stops before the backup, so
    // nothing is written.
    if (ablauf.eMailFrage && !ablauf.eMailFrage(AbschlussFrageText()))
        return false;
    // Each closing replaces the area's previous closing backup; a failed one
    // has said so and the closing goes on, as after every automatic backup.
    const QString sicherung = AnlassSicherungsDatei(status, QStringLiteral("Abschluss"));
    if (ablauf.sicherung)
        ablauf.sicherung(sicherung);
    else
        SicherungErstellen(status, dm, dialoge, sicherung, true, false);
    // The cash books are checked after the backup, so a refused closing still leaves a fresh
    // backup behind.
    if (!KassenPruefen(dm, dialoge, von, bis))
        return false;
    try {
        // A non-empty text means the month is already closed or is not the next one; it is shown
        // as the error.
        const QString abgelehnt = AbschlussSchreiben(status, dm, monat, jahr);
        if (!abgelehnt.isEmpty()) {
            dialoge.fehler(abgelehnt);
            return false;
        }
        Abbruchpunkt("abschluss-geschrieben");
    } catch (const storage::DbFehler& e) {
        dialoge.fehler(QStringLiteral("Der Monatsabschluss konnte nicht gespeichert werden; es wurde nichts verändert.\n") + e.meldung());
        return false;
    }
    dialoge.meldungsFenster(QStringLiteral("Monatsabschluss"), QStringLiteral("Der Monatsabschluss wurde erfolgreich durchgeführt!"));
    return true;
}

} // namespace kivo
