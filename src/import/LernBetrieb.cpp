/*
 * Applies the learning rules to the import pool and edits them. Loading marks rules whose result
 * account is gone. Applying matches an area's pool rows for one month and writes back only the
 * rows that changed. The other functions assign a single pool row, check and save a rule, or
 * propose a text and tax key for what was typed. Rules, accounts and text keys are read from the
 * archive database (dm.Archiv()), while pool rows are read and written in the data database
 * (dm.Daten()). The functions that can refuse return a German message, and an empty string means
 * success.
 */
#include "import/LernBetrieb.h"
#include "booking/BereicheSpeicher.h"
#include "booking/KontenSpeicher.h"
#include "booking/Textschluessel.h"
#include "booking/TextschluesselSpeicher.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "common/ProgrammStatus.h"
#include "import/ImportSpeicher.h"
#include "import/LernSpeicher.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QHash>

namespace kivo {

QList<LernEintrag> LernregelnLaden(const ProgrammStatus& status, storage::TDataModule1& dm)
{
    QList<LernEintrag> regeln = LernSpeicher(dm.Archiv()).regeln(status.MNr);
    KontenSpeicher konten(dm.Archiv());
    // Caches, per account number, whether the account exists, so rules that share a result account
    // cost one lookup.
    QHash<int, bool> vorhanden;
    for (LernEintrag& r : regeln) {
        const int konto = r.ergebnisKonto();
        // A rule that is already broken (its text key is gone) or has no result account is not
        // looked up. Of these, one without a text key (TSID below 0) becomes broken, while one
        // with a text key keeps its flag.
        if (r.defekt || konto == 0) {
            r.defekt = r.defekt || r.TSID < 0;
            continue;
        }
        auto it = vorhanden.find(konto);
        if (it == vorhanden.end())
            it = vorhanden.insert(konto, konten.vorhanden(status.MNr, konto));
        // For example, two rules on an account that no longer exists are both marked broken after
        // a single query.
        r.defekt = !it.value();
    }
    return regeln;
}

int LernEintraegeAnwenden(const ProgrammStatus& status, storage::TDataModule1& dm, int bereichID, int monat, int jahr)
{
    // The rules come from LernregelnLaden, so their broken flags are already set when Lernregeln
    // receives them.
    const Lernregeln regeln(LernregelnLaden(status, dm), status.MNr);
    ImportSpeicher pool(dm.Daten());
    LernAnwendung a;
    a.bereichsart = BereicheSpeicher(dm.Daten()).bereichsart(bereichID);
    // Any nonzero number inside the company's Sachkonten range counts as a general-ledger account;
    // no database lookup is made.
    a.sachkonto = [&status](int k) { return k != 0 && IstImKontenbereich(status, k, Bereich::Sachkonten); };
    KontenSpeicher konten(dm.Archiv());
    // Caches the direct-debit answer per account, since the matching may ask about the same
    // account for many rows. The lambda captures the hash and konten by reference.
    QHash<int, bool> einzug;
    a.bankeinzug = [&](int k) {
        auto it = einzug.find(k);
        if (it == einzug.end())
            it = einzug.insert(k, konten.bankeinzug(status.MNr, k));
        return it.value();
    };
    // Reading the rows, matching and writing all happen inside one transaction on the data
    // database. The count returned is the number of changed rows, not the number of rows read.
    storage::Transaktion t(dm.Daten());
    const QList<LernPoolZeile> geaendert = LernregelnAnwenden(regeln, pool.lernZeilen(bereichID, monat, jahr), a);
    for (const LernPoolZeile& z : geaendert)
        pool.lernErgebnisSchreiben(z);
    t.bestaetigen();
    return int(geaendert.size());
}

QString PoolZuordnungAusRegel(storage::TDataModule1& dm, int poolID, const LernEintrag& regel)
{
    // Records the rule's text key name, result account and ID on the row, with no text or tax key.
    // Nothing is checked, so the result is always empty.
    ImportSpeicher(dm.Daten()).zuordnungSchreiben(poolID, regel.TSName, regel.ergebnisKonto(), regel.ID, 0, nullptr, nullptr);
    return QString();
}

QString PoolZuordnungManuell(const ProgrammStatus& status, storage::TDataModule1& dm, int poolID, const QString& kontoTs, const QString& text,
                             const QString& steuer)
{
    tTextschluessel ts;
    const QString eingabe = kontoTs.trimmed();
    int konto = 0;
    QString tsName;
    // A text key name is tried first, so an input that is both a key name and a number is taken as
    // the key.
    if (!eingabe.isEmpty() && TextschluesselSpeicher(dm.Archiv()).lesen(eingabe, ts)) {
        konto = ts.Konto;
        tsName = ts.TSName;
    } else {
        // Otherwise the input must be a nonzero number naming an account that exists for the
        // company. For example, "abc", "0" or an empty input is refused.
        bool zahl = false;
        konto = eingabe.toInt(&zahl);
        if (!zahl || konto == 0 || !KontenSpeicher(dm.Archiv()).vorhanden(status.MNr, konto))
            return QStringLiteral("Textschlüssel oder Konto nicht gefunden!");
    }
    // tsName stays empty when an account number was given.
    ImportSpeicher(dm.Daten()).zuordnungSchreiben(poolID, tsName, konto, 0, 2, &text, &steuer);
    return QString();
}

QString LernEintragBeschriftung(const LernEintrag& r)
{
    return r.Suchtext.isEmpty() ? r.Suchbetrag.text() : r.Suchtext;
}

QString LernEintragSpeichern(const ProgrammStatus& status, storage::TDataModule1& dm, const LernEingabe& e, int& id)
{
    // The checks run in order, and the first one that fails decides the message.
    if (status.NurLesen)
        return QStringLiteral("Sie haben hierfür keine Berechtigung!");
    if (e.suchtext.contains(QLatin1Char('"')) || e.suchtext2.contains(QLatin1Char('"')))
        return QStringLiteral("Das Zeichen (\") ist im Suchtext nicht erlaubt!");
    // For an amount search the amount must differ from a default Betrag; for the other kinds the
    // trimmed text must not be empty.
    if (e.suchart == Suchfeld::Betrag ? e.suchbetrag == Betrag() : e.suchtext.trimmed().isEmpty())
        return QStringLiteral("Geben Sie bitte einen Suchtext bzw. Suchbetrag ein!");
    bool zahl = false;
    const int konto = e.kontoTs.trimmed().toInt(&zahl);
    tTextschluessel ts;
    // A nonzero number is enough on its own, without checking that the account exists; otherwise
    // the trimmed input must name an existing text key.
    const bool tsGefunden = !e.kontoTs.trimmed().isEmpty() && TextschluesselSpeicher(dm.Archiv()).lesen(e.kontoTs.trimmed(), ts);
    if (!(zahl && konto != 0) && !tsGefunden)
        return QStringLiteral("Konto bzw. Textschlüssel konnte nicht gefunden werden!");
    LernSpeicher speicher(dm.Archiv());
    // Only new rules are checked for duplicates, so editing a rule never collides with itself. The
    // second condition takes no part in the check.
    if (e.ID < 0 && speicher.doppelt(status.MNr, e.bereichID, e.suchart, e.suchtext.trimmed(), e.suchbetrag))
        return QStringLiteral("Ein Lerneintrag für den Suchtext ist bereits vorhanden!");
    LernEintrag r;
    r.ID = e.ID;
    r.AngelegtVonMNr = status.MNr;
    r.ErstelltAm = QDateTime::currentDateTime();
    r.ErstelltVon = status.BenutzerName;
    r.Suchart = e.suchart;
    // An amount search also stores the amount's text as Suchtext, so ordering by Suchtext places
    // it.
    r.Suchtext = e.suchart == Suchfeld::Betrag ? e.suchbetrag.text() : e.suchtext.trimmed();
    r.Suchbetrag = e.suchart == Suchfeld::Betrag ? e.suchbetrag : Betrag();
    r.Suchart2 = e.suchart2;
    // An empty second amount stores an empty second text.
    r.Suchtext2 = e.suchart2 == Suchfeld::Betrag ? (e.suchbetrag2 == Betrag() ? QString() : e.suchbetrag2.text()) : e.suchtext2.trimmed();
    r.Suchbetrag2 = e.suchart2 == Suchfeld::Betrag ? e.suchbetrag2 : Betrag();
    // A '*' anywhere in the untrimmed text turns on the full search; amount searches never use it.
    r.SuchtextVollSuche = e.suchart != Suchfeld::Betrag && e.suchtext.contains(QLatin1Char('*'));
    // A number is an account, whatever a text key of that name says.
    r.Konto = zahl && konto != 0 ? konto : 0;
    // Without a number, tsGefunden is true here and ts holds the key. For example, an input naming
    // the key "MIETE" gives Konto 0 and that key's ID.
    r.TSID = zahl && konto != 0 ? -1 : ts.ID;
    r.Buchungstext = e.eigenerText ? e.buchungstext : QString();
    r.Steuer = e.steuer.left(1);
    r.Oeffentlich = e.oeffentlich;
    r.BereichID = e.bereichID < 0 ? -1 : e.bereichID;
    speicher.speichern(r);
    // speichern fills in the ID of a new rule, which the caller receives through id.
    id = r.ID;
    return QString();
}

} // namespace kivo

namespace kivo {

KontoTsVorschlag KontoTsVorschlagen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& kontoTs)
{
    KontoTsVorschlag v;
    const QString eingabe = kontoTs.trimmed();
    bool zahl = false;
    const int konto = eingabe.toInt(&zahl);
    KontenSpeicher konten(dm.Archiv());
    // A nonzero number is looked up as a general-ledger account first, then as a personal account
    // of the company. "0" and text inputs go to the text key lookup.
    if (zahl && konto != 0) {
        v.konto = konto;
        tSachkonto s;
        tPersonenkonto p;
        if (konten.sachkontoLesen(konto, s)) {
            v.gefunden = true;
            v.text = s.Bezeichnung;
            v.steuer = s.Steuer;
        } else if (konten.personenkontoLesen(status.MNr, konto, p)) {
            v.gefunden = true;
            v.text = p.Bezeichnung;
            v.steuerAenderbar = false;
        }
    } else if (!eingabe.isEmpty()) {
        tTextschluessel ts;
        if (TextschluesselLesen(dm, eingabe, ts)) {
            v.gefunden = true;
            v.konto = ts.Konto;
            v.text = ts.Buchungstext;
            v.steuer = ts.Steuer;
            // The tax key stays editable unless the key's account is a supplier account.
            v.steuerAenderbar = !IstLieferantenkonto(ts.Konto);
        }
    }
    // The booking texts are fetched even when nothing was found, using the typed number or 0 as
    // the account. If neither an account name nor a key text was found, the first of these texts
    // becomes the proposal.
    v.texte = TextschluesselSpeicher(dm.Archiv()).buchungstexte(v.konto, eingabe);
    if (v.text.isEmpty() && !v.texte.isEmpty())
        v.text = v.texte.first();
    return v;
}

} // namespace kivo
