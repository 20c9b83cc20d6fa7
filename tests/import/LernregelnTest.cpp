/*
 * Checks which learning rules match a pool row and what applying them does to a list of rows. The
 * helpers regel and zeile fill only the fields the cases need. Every rule is created by company
 * 50240, and the same number is passed to Lernregeln, so the scope cases change only the creator,
 * the public flag or the area. Treffer builds one Lernregeln per case from a single rule and
 * expects exactly one match or none. Anwenden runs three rules over six rows and checks the rows
 * that come back.
 */
#include "import/Lernregeln.h"
#include "TestHilfen.h"

using namespace kivo;

namespace {

LernEintrag regel(int id, int art, const char* text, int konto, const char* steuer = "3")
{
    LernEintrag r;
    r.ID = id;
    r.AngelegtVonMNr = QStringLiteral("50240");
    r.Suchart = art;
    r.Suchtext = QString::fromUtf8(text);
    // A "*" marks a whole-field pattern, but the cases show that only the payee treats it so; in
    // the purpose "Rg*1" is matched as plain text.
    r.SuchtextVollSuche = r.Suchtext.contains(QLatin1Char('*'));
    r.Konto = konto;
    r.Steuer = QString::fromLatin1(steuer);
    // Private by default, so a rule matches only for its own creator's company.
    r.Oeffentlich = false;
    return r;
}

// Every row has 5000 cents on account 1800; the amount rule relies on this amount.
LernPoolZeile zeile(const char* empfaenger, const char* zweck = "", int bereich = 2)
{
    LernPoolZeile z;
    z.ID = 1;
    z.bereich = bereich;
    z.konto = 1800;
    z.betrag = Cent(5000);
    z.empfaenger = QString::fromUtf8(empfaenger);
    z.verwendung = QString::fromUtf8(zweck);
    z.ursprung = z.empfaenger;
    z.steuer = QStringLiteral("0");
    return z;
}

} // namespace

// Which rules match a row: case ignored, double quotes dropped, whole-field
// patterns only for the payee, scope by company, public flag and area.
TEST(Lernregeln, Treffer)
{
    LernEintrag fremd = regel(5, Suchfeld::Empfaenger, "Miete", 6310);
    fremd.AngelegtVonMNr = QStringLiteral("99999");
    LernEintrag fremdOeffentlich = fremd;
    fremdOeffentlich.ID = 6;
    fremdOeffentlich.Oeffentlich = true;
    LernEintrag bereich7 = regel(7, Suchfeld::Empfaenger, "Miete", 6310);
    bereich7.BereichID = 7;
    LernEintrag kaputt = regel(8, Suchfeld::Empfaenger, "Miete", 6310);
    kaputt.defekt = true;
    LernEintrag zweiBedingungen = regel(9, Suchfeld::Empfaenger, "Stadtwerke", 6325);
    zweiBedingungen.Suchart2 = Suchfeld::Verwendung;
    zweiBedingungen.Suchtext2 = QStringLiteral("Strom");
    struct Fall {
        const char* name;
        LernEintrag r;
        LernPoolZeile z;
        bool passt;
    };
    // "*GmbH" must cover the whole payee, so "Muster GmbH" matches and "GmbH Muster" does not; a
    // rule with two conditions needs both.
    const Fall faelle[] = {
        {"Groß/klein", regel(1, Suchfeld::Empfaenger, "Miete", 6310), zeile("Hausverwaltung MIETE GmbH"), true},
        {"Anführungszeichen", regel(1, Suchfeld::Empfaenger, "Muster GmbH", 6310), zeile("\"Muster\" GmbH"), true},
        {"Muster passt", regel(1, Suchfeld::Empfaenger, "*GmbH", 4400), zeile("Muster GmbH"), true},
        {"Muster passt nicht", regel(1, Suchfeld::Empfaenger, "*GmbH", 4400), zeile("GmbH Muster"), false},
        {"Muster in der Mitte", regel(1, Suchfeld::Empfaenger, "M*r G*H", 4400), zeile("Muster GmbH"), true},
        {"Stern im Zweck ist ein Zeichen", regel(1, Suchfeld::Verwendung, "Rg*1", 4400), zeile("x", "Rg*1 vom März"), true},
        {"Stern im Zweck, kein Muster", regel(1, Suchfeld::Verwendung, "Rg*1", 4400), zeile("x", "Rg 41"), false},
        {"anderes Feld", regel(1, Suchfeld::Verwendung, "Miete", 6310), zeile("Miete GmbH", "Januar"), false},
        {"überall", regel(1, Suchfeld::Ueberall, "januar", 6310), zeile("Miete GmbH", "Januar"), true},
        {"fremder Betrieb", fremd, zeile("Miete"), false},
        {"fremder Betrieb, öffentlich", fremdOeffentlich, zeile("Miete"), true},
        {"anderer Bereich", bereich7, zeile("Miete", "", 8), false},
        {"eigener Bereich", bereich7, zeile("Miete", "", 7), true},
        {"defekte Regel", kaputt, zeile("Miete"), false},
        {"zweite Bedingung erfüllt", zweiBedingungen, zeile("Stadtwerke Bonn", "Strom März"), true},
        {"zweite Bedingung nicht", zweiBedingungen, zeile("Stadtwerke Bonn", "Gas März"), false},
    };
    for (const Fall& f : faelle) {
        // The second argument is the current company; rules of company 99999 match only when
        // marked public.
        const Lernregeln regeln({f.r}, QStringLiteral("50240"));
        EXPECT_EQ(regeln.passende(f.z).size() == 1, f.passt) << f.name;
    }
    // An amount rule with an empty text matches when Suchbetrag equals the row's 5000 cents.
    LernEintrag betrag = regel(1, Suchfeld::Betrag, "", 6855);
    betrag.Suchbetrag = Cent(5000);
    EXPECT_EQ(Lernregeln({betrag}, QStringLiteral("50240")).passende(zeile("x")).size(), 1);
}

// Applying rules to rows: one match assigns, two reset (and keep a row's
// chosen rule while it still matches), a rule that stops matching resets
// its rows, hand-assigned rows stay; bank lines against a customer carry
// tax key "0".
TEST(Lernregeln, Anwenden)
{
    const QList<LernEintrag> liste = {regel(1, Suchfeld::Empfaenger, "Miete", 6310, "9"), regel(2, Suchfeld::Empfaenger, "GmbH", 4400),
                                      regel(3, Suchfeld::Empfaenger, "Café", 20300)};
    const Lernregeln regeln(liste, QStringLiteral("50240"));
    LernAnwendung a;
    a.bereichsart = 2;
    // Accounts from 1 to 9999 count as general ledger accounts; 20300 is the only account marked
    // for direct debit.
    a.sachkonto = [](int k) { return k > 0 && k < 10000; };
    a.bankeinzug = [](int k) { return k == 20300; };

    LernPoolZeile eins = zeile("Hausverwaltung");
    eins.ID = 1;
    // "Miete Hausverwaltung" fits only rule 1, so the row gets 6310 and tax key "9" from the rule.
    eins.empfaenger = QStringLiteral("Miete Hausverwaltung");
    // "Miete GmbH" fits rules 1 and 2, so the account is reset and the count is 2.
    LernPoolZeile zwei = zeile("Miete GmbH");
    zwei.ID = 2;
    LernPoolZeile gewaehlt = zwei;
    gewaehlt.ID = 3;
    // Same text, but the chosen rule 2 still matches, so it keeps 4400.
    gewaehlt.lernID = 2;
    LernPoolZeile verwaist = zeile("Niemand");
    verwaist.ID = 4;
    // Rule 9 is not in the list, so gkonto 1234 and lernID are reset to 0.
    verwaist.lernID = 9;
    verwaist.gkonto = 1234;
    LernPoolZeile vonHand = zeile("Miete");
    vonHand.ID = 5;
    // Set by hand: no row with ID 5 comes back. Five rows are returned for six inputs, and e[4] is
    // ID 6.
    vonHand.infoArt = 2;
    vonHand.gkonto = 1111;
    // Matches rule 3 with account 20300, which is outside the ledger range and a direct-debit
    // account; the tax key becomes "0" instead of the rule's "3".
    LernPoolZeile kunde = zeile("Café am Markt");
    kunde.ID = 6;
    const QList<LernPoolZeile> e = LernregelnAnwenden(regeln, {eins, zwei, gewaehlt, verwaist, vonHand, kunde}, a);
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].gkonto, 6310);
    EXPECT_EQ(e[0].steuer, QStringLiteral("9"));
    EXPECT_EQ(e[0].lernID, 1);
    EXPECT_EQ(e[1].gkonto, 0);
    EXPECT_EQ(e[1].anzahlLerneintraege, 2);
    EXPECT_EQ(e[2].gkonto, 4400);
    EXPECT_EQ(e[2].lernID, 2);
    EXPECT_EQ(e[3].gkonto, 0);
    EXPECT_EQ(e[3].lernID, 0);
    EXPECT_EQ(e[4].ID, 6);
    EXPECT_EQ(e[4].gkonto, 20300);
    EXPECT_EQ(e[4].steuer, QStringLiteral("0"));
    EXPECT_TRUE(e[4].bankeinzug);
}
