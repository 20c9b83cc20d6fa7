/*
 * Matches learned assignment rules against imported pool rows and writes the chosen rule's counter
 * account, text and tax key into them. The constructor folds each rule's search texts once and
 * splits whole-field patterns at "*", keeping m_vorbereitet parallel by index to m_regeln.
 * passende folds a row's fields the same way and tests scope and both conditions.
 * LernregelnAnwenden picks at most one rule per row, resets rows whose rule is lost or ambiguous,
 * and returns only the rows it touched.
 */
#include "import/Lernregeln.h"

namespace kivo {

QString LernTextGefaltet(QString t)
{
    // Quotes are removed before folding, so rule texts and row fields compare alike whatever their
    // quoting or case.
    t.remove(QLatin1Char('"'));
    return t.toCaseFolded();
}

namespace {

QString gefaltet(const QString& t) { return LernTextGefaltet(t); }

// The whole field against a pattern whose pieces lie between "*": the first
// piece starts the field, the last ends it, the others follow in order.
bool musterPasst(const QString& feld, const QStringList& teile)
{
    // A pattern without "*" splits into one piece, so the field must equal it exactly.
    if (teile.size() == 1)
        return feld == teile[0];
    // The length check keeps the first and last piece from overlapping: pieces "ab" and "ba"
    // against "aba" pass both end tests, but 3 < 4 rejects it.
    if (!feld.startsWith(teile.first()) || !feld.endsWith(teile.last()) || feld.size() < teile.first().size() + teile.last().size())
        return false;
    qsizetype pos = teile.first().size();
    const qsizetype ende = feld.size() - teile.last().size();
    // Middle pieces are found greedily from pos and must end before ende, the start of the last
    // piece. Example: pieces "a", "x", "z" against "axyz" give pos 1 and ende 3; "x" is found at
    // 1, and 1 + 1 <= 3 passes.
    for (int i = 1; i < teile.size() - 1; ++i) {
        const qsizetype p = feld.indexOf(teile[i], pos);
        if (p < 0 || p + teile[i].size() > ende)
            return false;
        pos = p + teile[i].size();
    }
    return true;
}

struct Felder {
    QString empfaenger, verwendung, kontonummer, vorgang;
    Betrag betrag;
};

// With Ueberall every field is tried and any hit matches; otherwise only the named field is. Only
// the payee uses the whole-field pattern; the other text fields are substring tests, and an
// unknown art matches nothing.
bool bedingung(int art, const QString& text, Betrag betrag, const QStringList* muster, const Felder& f)
{
    const bool ueberall = art == Suchfeld::Ueberall;
    if (ueberall || art == Suchfeld::Empfaenger) {
        if (muster ? musterPasst(f.empfaenger, *muster) : f.empfaenger.contains(text))
            return true;
    }
    if ((ueberall || art == Suchfeld::Verwendung) && f.verwendung.contains(text))
        return true;
    if ((ueberall || art == Suchfeld::Kontonummer) && f.kontonummer.contains(text))
        return true;
    if ((ueberall || art == Suchfeld::Buchungstext) && f.vorgang.contains(text))
        return true;
    return (ueberall || art == Suchfeld::Betrag) && f.betrag == betrag;
}

} // namespace

Lernregeln::Lernregeln(QList<LernEintrag> regeln, QString mnr) : m_regeln(std::move(regeln)), m_mnr(std::move(mnr))
{
    m_vorbereitet.reserve(m_regeln.size());
    for (const LernEintrag& r : m_regeln) {
        // muster stays empty unless the rule asks for whole-field search.
        Vorbereitet v{gefaltet(r.Suchtext), gefaltet(r.Suchtext2), {}};
        if (r.SuchtextVollSuche)
            v.muster = v.text1.split(QLatin1Char('*'));
        m_vorbereitet << v;
    }
}

QList<const LernEintrag*> Lernregeln::passende(const LernPoolZeile& z) const
{
    // The account number is case folded but keeps its quotes, unlike the other text fields.
    const Felder f{gefaltet(z.empfaenger), gefaltet(z.verwendung), z.kontonummer.toCaseFolded(), gefaltet(z.vorgangstext), z.betrag};
    QList<const LernEintrag*> treffer;
    for (int i = 0; i < m_regeln.size(); ++i) {
        const LernEintrag& r = m_regeln[i];
        // A rule with BereichID -1 applies in every area.
        if (r.defekt || (r.AngelegtVonMNr != m_mnr && !r.Oeffentlich) || (r.BereichID >= 0 && r.BereichID != z.bereich))
            continue;
        const Vorbereitet& v = m_vorbereitet[i];
        if (!bedingung(r.Suchart, v.text1, r.Suchbetrag, r.SuchtextVollSuche ? &v.muster : nullptr, f))
            continue;
        // The second condition counts only when its text is set, and it is always a substring or
        // amount test, never a pattern.
        if (!r.Suchtext2.isEmpty() && !bedingung(r.Suchart2, v.text2, r.Suchbetrag2, nullptr, f))
            continue;
        treffer << &r;
    }
    return treffer;
}

QString LernSteuer(int bereichsart, int konto, int gkonto, const QString& regelSteuer, const std::function<bool(int)>& sachkonto)
{
    if (bereichsart == 1 || bereichsart == 2)
        return sachkonto(konto) && sachkonto(gkonto) ? regelSteuer : QStringLiteral("0");
    return regelSteuer;
}

QList<LernPoolZeile> LernregelnAnwenden(const Lernregeln& regeln, const QList<LernPoolZeile>& zeilen, const LernAnwendung& a)
{
    QList<LernPoolZeile> geaendert;
    for (LernPoolZeile z : zeilen) {
        if (z.infoArt != 0 && z.gkonto != 0)
            continue;   // assigned by hand
        if (z.lernID == -1)
            continue;   // a collector booking assigned it: the line pays a payment run
        const QList<const LernEintrag*> treffer = regeln.passende(z);
        const LernEintrag* regel = nullptr;
        // A row that already names a rule keeps it while that rule still matches, even among
        // several matches.
        if (z.lernID >= 0)
            for (const LernEintrag* r : treffer)
                if (r->ID == z.lernID)
                    regel = r;
        if (!regel && treffer.size() == 1)
            regel = treffer.first();
        // Example: a row with lernID 7 that rule 7 no longer matches, no other rule matching and
        // infoArt not 2, is reset to counter account 0 and its imported text.
        const bool zuruecksetzen = !regel && (treffer.size() > 1 || (z.infoArt != 2 && z.lernID > 0));
        if (!regel && !zuruecksetzen)
            continue;
        // Cash and bank lines against a personal account carry no tax; otherwise the
        // rule's key, a blank one leaving the row's.
        auto steuerSetzen = [&](const QString& ergebnis) {
            // z.gkonto here is the value assigned just before the call, so each branch sets the
            // counter account before calling this; in a reset it is 0.
            if ((a.bereichsart == 1 || a.bereichsart == 2) && !(a.sachkonto(z.konto) && a.sachkonto(z.gkonto)))
                z.steuer = QStringLiteral("0");
            else if (!ergebnis.trimmed().isEmpty())
                z.steuer = ergebnis;
        };
        if (regel) {
            z.tsName = regel->TSName;
            z.gkonto = regel->ergebnisKonto();
            z.buchungstext = regel->Buchungstext.trimmed().isEmpty() ? z.ursprung : regel->Buchungstext;
            z.lernID = regel->ID;
            steuerSetzen(regel->Steuer);
        } else {
            z.tsName.clear();
            z.gkonto = 0;
            z.buchungstext = z.ursprung;
            z.lernID = 0;
            steuerSetzen(QString());
        }
        // The number of matching rules is stored whether or not one was applied.
        z.anzahlLerneintraege = int(treffer.size());
        // The direct-debit flag is refreshed only for a personal counter account on a row whose
        // flag did not come from the import.
        if (!z.zvAusImport && z.gkonto != 0 && !a.sachkonto(z.gkonto))
            z.bankeinzug = a.bankeinzug(z.gkonto);
        geaendert << z;
    }
    return geaendert;
}

} // namespace kivo
