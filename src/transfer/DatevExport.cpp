/*
 * Writes an accounting export for one fiscal-year period: a booking batch, a debtor and creditor
 * master file, and a chain status file. DatevExportieren checks the period and the adviser and
 * client numbers, then passes each booked row through Zeilenbau. Zeilenbau builds the line or
 * leaves it out, and records hints into the result as it goes. The tax keys fixed on accounts come
 * from a per-export Automatikkonten cache. Left-out lines stop the export unless the caller's
 * callback accepts the hint list. After that, the batch and master files are written in
 * Windows-1252, and each file written is added to e.dateien. The first failed write ends the
 * export with a message.
 */
#include "transfer/DatevExport.h"

#include "booking/BereicheSpeicher.h"
#include "booking/ErfassungenSpeicher.h"
#include "booking/Journalkette.h"
#include "booking/KontenSpeicher.h"
#include "booking/Seitenregel.h"
#include "common/Bankdatendatei.h"
#include "common/Dialoge.h"
#include "common/Kontenarten.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "transfer/DatevFormat.h"
#include "transfer/Kettenstand.h"
#include "transfer/Monatsabschluss.h"

#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringEncoder>

namespace kivo {

namespace {

// CRLF line ends are used for every file of the export.
const QString kZeilenende = QStringLiteral("\r\n");

// The fixed tax key of a general-ledger account ("" when it has none).
class Automatikkonten {
public:
    // Caches each account's key, empty results included, so each account is read at most once per
    // export. An unreadable account and a key of "0" both count as no key.
    explicit Automatikkonten(storage::Datenbank& archiv) : m_konten(archiv) {}
    QString schluessel(int konto)
    {
        if (auto it = m_cache.constFind(konto); it != m_cache.cend())
            return it.value();
        tSachkonto s;
        QString steuer = m_konten.sachkontoLesen(konto, s) ? s.Steuer.trimmed() : QString();
        if (steuer == QStringLiteral("0"))
            steuer.clear();
        m_cache.insert(konto, steuer);
        return steuer;
    }

private:
    KontenSpeicher m_konten;
    QHash<int, QString> m_cache;
};

// Months are compared as year*12+month, so March 2024 is 24291. Every month from von's month
// through bis must have a closing, or the result is false.
bool alleMonateAbgeschlossen(storage::TDataModule1& dm, const QDate& von, const QDate& bis)
{
    QSet<int> zu;
    for (const AbschlussZeile& a : BereicheSpeicher(dm.Daten()).abschluesse())
        zu.insert(a.Jahr * 12 + a.Monat);
    for (QDate m(von.year(), von.month(), 1); m <= bis; m = m.addMonths(1))
        if (!zu.contains(m.year() * 12 + m.month()))
            return false;
    return true;
}

// Writes hints straight into the caller's list. ersetzt collects character substitutions that are
// reported once, as a summary, instead of once per line.
struct Zeilenbau {
    Automatikkonten& automatik;
    QList<DatevHinweis>& hinweise;
    // Characters the receipt field always writes otherwise ("_" as "-", "ä"
    // as "ae"): counted per character and reported once, so the lines that
    // lose something stand out.
    struct Ersatz {
        QString durch;
        int zeilen = 0;
        QString beispielVon, beispielNach;
    };
    QMap<QChar, Ersatz> ersetzt;

    void hinweis(const ErfassungsZeile& z, const QString& grund, bool ausgelassen)
    {
        hinweise << DatevHinweis{z.BuchungsID, z.Belegdatum, z.Belegnummer, grund, ausgelassen};
    }

    // The line of a booked row, or nothing when it cannot be exported.
    std::optional<DatevBuchung> zeile(const ErfassungsZeile& z)
    {
        // A zero amount is left out.
        if (z.Betrag.istNull()) {
            hinweis(z, QStringLiteral("Betrag 0,00 ist im Buchungsstapel nicht zulässig"), true);
            return std::nullopt;
        }
        // Both accounts must lie in 1 to 999999999, or the line is left out.
        if (z.Konto <= 0 || z.GKonto <= 0 || z.Konto > 999999999 || z.GKonto > 999999999) {
            hinweis(z, QStringLiteral("Konto %1 / Gegenkonto %2 ist keine gültige Kontonummer").arg(z.Konto).arg(z.GKonto), true);
            return std::nullopt;
        }
        DatevBuchung b;
        // The amount is written unsigned, and its sign moves into the S/H column.
        b.umsatz = z.Betrag.abs();
        // "S": the account column is debited, the counter account credited.
        const bool soll = KontoImSoll(z.BuchungsBereich, z.Bereichsart, z.Buchungsseite) != z.Betrag.istNegativ();
        b.sollHaben = soll ? QStringLiteral("S") : QStringLiteral("H");
        b.konto = z.Konto;
        b.gegenkonto = z.GKonto;
        b.belegdatum = z.Belegdatum;
        if (!steuerSetzen(z, b))
            return std::nullopt;
        // The invoice number takes precedence, and the voucher number is used only when the
        // invoice number is blank.
        const QString beleg = z.Rechnungsnummer.trimmed().isEmpty() ? z.Belegnummer.trimmed() : z.Rechnungsnummer.trimmed();
        bool geaendert = false;
        b.belegfeld1 = DatevBelegfeld(beleg, geaendert);
        if (geaendert)
            belegfeldGeaendert(z, beleg, b.belegfeld1);
        // Cut to 60 characters. The hint shows the text as it was written.
        b.buchungstext = DatevTextKuerzen(z.Buchungstext, 60, geaendert);
        if (geaendert)
            hinweis(z, QStringLiteral("Buchungstext gekürzt oder Zeichen ersetzt: \"%1\"").arg(b.buchungstext), false);
        return b;
    }

    // Passes each character alone through DatevBelegfeld to learn what it becomes. If rebuilding
    // the value from those replacements gives exactly the field, the change is a pure substitution
    // and is counted in ersetzt. A dropped character, or a field cut short, gets a hint of its own
    // instead. For example, "RE_12" becoming "RE-12" is counted under "_".
    void belegfeldGeaendert(const ErfassungsZeile& z, const QString& beleg, const QString& feld)
    {
        // Character by character: what the field writes for it ("" = left out).
        QMap<QChar, QString> zeichen;
        bool verloren = false;
        for (const QChar c : beleg) {
            bool f = false;
            const QString einzeln = DatevBelegfeld(QString(c), f);
            if (!f)
                continue;
            if (einzeln.isEmpty())
                verloren = true;
            zeichen.insert(c, einzeln);
        }
        QString ganz;
        for (const QChar c : beleg)
            ganz += zeichen.value(c, QString(c));
        if (verloren || ganz != feld) {   // a character left out or the field cut at 36
            hinweis(z, QStringLiteral("Belegfeld 1 \"%1\" als \"%2\" übernommen").arg(beleg, feld), false);
            return;
        }
        for (auto it = zeichen.cbegin(); it != zeichen.cend(); ++it) {
            // operator[] creates the entry on first use, and the first line seen supplies the
            // example.
            Ersatz& e = ersetzt[it.key()];
            e.durch = it.value();
            if (e.zeilen++ == 0) {
                e.beispielVon = beleg;
                e.beispielNach = feld;
            }
        }
    }

    // One line per systematically replaced character, ahead of the other hints.
    void ersatzMelden()
    {
        // Summaries carry ID 0 and an invalid date, so DatevHinweis::text prints only their
        // reason. They go ahead of the per-line hints. This belongs after all rows, and
        // DatevExportieren calls it after the loop.
        QList<DatevHinweis> zusammen;
        for (auto it = ersetzt.cbegin(); it != ersetzt.cend(); ++it)
            zusammen << DatevHinweis{0, QDate(), QString(),
                                     QStringLiteral("Belegfeld 1: \"%1\" als \"%2\" übernommen in %3 Zeilen (z. B. \"%4\" als \"%5\")")
                                         .arg(it.key())
                                         .arg(it.value().durch)
                                         .arg(it.value().zeilen)
                                         .arg(it.value().beispielVon, it.value().beispielNach),
                                     false};
        hinweise = zusammen + hinweise;
    }

    // The tax key goes into "BU-Schlüssel" unless an account books its tax itself.
    bool steuerSetzen(const ErfassungsZeile& z, DatevBuchung& b)
    {
        QString steuer = z.Steuer.trimmed();
        if (steuer == QStringLiteral("0"))
            steuer.clear();
        // For each of the two accounts that has a fixed key, a different row key leaves the line
        // out. An equal or empty key is cleared because that account books the tax. A row key "9"
        // on an account fixed at "9" gives an empty BU key, while "8" on it is left out.
        for (int konto : {z.Konto, z.GKonto}) {
            const QString fest = automatik.schluessel(konto);
            if (fest.isEmpty())
                continue;
            if (!steuer.isEmpty() && steuer != fest) {
                hinweis(z, QStringLiteral("Steuerschlüssel %1 auf dem Automatikkonto %2 (Schlüssel %3)").arg(steuer).arg(konto).arg(fest), true);
                return false;
            }
            steuer.clear();
        }
        // Keys longer than four characters are left out.
        if (steuer.size() > 4) {
            hinweis(z, QStringLiteral("Steuerschlüssel \"%1\" ist länger als vier Zeichen").arg(steuer), true);
            return false;
        }
        b.buSchluessel = steuer;
        return true;
    }
};

// The partner's country: the address keeps none (a postcode of four digits
// may be Austrian or Swiss), so it is the country of the main (else the
// first) IBAN; empty without one.
QString land(const QList<tBankzeile>& banken)
{
    // The main connection is used, else the first one, and the IBAN's first two letters become the
    // country. "de89…" gives "DE", and fewer than two leading letters gives "".
    const tBankzeile* haupt = banken.isEmpty() ? nullptr : &banken.first();
    for (const tBankzeile& b : banken)
        if (b.Standard) {
            haupt = &b;
            break;
        }
    const QString iban = haupt ? haupt->IBAN.trimmed().toUpper() : QString();
    if (iban.size() < 2 || !iban[0].isLetter() || !iban[1].isLetter())
        return QString();
    return iban.left(2);
}

// A debtor or creditor with its address and up to five bank connections
// (IBAN, BIC, other account holder, main connection; blocks of 11 columns from column 41).
QString stammzeile(int konto, const tPersonenkonto& p, const QList<tBankzeile>& banken)
{
    // Indices are zero-based, so column 41 is index 40. The second bank (i=1) starts at block 51
    // and puts its IBAN at index 55. Banks beyond the fifth are dropped.
    const QList<DatevStammSpalte>& spalten = DatevStammSpalten();
    QStringList werte(spalten.size());
    bool ignoriert = false;
    werte[0] = QString::number(konto);
    werte[1] = DatevTextKuerzen(p.Bezeichnung, 50, ignoriert);
    werte[6] = QStringLiteral("2");   // a business
    werte[7] = DatevTextKuerzen(p.Bezeichnung, 15, ignoriert);
    werte[15] = DatevTextKuerzen(p.Strasse, 36, ignoriert);
    werte[17] = DatevTextKuerzen(p.PLZ, 10, ignoriert);
    werte[18] = DatevTextKuerzen(p.Ort, 30, ignoriert);
    werte[19] = land(banken);
    for (int i = 0; i < banken.size() && i < 5; ++i) {
        const int block = 40 + i * 11;
        werte[block + 4] = banken[i].IBAN.left(34);
        werte[block + 6] = banken[i].BIC.left(11);
        werte[block + 7] = DatevTextKuerzen(banken[i].AbweichenderKontoinhaber, 70, ignoriert);
        werte[block + 8] = banken[i].Standard ? QStringLiteral("1") : QString();
    }
    // Only columns marked as text pass through DatevText.
    for (int i = 0; i < spalten.size(); ++i)
        if (spalten[i].text)
            werte[i] = DatevText(werte[i]);
    return werte.join(QLatin1Char(';'));
}

bool schreiben(const QString& pfad, const QString& text)
{
    // A character that Windows-1252 cannot encode fails the whole write rather than being
    // replaced.
    QStringEncoder cp1252("windows-1252");
    const QByteArray roh = cp1252.encode(text);
    return !cp1252.hasError() && BankdatenDateiSchreiben(pfad, roh);
}

// The debtor/creditor master data of the accounts; the number of records, -1 when the file cannot be written.
int stammdatenSchreiben(const ProgrammStatus& status, storage::TDataModule1& dm, DatevKopf kopf, const QSet<int>& personenkonten,
                        const QString& pfad)
{
    QList<int> konten = personenkonten.values();
    // Sorted so the records appear in account order.
    std::sort(konten.begin(), konten.end());
    QStringList stamm;
    KontenSpeicher kontenSpeicher(dm.Archiv());
    for (int konto : konten) {
        tPersonenkonto p;
        // Accounts with no readable master record are skipped, so the count covers written records
        // only.
        if (kontenSpeicher.personenkontoLesen(status.MNr, konto, p))
            stamm << stammzeile(konto, p,
                                kontenSpeicher.bankzeilenLesen(status.MNr, konto,
                                                               kontenSpeicher.zvDatenLesen(status.MNr, konto).StandardBankVerbindung));
    }
    // kopf is a copy, so changing it here leaves the batch header unchanged.
    kopf.stammdaten = true;
    kopf.bezeichnung = QStringLiteral("Kunden und Lieferanten");
    QStringList namen;
    for (const DatevStammSpalte& s : DatevStammSpalten())
        namen << s.name;
    const QString text = DatevKopfzeile(kopf) + kZeilenende + namen.join(QLatin1Char(';')) + kZeilenende + stamm.join(kZeilenende)
                         + (stamm.isEmpty() ? QString() : kZeilenende);
    return schreiben(pfad, text) ? int(stamm.size()) : -1;
}

} // namespace

QString DatevHinweis::text() const
{
    // Summary hints carry only their reason.
    if (buchungsID == 0 && !datum.isValid())   // a summary over several lines
        return grund;
    // Per-line form: date as dd.MM.yyyy, voucher (or "-"), booking ID, reason, and a "nicht
    // exportiert" suffix for left-out lines.
    return QStringLiteral("%1 Beleg %2 (Buchung %3): %4%5")
        .arg(datum.toString(QStringLiteral("dd.MM.yyyy")), beleg.isEmpty() ? QStringLiteral("-") : beleg)
        .arg(buchungsID)
        .arg(grund, ausgelassen ? QStringLiteral(" – nicht exportiert") : QString());
}

// With 25 hints and hoechstens 20, this gives 20 lines plus "... und 5 weitere".
QString DatevHinweisListe(const QList<DatevHinweis>& hinweise, int hoechstens)
{
    QStringList texte;
    for (int i = 0; i < hinweise.size() && i < hoechstens; ++i)
        texte << hinweise[i].text();
    if (hinweise.size() > hoechstens)
        texte << QStringLiteral("... und %1 weitere").arg(hinweise.size() - hoechstens);
    return texte.join(QLatin1Char('\n'));
}

// The firm's own number comes first. Otherwise MNr is used if it is numeric and in 1 to 99999, so
// " 00042 " gives 42 and "A12" gives 0.
int DatevMandant(const ProgrammStatus& status)
{
    if (status.Firma.DatevMandantennummer > 0)
        return status.Firma.DatevMandantennummer;
    bool ok = false;
    const int mnr = status.MNr.trimmed().toInt(&ok);
    return ok && mnr > 0 && mnr <= 99999 ? mnr : 0;
}

bool DatevExportieren(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QDate& von, const QDate& bis,
                      const QString& ziel, const DatevAblauf& ablauf, DatevErgebnis& e)
{
    // The result is reset so nothing from an earlier call remains.
    e = DatevErgebnis();
    const int wjMonat = status.Firma.Wirtschaftsbeginn;
    // Both ends must fall in the same fiscal year, measured from the firm's starting month.
    if (!von.isValid() || !bis.isValid() || von > bis || GeschaeftsjahrBeginn(von, wjMonat) != GeschaeftsjahrBeginn(bis, wjMonat)) {
        dialoge.fehler(QStringLiteral("Der Zeitraum muss innerhalb eines Wirtschaftsjahres liegen (von ≤ bis)."));
        return false;
    }
    if (status.Firma.DatevBeraternummer < 1001 || status.Firma.DatevBeraternummer > 9999999 || DatevMandant(status) <= 0) {
        dialoge.fehler(QStringLiteral("Für den DATEV-Export fehlen in den Fidurantdaten die Beraternummer (1001 bis 9999999) "
                                      "oder die Mandantennummer (1 bis 99999)."));
        return false;
    }
    Automatikkonten automatik(dm.Archiv());
    // Hints land directly in e.hinweise.
    Zeilenbau bau{automatik, e.hinweise};
    QStringList zeilen;
    QSet<int> personenkonten;
    ErfassungenSpeicher(dm.Daten()).buchungenDurchgehen(von, bis, [&](const ErfassungsZeile& z) {
        const std::optional<DatevBuchung> b = bau.zeile(z);
        if (!b)
            return;
        zeilen << DatevBuchungszeile(*b);
        // The total adds S lines and subtracts H lines.
        e.summe += b->sollHaben == QStringLiteral("S") ? b->umsatz : -b->umsatz;
        // Only accounts of exported lines are collected for the master file.
        for (int konto : {z.Konto, z.GKonto})
            if (IstKundenkonto(konto) || IstLieferantenkonto(konto) || IstKostenLieferantenkonto(konto))
                personenkonten.insert(konto);
        // Progress is reported every 200 lines, with 0 as the second value.
        if (ablauf.fortschritt && zeilen.size() % 200 == 0)
            ablauf.fortschritt(zeilen.size(), 0);
    });
    bau.ersatzMelden();
    e.zeilen = int(zeilen.size());
    // Lines left out stop the export until the user accepts the list; changed values are only reported.
    const bool ausgelassen = std::any_of(e.hinweise.cbegin(), e.hinweise.cend(), [](const DatevHinweis& h) { return h.ausgelassen; });
    // Without a callback the hints cannot be accepted, so any left-out line stops the export. No
    // file has been written at this point.
    if (ausgelassen && !(ablauf.hinweiseAnnehmen && ablauf.hinweiseAnnehmen(e.hinweise))) {
        dialoge.fehler(QStringLiteral("Der DATEV-Export wurde nicht abgeschlossen: Zeilen können nicht exportiert werden."));
        return false;
    }

    DatevKopf kopf;
    kopf.erzeugt = QDateTime::currentDateTime();
    kopf.herkunft = QStringLiteral("KO");
    kopf.exportiertVon = status.BenutzerName;
    kopf.berater = status.Firma.DatevBeraternummer;
    kopf.mandant = DatevMandant(status);
    kopf.wjBeginn = GeschaeftsjahrBeginn(von, wjMonat);
    kopf.von = von;
    kopf.bis = bis;
    bool ignoriert = false;
    kopf.bezeichnung = DatevTextKuerzen(QStringLiteral("KIVO %1-%2").arg(von.toString(QStringLiteral("MM/yy")), bis.toString(QStringLiteral("MM/yy"))),
                                        30, ignoriert);
    kopf.diktatkuerzel = DatevTextKuerzen(status.Kuerzel, 2, ignoriert);
    // The lock flag is set only when every month of the period is closed.
    kopf.festschreibung = alleMonateAbgeschlossen(dm, von, bis);

    // File names carry the period as yyyyMMdd_yyyyMMdd.
    const QString zeitraum = von.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + bis.toString(QStringLiteral("yyyyMMdd"));
    // The result is not checked, and a missing folder surfaces as a failed write below.
    QDir().mkpath(ziel);
    const QString stapel = QDir(ziel).filePath(QStringLiteral("EXTF_Buchungsstapel_%1.csv").arg(zeitraum));
    if (!schreiben(stapel, DatevKopfzeile(kopf) + kZeilenende + DatevSpaltenzeile() + kZeilenende + zeilen.join(kZeilenende)
                               + (zeilen.isEmpty() ? QString() : kZeilenende))) {
        dialoge.fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(stapel));
        return false;
    }
    e.dateien << stapel;

    const QString stammdatei = QDir(ziel).filePath(QStringLiteral("EXTF_Stammdaten_%1.csv").arg(zeitraum));
    // Uses a copy of the batch header, marked as master data with its own title.
    e.stammsaetze = stammdatenSchreiben(status, dm, kopf, personenkonten, stammdatei);
    // The batch file already written stays listed in e.dateien.
    if (e.stammsaetze < 0) {
        dialoge.fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(stammdatei));
        return false;
    }
    e.dateien << stammdatei;
    // The chain's state goes with the batch, so the firm holds the last hash outside the program.
    const int jahr = kopf.wjBeginn.year();
    // The chain is checked for the year in which the fiscal year begins.
    e.kette = KettenBefundText(jahr, KettenstandPruefen(status, dm, jahr));
    const QString kettendatei = QDir(ziel).filePath(QStringLiteral("Journalkette_%1.txt").arg(zeitraum));
    // This file is UTF-8, and its text's line breaks become CRLF.
    if (!BankdatenDateiSchreiben(kettendatei, (QStringLiteral("Mandant %1, erstellt %2\r\n").arg(status.MNr, kopf.erzeugt.toString(Qt::ISODate))
                                                + QString(e.kette).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
                                                   .toUtf8())) {
        dialoge.fehler(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(kettendatei));
        return false;
    }
    e.dateien << kettendatei;
    return true;
}

} // namespace kivo
