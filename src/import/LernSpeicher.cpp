/*
 * Stores the learning rules in the LernEintraege table of the archive database. It reads the
 * company's own and the public rules together with their text key, inserts or updates a rule,
 * deletes one, and tests for a duplicate condition. The insert and the update share the column
 * list kSpalten and the values from werte, so the two must stay in the same order. The read
 * indices in regeln follow that order too.
 */
#include "import/LernSpeicher.h"
#include "import/Lernregeln.h"
#include "storage/Abfrage.h"

namespace kivo {

namespace {
// The columns of the table, stated once; the text key's name and account follow in reads.
const QString kSpalten = QStringLiteral(
    "AngelegtVonMNr, ErstelltAm, ErstelltVon, Suchart, Suchtext, Suchbetrag, Suchart2, Suchtext2, Suchbetrag2, SuchtextVollSuche, Konto, TSID, "
    "Buchungstext, Steuer, Oeffentlich, BereichID");

// Gives the values in exactly the order of kSpalten. A new column needs a change here, in
// kSpalten, in the insert's sixteen placeholders and in the indices of regeln.
QVariantList werte(const LernEintrag& r)
{
    return {r.AngelegtVonMNr, r.ErstelltAm, r.ErstelltVon, r.Suchart, r.Suchtext, QVariant::fromValue(r.Suchbetrag), r.Suchart2, r.Suchtext2,
            QVariant::fromValue(r.Suchbetrag2), r.SuchtextVollSuche, r.Konto, r.TSID, r.Buchungstext, r.Steuer, r.Oeffentlich, r.BereichID};
}
} // namespace

QList<LernEintrag> LernSpeicher::regeln(const QString& mnr)
{
    // Each column gets an "l." prefix, so "AngelegtVonMNr, ErstelltAm" becomes "l.AngelegtVonMNr,
    // l.ErstelltAm". Index 0 is the ID, 1 to 16 are the columns, and 17 to 19 are the text key's
    // name, account and ID.
    storage::Abfrage a(m_db, QStringLiteral("SELECT l.ID, %1, t.TSName, t.Konto, t.ID FROM LernEintraege l LEFT JOIN Textschluessel t ON t.ID = l.TSID "
                                            "WHERE l.AngelegtVonMNr=? OR l.Oeffentlich<>0 ORDER BY l.Suchtext, l.Suchbetrag")
                                 .arg(QString(kSpalten).replace(QStringLiteral(", "), QStringLiteral(", l.")).prepend(QStringLiteral("l."))));
    a.binden(1, mnr);
    QList<LernEintrag> liste;
    while (a.naechste()) {
        LernEintrag r;
        r.ID = int(a.ganzzahl(0));
        r.AngelegtVonMNr = a.text(1);
        r.ErstelltAm = a.zeitpunkt(2);
        r.ErstelltVon = a.text(3);
        r.Suchart = int(a.ganzzahl(4));
        r.Suchtext = a.text(5);
        r.Suchbetrag = a.betrag(6);
        r.Suchart2 = int(a.ganzzahl(7));
        r.Suchtext2 = a.text(8);
        r.Suchbetrag2 = a.betrag(9);
        r.SuchtextVollSuche = a.janein(10, false);
        r.Konto = int(a.ganzzahl(11));
        // A null TSID or BereichID reads as -1.
        r.TSID = int(a.ganzzahl(12, -1));
        r.Buchungstext = a.text(13);
        r.Steuer = a.text(14);
        r.Oeffentlich = a.janein(15, false);
        r.BereichID = int(a.ganzzahl(16, -1));
        r.TSName = a.text(17);
        r.tsKonto = int(a.ganzzahl(18));
        // A rule that points to a text key the left join did not find is marked broken.
        r.defekt = r.TSID >= 0 && a.istNull(19);
        liste << r;
    }
    return liste;
}

void LernSpeicher::speichern(LernEintrag& r)
{
    QVariantList w = werte(r);
    if (r.ID < 0) {
        storage::Abfrage a(m_db, QStringLiteral("INSERT INTO LernEintraege (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kSpalten));
        a.bindenAlle(w);
        a.ausfuehren();
        r.ID = int(m_db.letzteId());
        return;
    }
    QString zuweisung = kSpalten;
    // Turns the list into "AngelegtVonMNr=?, ..., BereichID=?". The ID is appended last for the
    // WHERE clause, so every stored field, the creator included, is overwritten.
    zuweisung.replace(QStringLiteral(", "), QStringLiteral("=?, ")).append(QStringLiteral("=?"));
    w << r.ID;
    m_db.ausfuehren(QStringLiteral("UPDATE LernEintraege SET %1 WHERE ID=?").arg(zuweisung), w);
}

void LernSpeicher::loeschen(int id)
{
    m_db.ausfuehren(QStringLiteral("DELETE FROM LernEintraege WHERE ID=?"), {id});
}

bool LernSpeicher::doppelt(const QString& mnr, int bereichID, int suchart, const QString& suchtext, Betrag suchbetrag)
{
    // COALESCE makes a stored null area match a bereichID of -1.
    const QString sicht = QStringLiteral("(AngelegtVonMNr=? OR Oeffentlich<>0) AND COALESCE(BereichID, -1)=?");
    // Amounts are compared directly in SQL, against rows whose search kind is 5 or 0.
    if (suchart == Suchfeld::Betrag)
        return m_db.einzelwert(QStringLiteral("SELECT COUNT(*) FROM LernEintraege WHERE %1 AND Suchbetrag=? AND (Suchart=5 OR Suchart=0)").arg(sicht),
                               {mnr, bereichID, QVariant::fromValue(suchbetrag)})
                   .toLongLong()
            > 0;
    // Compared as the matching compares: "Miete" and "MIETE" would match the same lines.
    const QString text = LernTextGefaltet(suchtext);
    // Texts are folded in code, not in SQL, so every visible text of the same kind or of kind 0 is
    // read. The loop stops at the first match.
    storage::Abfrage a(m_db, QStringLiteral("SELECT Suchtext FROM LernEintraege WHERE %1 AND (Suchart=? OR Suchart=0)").arg(sicht));
    a.bindenAlle({mnr, bereichID, suchart});
    while (a.naechste())
        if (LernTextGefaltet(a.text(0)) == text)
            return true;
    return false;
}

} // namespace kivo
