/*
 * Brings the archive's general-ledger accounts, customers, suppliers and text keys in line with
 * the catalogue of the reference file, and serves the log of those changes. KontenUpdatePruefen
 * decides from the catalogue date, the archive's fill state and the recorded updates whether to
 * run KontenAktualisieren. That function opens one archive transaction and hands each catalogue
 * list to the private Lauf helper, which adds or renames accounts and writes log lines. The log
 * page reads the lines back through KontenUpdateDaten and KontenUpdateProtokoll, then narrows and
 * annotates them with KontenUpdateFilter and KontenUpdateBemerkung; kind 0 marks a new entry and
 * kind 1 a rename.
 */
#include "accounts/Kontenupdate.h"

#include "booking/KontenSpeicher.h"
#include "booking/Textschluessel.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Dialoge.h"
#include "common/ProgrammStatus.h"
#include "storage/DataModule.h"
#include "storage/DbFehler.h"
#include "storage/Pfade.h"
#include "storage/StammSpeicher.h"
#include "storage/UpdateTransaktionen.h"

namespace kivo {

namespace {

using Tabelle = KontenSpeicher::Katalogtabelle;
using storage::StammSpeicher;
using storage::KatalogKonto;
using storage::KatalogTextschluessel;

// One update run: it holds the stores of the open transaction and the catalogue date that is
// stamped on every log line.
struct Lauf {
    const ProgrammStatus& status;
    KontenSpeicher& konten;
    TextschluesselSpeicher& ts;
    bool protokoll;
    QDate datum;

    // Writes a line only when the run was started with protokoll; otherwise the change is made
    // silently.
    void log(const KontenUpdateZeile& z)
    {
        if (protokoll)
            konten.updateInfoSchreiben(z);
    }

    // The text key named like a new personal account's search name; false when one of that name exists.
    bool textschluesselAnlegen(Tabelle t, const KatalogKonto& k)
    {
        // An existing text key of that name is never overwritten, and the caller logs the refusal
        // as FehlerBeiTSAnlage.
        if (ts.nameVergeben(k.Suchname))
            return false;
        tTextschluessel neu;
        neu.TSName = k.Suchname;
        neu.Konto = k.Konto;
        neu.Oeffentlich = true;
        // Customers and suppliers get different tax and booking-side codes; the key books on the
        // new account and is public.
        neu.Steuer = t == Tabelle::Kunden ? QStringLiteral("3") : QStringLiteral("9");
        neu.Buchungsseite = t == Tabelle::Kunden ? QStringLiteral("E") : QStringLiteral("A");
        neu.AngelegtVonMNr = status.MNr;
        ts.anlegen(neu);
        return true;
    }

    // Compares each catalogue account with the archive by number only. A missing account is
    // created with its text key and bank rows and logged as kind 0. An existing one with a
    // different name (or, for personal tables, a different search name) is renamed and logged as
    // kind 1. Accounts in the archive that are absent from the catalogue are left untouched.
    void konten_(Tabelle t, const QList<KatalogKonto>& katalog)
    {
        const bool person = t != Tabelle::Sachkonten;
        for (const KatalogKonto& k : katalog) {
            QString name, such;
            if (!konten.katalogKontoLesen(t, k.Konto, name, such)) {
                konten.katalogKontoAnlegen(t, k.Konto, k.Bezeichnung, person ? k.Suchname : QString(), k.Steuer, k.Steuerbereich);
                bool tsFehler = false;
                if (person && !k.Suchname.isEmpty())
                    tsFehler = !textschluesselAnlegen(t, k);
                // The catalogue position i becomes the row position, so a skipped empty pair
                // leaves a gap (rows 0 and 2 when entry 1 is empty).
                for (int i = 0; person && i < k.Banken.size(); ++i)
                    if (!k.Banken[i].first.isEmpty() || !k.Banken[i].second.isEmpty())
                        konten.bankzeileOhneBetriebAnlegen(k.Konto, i, k.Banken[i].first, k.Banken[i].second);
                log({datum, k.Konto, k.Bezeichnung, QString(), person ? k.Suchname : QString(), 0, tsFehler});
            } else if (name != k.Bezeichnung || (person && such != k.Suchname)) {
                konten.katalogKontoUmbenennen(t, k.Konto, k.Bezeichnung, k.Suchname);
                // The previous name goes into BezeichnungAlt, which KontenUpdateBemerkung shows as
                // "alter Kontenname".
                log({datum, k.Konto, k.Bezeichnung, name, QString(), 1, false});
            }
        }
    }
};

} // namespace

bool KontenAktualisieren(const ProgrammStatus& status, storage::TDataModule1& dm, bool protokoll, const QDate& katalogDatum,
                         const std::function<void(int, const QString&)>& fortschritt)
{
    // Makes the progress callback optional; an empty std::function is skipped instead of called.
    auto schritt = [&](int n, const QString& text) {
        if (fortschritt)
            fortschritt(n, text);
    };
    const int plan = storage::KontenplanNormalisieren(status.Kontenplan);
    StammSpeicher stamm(dm.Stamm());
    KontenSpeicher konten(dm.Archiv());
    TextschluesselSpeicher ts(dm.Archiv());
    Lauf lauf{status, konten, ts, protokoll, katalogDatum};
    // The archive is shared by the companies of the plan: all of it or nothing.
    storage::Transaktion t(dm.Archiv());
    schritt(1, QStringLiteral("Sachkonten werden aktualisiert"));
    lauf.konten_(Tabelle::Sachkonten, stamm.katalogKonten(plan, StammSpeicher::KatalogArt::Sachkonten));
    schritt(2, QStringLiteral("Kunden werden aktualisiert"));
    lauf.konten_(Tabelle::Kunden, stamm.katalogKonten(plan, StammSpeicher::KatalogArt::Kunden));
    schritt(3, QStringLiteral("Lieferanten werden aktualisiert"));
    lauf.konten_(Tabelle::Lieferanten, stamm.katalogKonten(plan, StammSpeicher::KatalogArt::Lieferanten));
    schritt(4, QStringLiteral("Textschlüssel werden aktualisiert"));
    // Catalogue text keys without a name, or whose name is already taken, are skipped, so existing
    // keys keep their contents.
    for (const KatalogTextschluessel& k : stamm.katalogTextschluessel(plan)) {
        if (k.TSName.isEmpty() || ts.nameVergeben(k.TSName))
            continue;
        tTextschluessel neu;
        neu.TSName = k.TSName;
        neu.Buchungstext = k.Buchungstext;
        neu.Betrag = Betrag::ausDouble(k.Betrag);
        neu.Buchungsseite = k.Buchungsseite;
        neu.Steuer = k.Steuer;
        neu.Konto = k.Konto;
        neu.Oeffentlich = true;
        ts.anlegen(neu);
        lauf.log({katalogDatum, k.Konto, k.Buchungstext, QString(), k.TSName, 0, false});
    }
    t.bestaetigen();
    // Step 5 with an empty text signals the end once the transaction is committed.
    schritt(5, QString());
    return true;
}

// Without a catalogue date, today's date is used and the run happens only on an empty archive.
// With a date, a non-empty archive runs only if no update since that date is recorded for the
// plan. An empty archive always runs, without logging. Example: accounts present, date D, no
// record → runs, logs, records D; the next call sees n > 0 and returns false.
bool KontenUpdatePruefen(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge,
                         const std::function<void(int, const QString&)>& fortschritt)
{
    try {
        const bool leer = dm.DatensatzAnzahl(dm.Archiv(), QStringLiteral("SELECT COUNT(*) FROM Sachkonten")) == 0;
        QDate datum = storage::StammSpeicher(dm.Stamm()).katalogDatum();
        const bool katalog = datum.isValid();
        if (!katalog)
            datum = QDate::currentDate();
        if (!katalog && !leer)
            return false;
        const qint64 n = storage::KontenupdatesSeit(dm.Bereich(), storage::KontenplanNormalisieren(status.Kontenplan), datum);
        if (n > 0 && !leer)
            return false;
        KontenAktualisieren(status, dm, !leer, datum, fortschritt);
        // Records the date only on the first run for it, so an empty archive refilled later does
        // not add a second record.
        if (n == 0)
            storage::KontenupdateMerken(dm.Bereich(), status, datum);
        return true;
    } catch (const storage::DbFehler& f) {
        dialoge.fehler(QStringLiteral("Es ist ein Fehler beim Kontenupdate aufgetreten!\n") + f.meldung() + QLatin1Char(' ') + f.details());
        return false;
    }
}

QList<QDate> KontenUpdateDaten(storage::TDataModule1& dm) { return KontenSpeicher(dm.Archiv()).updateInfoDaten(); }

QList<KontenUpdateZeile> KontenUpdateProtokoll(storage::TDataModule1& dm, const QDate& datum) { return KontenSpeicher(dm.Archiv()).updateInfo(datum); }

// Filters 3–5 apply only to new entries. Renames appear only under 0 and 2. An account such as
// 89500 counts under 5, since it lies in neither range.
bool KontenUpdateFilter(const KontenUpdateZeile& z, int filter)
{
    const bool neu = z.Aktualisierungsart == 0;
    const bool lieferant = z.Konto >= 90000 && z.Konto <= 99999;
    const bool kunde = z.Konto >= 10000 && z.Konto <= 69999;
    switch (filter) {
    case 1: return z.FehlerBeiTSAnlage;
    case 2: return z.Aktualisierungsart == 1;
    case 3: return neu && lieferant;
    case 4: return neu && kunde;
    case 5: return neu && !lieferant && !kunde;
    default: return true;
    }
}

QString KontenUpdateBemerkung(const KontenUpdateZeile& z)
{
    // A failed text key takes precedence; konten_ never sets it together with a rename.
    if (z.FehlerBeiTSAnlage)
        return QStringLiteral("Textschlüssel \"%1\" konnte nicht angelegt werden!").arg(z.FDSuchname);
    if (z.Aktualisierungsart == 1)
        return QStringLiteral("alter Kontenname \"%1\"!").arg(z.BezeichnungAlt);
    return QString();
}

} // namespace kivo
