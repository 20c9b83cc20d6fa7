/*
 * Backs the text-key maintenance form: it checks and saves form content, reads a stored key back
 * into the form, counts what a deletion affects and builds the filtered maintenance list. The form
 * keeps side and tax as list positions and entries; SeiteAusIndex, IndexAusSeite and
 * SteuerAusEintrag translate them to the stored letters and codes, so a key read by
 * TextschluesselFormularLesen and saved unchanged keeps its values. Keys are read from the
 * archive, while bookings and the split accounts of areas are read from the data file.
 */
#include "booking/ErfassungenSpeicher.h"
#include "booking/TextschluesselPflege.h"
#include "booking/BereicheSpeicher.h"
#include "booking/TextschluesselSpeicher.h"

#include "booking/Pruefungen.h"
#include "common/Datentypen.h"
#include "common/Kontenarten.h"
#include "common/Kontenbereichsgrenzen.h"
#include "storage/Datenbank.h"
#include "storage/DataModule.h"
#include "storage/Datenbank.h"

#include <QSet>

namespace kivo {


bool TSNameVergeben(storage::TDataModule1& dm, const QString& name, int eigeneID)
{
    return TextschluesselSpeicher(dm.Archiv()).nameVergeben(name, eigeneID);
}

// "9 text" gives "9", and a bare stored code such as "9" comes back unchanged.
QString SteuerAusEintrag(const QString& eintrag)
{
    // "  nicht belegt" starts with a blank: no key.
    return eintrag.section(QLatin1Char(' '), 0, 0).trimmed();
}

// Index 1 stores "E" and 2 stores "A"; 0 and -1 store an empty side.
QString SeiteAusIndex(int index)
{
    return index == 1 ? QStringLiteral("E") : index == 2 ? QStringLiteral("A") : QString();
}

// Inverse of SeiteAusIndex, trimmed and case-insensitive; anything other than E or A maps to 0,
// the not-preset entry.
int IndexAusSeite(const QString& seite)
{
    const QString s = seite.trimmed().toUpper();
    return s == QStringLiteral("E") ? 1 : s == QStringLiteral("A") ? 2 : 0;
}

TSPruefung TextschluesselPruefen(storage::TDataModule1& dm, const QString& mnr, const tTextschluesselFormular& f)
{
    TSPruefung p;
    auto fehler = [&](TSFeld feld, const QString& text) {
        p.ok = false;
        p.feld = feld;
        p.fehler = text;
    };
    const QString name = f.TSName.trimmed();
    // Only a non-empty trimmed name is checked against the other keys; a clash stops at once,
    // before any other check.
    if (!name.isEmpty() && TSNameVergeben(dm, name, f.ID)) {
        fehler(TSFeld::Name, QStringLiteral("Dieser Textschlüsselname ist bereits vergeben!"));
        return p;
    }
    // The character test stops at the first forbidden character. The checks after it may overwrite
    // its message, so the reported field is the last failing one; a bad name with no tax chosen
    // reports Steuer.
    for (QChar c : {QLatin1Char('+'), QLatin1Char('-'), QLatin1Char('?'), QLatin1Char('*')})
        if (name.contains(c)) {
            fehler(TSFeld::Name, QStringLiteral("Folgdende Zeichen sind nicht erlaubt: + - ? *"));
            break;
        }
    if (name.isEmpty())
        fehler(TSFeld::Name, QStringLiteral("Geben Sie bitte einen Textschlüsselnamen ein!"));
    if (f.seiteIndex < 0)
        fehler(TSFeld::Seite, QStringLiteral("Ungültige Erfassungsseite!"));
    if (!f.steuerGewaehlt)
        fehler(TSFeld::Steuer, QStringLiteral("Ungültige Steuer!"));
    if (!p.ok)
        return p;
    // The account is checked only once the form's own fields pass; account 0 means none and is not
    // looked up.
    if (f.Konto != 0 && !SachOderPersonenkontoVorhanden(dm, mnr, f.Konto)) {
        fehler(TSFeld::Konto, QStringLiteral("Das Konto ist nicht vorhanden!"));
        return p;
    }
    // The question arises only for a key without split accounts on a cost-supplier account, and it
    // leaves ok true.
    p.kostenkontoFragen = f.Aufteilungskonten.isEmpty() && IstKostenLieferantenkonto(f.Konto);
    return p;
}

int TextschluesselSpeichern(storage::TDataModule1& dm, const QString& mnr, const tTextschluesselFormular& f)
{
    tTextschluessel ts;
    ts.ID = f.ID;
    ts.TSName = f.TSName.trimmed();
    // With Stammtext the text is stored empty, which TextschluesselFormularLesen reads back as
    // Stammtext.
    ts.Buchungstext = f.Stammtext ? QString() : f.Buchungstext;
    ts.Betrag = f.Betrag;
    ts.Buchungsseite = SeiteAusIndex(f.seiteIndex);
    // The "  nicht belegt" entry stores an empty key.
    ts.Steuer = SteuerAusEintrag(f.steuerEintrag);
    ts.Konto = f.Konto;
    ts.Oeffentlich = f.Oeffentlich;
    // The key stores a hide flag, so the form's show flag is inverted here and again on reading.
    ts.ArchivAufteilungsKontenAusblenden = !f.ArchivAufteilungskontenAnzeigen;
    ts.ErstesAufteilungskontoHauptkonto = f.ErstesAufteilungskontoHauptkonto;
    ts.AngelegtVonMNr = mnr;
    ts.Aufteilungskonten = f.Aufteilungskonten;
    TextschluesselSpeicher speicher(dm.Archiv());
    // ID -1 inserts the key and returns the ID the store gives it; otherwise the key is updated
    // and its own ID is returned.
    if (ts.ID < 0)
        return speicher.anlegen(ts);
    speicher.aendern(ts);
    return ts.ID;
}

bool TextschluesselFormularLesen(storage::TDataModule1& dm, const QString& name, tTextschluesselFormular& f)
{
    tTextschluessel ts;
    // When no key has that name, f is left untouched.
    if (!TextschluesselSpeicher(dm.Archiv()).lesen(name, ts))
        return false;
    f = tTextschluesselFormular();
    f.ID = ts.ID;
    f.TSName = ts.TSName;
    f.Buchungstext = ts.Buchungstext;
    f.Stammtext = f.Buchungstext.isEmpty();
    f.Betrag = ts.Betrag;
    f.seiteIndex = IndexAusSeite(ts.Buchungsseite);
    f.steuerEintrag = ts.Steuer;
    // steuerGewaehlt is set so that a loaded key passes the tax check; steuerEintrag holds the
    // bare code, which SteuerAusEintrag returns unchanged.
    f.steuerGewaehlt = true;
    f.Konto = ts.Konto;
    f.Oeffentlich = ts.Oeffentlich;
    f.ArchivAufteilungskontenAnzeigen = !ts.ArchivAufteilungsKontenAusblenden;
    f.ErstesAufteilungskontoHauptkonto = ts.ErstesAufteilungskontoHauptkonto;
    f.Aufteilungskonten = ts.Aufteilungskonten;
    return true;
}

int LerneintraegeZumTextschluessel(storage::TDataModule1& dm, int tsID)
{
    return TextschluesselSpeicher(dm.Archiv()).lerneintraege(tsID);
}

int ErfassungenZumTextschluessel(storage::TDataModule1& dm, const QString& name)
{
    return ErfassungenSpeicher(dm.Daten()).mitTextschluessel(name);
}

QString TextschluesselLoeschenFrage(const QString& name, int lerneintraege, int erfassungen)
{
    QString text = QStringLiteral("Sind Sie sicher, dass Sie den Textschlüssel \"%1\" löschen möchten?").arg(name);
    // Each note is added only for a count above zero, the bookings note before the learning-entry
    // warning; with both counts zero, only the question remains.
    if (erfassungen > 0)
        text += QStringLiteral("\n\n%1 Erfassungen verwenden den Textschlüssel; sie behalten seinen Namen.").arg(erfassungen);
    if (lerneintraege > 0)
        text += QStringLiteral("\n\n(Achtung: Es wurden Lerneinträge gefunden, die auf\nden Textschlüssel \"%1\" verweisen. Diese werden auch gelöscht!)")
                    .arg(name);
    return text;
}

void TextschluesselLoeschen(storage::TDataModule1& dm, int tsID)
{
    TextschluesselSpeicher(dm.Archiv()).loeschen(tsID);
}

QList<TextschluesselZeile> TextschluesselPflegeliste(storage::TDataModule1& dm, const QString& mnr, TSFilter filter, bool nurVerwendete,
                                                     const QString& suche, const QList<tKontenbereich>& verborgeneBereiche)
{
    QStringList bedingungen;
    QVariantList werte;
    // Account ranges per filter: Sonstige and OhneKonto both include keys without account (NULL),
    // and Sonstige also includes every account below 10000.
    switch (filter) {
    case TSFilter::Lieferanten: bedingungen << QStringLiteral("t.Konto BETWEEN 90000 AND 99999"); break;
    case TSFilter::KostenLieferanten: bedingungen << QStringLiteral("t.Konto BETWEEN 80000 AND 89999"); break;
    case TSFilter::Kunden: bedingungen << QStringLiteral("t.Konto BETWEEN 10000 AND 69999"); break;
    case TSFilter::Sonstige: bedingungen << QStringLiteral("(t.Konto IS NULL OR t.Konto < 10000)"); break;
    case TSFilter::OhneKonto: bedingungen << QStringLiteral("(t.Konto IS NULL OR t.Konto = 0)"); break;
    case TSFilter::Alle: break;
    }
    if (nurVerwendete)
        bedingungen << QStringLiteral("t.Verwendet<>0");
    // Each hidden area adds one exclusion with its bounds as bound values; COALESCE counts a key
    // without account as account 0, so an area containing 0 hides those keys too.
    for (const auto& b : verborgeneBereiche) {
        bedingungen << QStringLiteral("NOT (COALESCE(t.Konto, 0) BETWEEN ? AND ?)");
        werte << b.KontoVon << b.KontoBis;
    }
    QList<TextschluesselZeile> liste;
    // Several rows of one key can come back when an account is held twice; each key once.
    QSet<int> gesehen;
    const QString s = suche.trimmed();
    // All conditions are joined with AND; with no conditions, an empty text is passed to the
    // store.
    for (const auto& [ts, kontoName] : TextschluesselSpeicher(dm.Archiv()).liste(mnr, bedingungen.join(QStringLiteral(" AND ")), werte)) {
        // An ID is marked only after its row passes the search, so a later row of the same key
        // with another account name can still match.
        if (gesehen.contains(ts.ID))
            continue;
        TextschluesselZeile z;
        z.ID = ts.ID;
        z.TSName = ts.TSName;
        // A key without its own text shows its account's name, and the search covers that name as
        // well.
        z.Erfassungstext = ts.Buchungstext.isEmpty() ? kontoName : ts.Buchungstext;
        z.Betrag = ts.Betrag;
        z.Buchungsseite = ts.Buchungsseite;
        z.Steuer = ts.Steuer;
        z.Konto = ts.Konto;
        z.Konto2 = ts.Konto2;
        z.Oeffentlich = ts.Oeffentlich;
        z.Verwendet = ts.Verwendet;
        if (!s.isEmpty()) {
            // The account number is matched as a substring, so "900" finds account 90012, and a
            // key without account shows as 0 and matches a search for "0".
            const bool treffer = z.Erfassungstext.contains(s, Qt::CaseInsensitive) || z.TSName.contains(s, Qt::CaseInsensitive)
                                 || QString::number(z.Konto).contains(s) || kontoName.contains(s, Qt::CaseInsensitive);
            if (!treffer)
                continue;
        }
        gesehen.insert(z.ID);
        liste.append(z);
    }
    return liste;
}

bool TextschluesselInMaske(const ProgrammStatus& status, int bereichsart, bool aufteilungAktiv, int konto)
{
    // During a split the account area decides, not the selection mode; modes other than 3, 4 and 5
    // offer every key.
    if (aufteilungAktiv)
        return IstImKontenbereich(status, konto, Bereich::Sachkonten);
    switch (bereichsart) {
    case 3: return IstLieferantenkonto(konto);
    case 4: return IstKundenkonto(konto);
    case 5: return IstKostenLieferantenkonto(konto);
    default: return true;
    }
}

QList<int> AufteilungskontenBereichLesen(storage::TDataModule1& dm, int bereichID)
{
    return BereicheSpeicher(dm.Daten()).aufteilungskonten(bereichID);
}

void AufteilungskontenBereichSpeichern(storage::TDataModule1& dm, int bereichID, const QList<int>& konten)
{
    // The replaced split accounts are confirmed only after aufteilungskontenSetzen returns.
    storage::Transaktion t(dm.Daten());
    BereicheSpeicher(dm.Daten()).aufteilungskontenSetzen(bereichID, konten);
    t.bestaetigen();
}

} // namespace kivo
