#include "import/CamtLeser.h"
#include "import/CamtTeilung.h"
#include "backup/ZipLesen.h"
#include "import/CsvLeser.h"
#include "common/Vorkommen.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <array>
#include <thread>

#include <algorithm>

namespace kivo {

namespace {

bool camtBetrag(QStringView t, Betrag& betrag)
{
    t = t.trimmed();
    return !t.startsWith(QLatin1Char('-')) && !t.startsWith(QLatin1Char('+')) && PunktDezimalLesen(t, betrag);
}

// "2026-03-02", also the date part of a date and time.
QDate camtDatum(QStringView t)
{
    t = t.trimmed();
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return QDate();
    bool ok1 = false, ok2 = false, ok3 = false;
    const QDate d(t.left(4).toInt(&ok1), t.mid(5, 2).toInt(&ok2), t.mid(8, 2).toInt(&ok3));
    return ok1 && ok2 && ok3 ? d : QDate();
}

struct Partei {
    QString name, iban, andereKennung, bic;
    int transaktion = -1;   // the transaction of a batch the fields were taken from
    bool leer() const { return name.isEmpty() && iban.isEmpty() && andereKennung.isEmpty(); }
};

struct Eintrag {
    Betrag betrag;
    bool gutschrift = true;
    bool storno = false;
    bool gebucht = true;
    QDate buchungstag, valuta;
    QString zusatzinfo, bankcode;
    Partei zahler, empfaenger;
    QStringList zweck;
};

struct Auszug {
    QString iban, andereKennung, nummer;
    QDate erstellt;
    qsizetype ersterUmsatz = 0;   // where its entries begin in the file's list
    bool anfangGelesen = false, endeGelesen = false;
    Betrag anfang, ende;
};

// The elements the reader looks at; every other name is Anderes.
enum Tag : quint8 {
    Anderes, Stmt, Rpt, Ntry, Bal, Amt, CdtDbtInd, RvslInd, Sts, Cd, BookgDt, ValDt, Dt, DtTm, AddtlNtryInf, AddtlTxInf, Prtry,
    BkTxCd, Ustrd, RltdPties, RltdAgts, UltmtDbtr, UltmtCdtr, Dbtr, DbtrAcct, DbtrAgt, Cdtr, CdtrAcct, CdtrAgt, Nm, IBAN, Id, Othr,
    BIC, BICFI, CdOrPrtry, Acct, Svcr, ElctrncSeqNb, LglSeqNb, TxDtls, Ccy, Ntfctn, CreDtTm, TagAnzahl
};

// The names by tag; views on them live as long as the program.
const QStringList& tagNamen()
{
    static const QStringList namenText = [] {
        QStringList l;
        for (const char* n : {"", "Stmt", "Rpt", "Ntry", "Bal", "Amt", "CdtDbtInd", "RvslInd", "Sts", "Cd", "BookgDt", "ValDt", "Dt", "DtTm",
                              "AddtlNtryInf", "AddtlTxInf", "Prtry", "BkTxCd", "Ustrd", "RltdPties", "RltdAgts", "UltmtDbtr", "UltmtCdtr",
                              "Dbtr", "DbtrAcct", "DbtrAgt", "Cdtr", "CdtrAcct", "CdtrAgt", "Nm", "IBAN", "Id", "Othr", "BIC", "BICFI",
                              "CdOrPrtry", "Acct", "Svcr", "ElctrncSeqNb", "LglSeqNb", "TxDtls", "Ccy", "Ntfctn", "CreDtTm"})
            l << QString::fromLatin1(n);
        return l;
    }();
    return namenText;
}

Tag tagVon(QStringView n)
{
    const QStringList& namenText = tagNamen();
    static const QHash<QStringView, Tag> tags = [&namenText] {
        QHash<QStringView, Tag> h;
        for (int i = 1; i < TagAnzahl; ++i)
            h.insert(QStringView(namenText[i]), Tag(i));
        return h;
    }();
    return tags.value(n, Anderes);
}

// Where the reader is: the tags from the document element down, and how
// many of each are open (so "inside an entry" is one look-up).
class Pfad {
public:
    void rein(Tag t)
    {
        m_tags.append(t);
        ++m_offen[t];
    }
    void raus()
    {
        if (m_tags.isEmpty())
            return;
        --m_offen[m_tags.back()];
        m_tags.removeLast();
    }
    // The n-th tag above the current element (0 = the element itself).
    Tag oben(int n) const { return n < m_tags.size() ? m_tags[m_tags.size() - 1 - n] : Anderes; }
    bool unter(Tag t) const { return m_offen[t] > 0; }
    qsizetype tiefe() const { return m_tags.size(); }
    // The innermost open element the reader knows by name.
    QString innerstesBekanntes() const
    {
        for (qsizetype i = m_tags.size() - 1; i >= 0; --i)
            if (m_tags[i] != Anderes)
                return tagNamen()[m_tags[i]];
        return QStringLiteral("Document");
    }

private:
    QVarLengthArray<Tag, 32> m_tags;
    std::array<int, TagAnzahl> m_offen{};
};

// Deeper than any statement's elements go (about 15 levels); a document
// nesting further is no statement, and its depth would only cost memory.
constexpr qsizetype kGroessteTiefe = 64;

QString waehrungsFehler(QStringView waehrung)
{
    return QStringLiteral("Die camt-Datei enthält einen Kontoauszug in der Währung \"%1\"; importiert werden nur Kontoauszüge in Euro (EUR).")
        .arg(waehrung);
}

class CamtReader {
public:
    // gesehen holds the statements already read (of other documents of the same archive, say).
    CamtReader(Mt940Datei& datei, QSet<QString>& gesehen) : m_datei(datei), m_r(&m_reader), m_gesehen(gesehen) {}
    CamtArt art() const { return m_art; }
    // Per transaction read, its statement's identification (see CamtLesen).
    QStringList& kennungen() { return m_kennungen; }
    // Reads the next bytes of the document; false once it cannot be read
    // right (the rest need not be read then).
    bool zufuehren(QByteArrayView stueck);
    // All bytes given: the error when the document is not well-formed (a
    // document cut short included) or cannot be read right, and its message.
    QXmlStreamReader::Error abschliessen(QString* fehler);
    // The pieces as one document, from zufuehren to abschliessen.
    QXmlStreamReader::Error lesen(const QList<QByteArrayView>& teile, QString* fehler);
    // After abschliessen: whether the document ended right after a
    // statement's end tag at the depth of the statements, zeichen UTF-16
    // characters in.
    bool endetNachAuszug(qint64 zeichen) const
    {
        return !m_zufuhr.offen() && m_pfad.tiefe() == 2 && m_zeichenNachAuszug >= 0 && m_zeichenNachAuszug + m_zufuhr.entfernteZeichen() == zeichen;
    }

private:
    void tokens();
    void blatt(Tag tag, QStringView text);
    void parteiFeld(Partei& p, Tag tag, QStringView text);
    void eintragAbschliessen();
    void auszugAbschliessen();
    void betragLesen(QStringView text, Betrag& betrag);
    void waehrungPruefen(QStringView waehrung);
    // Stops reading with a message that names the line.
    void abbrechen(const QString& text);

    Mt940Datei& m_datei;
    QXmlStreamReader m_reader;
    QXmlStreamReader* m_r;
    XmlZufuhr m_zufuhr;
    QSet<QString>& m_gesehen;
    CamtArt m_art = CamtArt::Kontoauszug;
    QStringList m_kennungen;
    QString auszugsKennung() const;
    Pfad m_pfad;
    Auszug m_auszug;
    Eintrag m_eintrag;
    int m_transaktion = 0;
    Betrag m_saldo;
    QString m_saldoArt, m_saldoZeichen, m_saldoWaehrung;
    Betrag m_saldoBetrag;
    qint64 m_zeichenNachAuszug = -1;
};

void CamtReader::abbrechen(const QString& text)
{
    if (!m_r->hasError() || m_r->error() == QXmlStreamReader::PrematureEndOfDocumentError)
        m_r->raiseError(QStringLiteral("Die camt-Datei ist in Zeile %1 nicht lesbar: %2").arg(m_zufuhr.zeileImOriginal(m_r->lineNumber())).arg(text));
}

void CamtReader::betragLesen(QStringView text, Betrag& betrag)
{
    if (!camtBetrag(text, betrag))
        abbrechen(QStringLiteral("der Betrag \"%1\" ist kein Betrag oder größer als der größte Betrag (%2).")
                      .arg(text.trimmed().left(40), Cent(Betrag::kMaxCent).text()));
}

void CamtReader::waehrungPruefen(QStringView waehrung)
{
    waehrung = waehrung.trimmed();
    if (!waehrung.isEmpty() && waehrung != QLatin1String("EUR"))
        abbrechen(waehrungsFehler(waehrung));
}

QXmlStreamReader::Error CamtReader::lesen(const QList<QByteArrayView>& teile, QString* fehler)
{
    // Room for every entry up front: growing the list copies each one again.
    // An entry takes a hundred bytes at the least, whatever the tags claim.
    qsizetype ntry = 0, bytes = 0;
    for (const QByteArrayView teil : teile) {
        ntry += Vorkommen(teil, "Ntry>");
        bytes += teil.size();
    }
    m_datei.umsaetze.reserve(m_datei.umsaetze.size() + qMin(ntry / 2, bytes / 100));
    constexpr qsizetype kStueck = 256 * 1024;
    for (const QByteArrayView teil : teile)
        for (qsizetype i = 0; i < teil.size(); i += kStueck)
            if (!zufuehren(teil.sliced(i, qMin(kStueck, teil.size() - i))))
                return abschliessen(fehler);
    return abschliessen(fehler);
}

bool CamtReader::zufuehren(QByteArrayView stueck)
{
    if (m_r->hasError() && m_r->error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return false;
    m_zufuhr.geben(*m_r, stueck);
    tokens();
    if (m_zufuhr.zuLang())
        abbrechen(QStringLiteral("ein Text oder Abschnitt ist länger als %1 KB; so lang ist kein Feld eines Kontoauszugs.").arg(XmlZufuhr::kLaengsterText / 1024));
    return !m_r->hasError() || m_r->error() == QXmlStreamReader::PrematureEndOfDocumentError;
}

void CamtReader::tokens()
{
    QXmlStreamReader& r = *m_r;
    while (!r.atEnd()) {
        const auto art = r.readNext();
        if (r.hasError())
            return;   // more bytes to come, or a fault
        if (art == QXmlStreamReader::StartElement) {
            const Tag tag = tagVon(r.name());
            m_pfad.rein(tag);
            if (m_pfad.tiefe() > kGroessteTiefe) {
                abbrechen(QStringLiteral("das Element \"%1\" ist tiefer verschachtelt, als ein Kontoauszug es erlaubt.").arg(r.name()));
                break;
            }
            if (m_pfad.tiefe() == 1) {
                const QStringView ns = r.namespaceUri();
                m_art = ns.contains(QLatin1String("camt.052")) ? CamtArt::Umsatzbericht
                    : ns.contains(QLatin1String("camt.054"))   ? CamtArt::Benachrichtigung
                                                                : CamtArt::Kontoauszug;
            }
            if (tag == Stmt || tag == Rpt || tag == Ntfctn) {
                m_auszug = Auszug();
                m_auszug.ersterUmsatz = m_datei.umsaetze.size();
                m_saldo = Betrag();
            } else if (tag == Ntry) {
                m_eintrag = Eintrag();
                m_transaktion = 0;
            } else if (tag == TxDtls) {
                ++m_transaktion;
            } else if (tag == Bal) {
                m_saldoArt.clear();
                m_saldoZeichen.clear();
                m_saldoWaehrung.clear();
                m_saldoBetrag = Betrag();
            } else if (tag == Amt) {
                const QStringView ccy = r.attributes().value(QLatin1String("Ccy"));
                if (m_pfad.oben(1) == Ntry)
                    waehrungPruefen(ccy);
                else if (m_pfad.oben(1) == Bal)
                    m_saldoWaehrung = ccy.toString();
            }
        } else if (art == QXmlStreamReader::Characters && m_pfad.oben(0) != Anderes && !r.isWhitespace()) {
            blatt(m_pfad.oben(0), r.text());
        } else if (art == QXmlStreamReader::EndElement) {
            const Tag tag = m_pfad.oben(0);
            if (tag == Ntry)
                eintragAbschliessen();
            else if (tag == Stmt || tag == Rpt || tag == Ntfctn) {
                auszugAbschliessen();
                m_zeichenNachAuszug = r.characterOffset();
            }
            else if (tag == Bal) {
                const Betrag b = m_saldoZeichen == QLatin1String("DBIT") ? -m_saldoBetrag : m_saldoBetrag;
                if (m_saldoArt == QLatin1String("OPBD") || m_saldoArt == QLatin1String("PRCD")) {
                    waehrungPruefen(m_saldoWaehrung);
                    m_auszug.anfang = b;
                    m_auszug.anfangGelesen = true;
                } else if (m_saldoArt == QLatin1String("CLBD")) {
                    waehrungPruefen(m_saldoWaehrung);
                    m_auszug.ende = b;
                    m_auszug.endeGelesen = true;
                }
            }
            m_pfad.raus();
        }
    }
}

QXmlStreamReader::Error CamtReader::abschliessen(QString* fehler)
{
    QXmlStreamReader& r = *m_r;
    if (!r.hasError() || r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        m_zufuhr.schliessen(r);
        tokens();
        if (m_zufuhr.zuLang())
            abbrechen(QStringLiteral("ein Text oder Abschnitt ist länger als %1 KB; so lang ist kein Feld eines Kontoauszugs.").arg(XmlZufuhr::kLaengsterText / 1024));
    }
    const qint64 zeile = m_zufuhr.zeileImOriginal(r.lineNumber());
    if (r.hasError() && fehler) {
        if (r.error() == QXmlStreamReader::CustomError)
            *fehler = r.errorString();
        else if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            *fehler = QStringLiteral("Die camt-Datei ist unvollständig: sie endet in Zeile %1, bevor das Dokument abgeschlossen ist "
                                     "(das Element \"%2\" ist nicht beendet). Es wird nichts importiert.")
                          .arg(zeile)
                          .arg(m_pfad.innerstesBekanntes());
        else
            *fehler = QStringLiteral("Die camt-Datei ist in Zeile %1, Spalte %2 kein gültiges XML-Dokument. Es wird nichts importiert.")
                          .arg(zeile)
                          .arg(r.columnNumber());
    }
    return r.error();
}

void CamtReader::parteiFeld(Partei& p, Tag tag, QStringView text)
{
    // A batch names each transaction's parties; name, account and bank of
    // the line all come from the first transaction that names the party.
    if (p.transaktion >= 0 && p.transaktion != m_transaktion)
        return;
    const Tag eltern = m_pfad.oben(1);
    const bool konto = m_pfad.unter(DbtrAcct) || m_pfad.unter(CdtrAcct);
    const bool bank = m_pfad.unter(DbtrAgt) || m_pfad.unter(CdtrAgt);
    if (tag == Nm && p.name.isEmpty() && !konto && !bank)
        p.name = text.trimmed().toString();
    else if (tag == IBAN && konto)
        p.iban = text.trimmed().toString();
    // An account without IBAN (Acct/Id/Othr/Id), not the party's own identification.
    else if (tag == Id && eltern == Othr && m_pfad.oben(2) == Id && (m_pfad.oben(3) == DbtrAcct || m_pfad.oben(3) == CdtrAcct))
        p.andereKennung = text.trimmed().toString();
    else if ((tag == BIC || tag == BICFI) && bank)
        p.bic = text.trimmed().toString();
    else
        return;
    p.transaktion = m_transaktion;
}

// A text-carrying element, known by its tag and the tags above it.
void CamtReader::blatt(Tag tag, QStringView text)
{
    const Tag eltern = m_pfad.oben(1);
    if (m_pfad.unter(Ntry)) {
        if (tag == Amt && eltern == Ntry)
            betragLesen(text, m_eintrag.betrag);
        else if (tag == CdtDbtInd && eltern == Ntry)
            m_eintrag.gutschrift = text.trimmed() != QLatin1String("DBIT");
        else if (tag == RvslInd && eltern == Ntry)
            m_eintrag.storno = text.trimmed() == QLatin1String("true") || text.trimmed() == QLatin1String("1");
        else if ((tag == Sts && eltern == Ntry) || (tag == Cd && eltern == Sts && m_pfad.oben(2) == Ntry))
            m_eintrag.gebucht = text.trimmed() == QLatin1String("BOOK");
        else if ((tag == Dt || tag == DtTm) && eltern == BookgDt)
            m_eintrag.buchungstag = camtDatum(text);
        else if ((tag == Dt || tag == DtTm) && eltern == ValDt)
            m_eintrag.valuta = camtDatum(text);
        else if (tag == AddtlNtryInf || (tag == AddtlTxInf && m_eintrag.zusatzinfo.isEmpty()))
            m_eintrag.zusatzinfo = text.trimmed().toString();
        else if (tag == Cd && eltern == Prtry && m_pfad.unter(BkTxCd))
            m_eintrag.bankcode = text.trimmed().toString();
        else if (tag == Ustrd)
            m_eintrag.zweck << text.trimmed().toString();
        else if (m_pfad.unter(RltdPties) || m_pfad.unter(RltdAgts)) {
            // The ultimate parties are only named; the account holders count.
            if (m_pfad.unter(UltmtDbtr) || m_pfad.unter(UltmtCdtr))
                return;
            if (m_pfad.unter(Dbtr) || m_pfad.unter(DbtrAcct) || m_pfad.unter(DbtrAgt))
                parteiFeld(m_eintrag.zahler, tag, text);
            else if (m_pfad.unter(Cdtr) || m_pfad.unter(CdtrAcct) || m_pfad.unter(CdtrAgt))
                parteiFeld(m_eintrag.empfaenger, tag, text);
        }
        return;
    }
    if (m_pfad.unter(Bal)) {
        if (tag == Cd && eltern == CdOrPrtry)
            m_saldoArt = text.trimmed().toString();
        else if (tag == Amt)
            betragLesen(text, m_saldoBetrag);
        else if (tag == CdtDbtInd)
            m_saldoZeichen = text.trimmed().toString();
        return;
    }
    if (m_pfad.unter(Acct) && !m_pfad.unter(Svcr)) {
        // The account's own identification, not its owner's (Ownr/Id/OrgId/Othr/Id).
        if (tag == IBAN && eltern == Id && m_pfad.oben(2) == Acct)
            m_auszug.iban = text.trimmed().toString();
        else if (tag == Id && eltern == Othr && m_pfad.oben(2) == Id && m_pfad.oben(3) == Acct)
            m_auszug.andereKennung = text.trimmed().toString();
        else if (tag == Ccy && eltern == Acct)
            waehrungPruefen(text);
        return;
    }
    if ((tag == ElctrncSeqNb || (tag == LglSeqNb && m_auszug.nummer.isEmpty())) && (eltern == Stmt || eltern == Rpt || eltern == Ntfctn))
        m_auszug.nummer = text.trimmed().toString();
    else if (tag == CreDtTm && (eltern == Stmt || eltern == Rpt || eltern == Ntfctn))
        m_auszug.erstellt = camtDatum(text);
}

void CamtReader::eintragAbschliessen()
{
    const Eintrag& e = m_eintrag;
    if (!e.gebucht)
        return;
    Mt940Umsatz& u = m_datei.umsaetze.emplaceBack();
    m_kennungen.emplaceBack();
    if (!m_auszug.iban.isEmpty())
        std::tie(u.bankleitzahl, u.kontonummer) = Mt940Konto(m_auszug.iban);
    else
        u.kontonummer = m_auszug.andereKennung;
    u.auszugsnummer = m_auszug.nummer;
    u.buchungstag = e.buchungstag;
    u.valuta = e.valuta.isValid() ? e.valuta : e.buchungstag;
    // CdtDbtInd is the direction of the booking, a reversal's too: a
    // reversed credit (RC) is debited, a reversed debit (RD) credited.
    u.kennzeichen = e.gutschrift ? (e.storno ? QStringLiteral("RD") : QStringLiteral("C")) : (e.storno ? QStringLiteral("RC") : QStringLiteral("D"));
    u.betrag = e.betrag;
    const qsizetype plus = e.bankcode.indexOf(QLatin1Char('+'));
    u.geschaeftsvorfall = plus < 0 ? QString() : e.bankcode.mid(plus + 1, 3);
    u.feldSetzen(0, (e.zusatzinfo.isEmpty() ? e.bankcode : e.zusatzinfo).left(255));
    // The purpose as lines 20 to 29; what does not fit stays in the last one.
    for (int i = 0; i < qMin<qsizetype>(e.zweck.size(), 10); ++i)
        u.feldSetzen(20 + i, i < 9 || e.zweck.size() == 10 ? e.zweck[i] : e.zweck.mid(9).join(QLatin1Char(' ')));
    // Who paid us, or whom we paid; a reversal keeps the parties of the
    // booking it reverses (a returned direct debit names its creditor).
    const Partei* p = e.gutschrift != e.storno ? &e.zahler : &e.empfaenger;
    if (e.storno && p->leer())
        p = p == &e.zahler ? &e.empfaenger : &e.zahler;
    u.feldSetzen(30, p->bic);
    u.feldSetzen(31, p->iban.isEmpty() ? p->andereKennung : p->iban);
    u.feldSetzen(32, p->name);
    // Amounts are below the largest amount, their sum need not be.
    m_saldo = u.einnahme() ? m_saldo + u.betrag : m_saldo - u.betrag;
    if (!m_saldo.imBereich() || !(m_auszug.anfang + m_saldo).imBereich())
        abbrechen(QStringLiteral("die Summe der Umsätze übersteigt den größten Betrag (%1).").arg(Cent(Betrag::kMaxCent).text()));
    u.saldo = m_auszug.anfangGelesen ? m_auszug.anfang + m_saldo : m_saldo;
}

QString CamtReader::auszugsKennung() const
{
    if (m_auszug.nummer.isEmpty() || !m_auszug.erstellt.isValid())
        return QString();
    return (m_auszug.iban.isEmpty() ? m_auszug.andereKennung : m_auszug.iban) + QLatin1Char('|') + m_auszug.nummer + QLatin1Char('|')
        + m_auszug.erstellt.toString(Qt::ISODate);
}

void CamtReader::auszugAbschliessen()
{
    // The same statement a second time (banks put a statement in every
    // archive of a period, say) is taken once: same account, number and date.
    const QString schluessel = auszugsKennung();
    if (!schluessel.isEmpty()) {
        if (m_gesehen.contains(schluessel)) {
            m_datei.umsaetze.resize(m_auszug.ersterUmsatz);
            m_kennungen.resize(m_auszug.ersterUmsatz);
            return;
        }
        // The entries are the statement's (one shared text each).
        for (qsizetype i = m_auszug.ersterUmsatz; i < m_kennungen.size(); ++i)
            m_kennungen[i] = schluessel;
        m_gesehen.insert(schluessel);
    }
    if (m_auszug.anfangGelesen && m_auszug.endeGelesen)
        m_datei.schlusssalden.append({m_auszug.nummer, m_auszug.ende, m_auszug.anfang + m_saldo});
}

} // namespace

bool IstCamt(const QByteArray& anfang)
{
    const QByteArray kopf = anfang.left(4096);
    return (kopf.contains("<?xml") || kopf.trimmed().startsWith('<')) && kopf.contains("camt.05");
}

namespace {

// Both halves of a divided document side by side; false when the first half
// did not end on a statement's end tag or either half is not well-formed
// (the document is then read again in one piece, which also gives the
// message with the right line).
bool inZweiHaelftenLesen(const QByteArray& xml, const CamtTeilung& teilung, Mt940Datei& datei, CamtArt& art, QStringList& kennungen)
{
    Mt940Datei zweite;
    QSet<QString> gesehenErste, gesehenZweite;
    QXmlStreamReader::Error fehlerZweite = QXmlStreamReader::NoError;
    CamtReader zweiter(zweite, gesehenZweite);
    std::jthread faden([&] { fehlerZweite = zweiter.lesen({teilung.kopf(xml), teilung.zweiteHaelfte(xml)}, nullptr); });
    CamtReader erster(datei, gesehenErste);
    const QXmlStreamReader::Error fehlerErste = erster.lesen({teilung.ersteHaelfte(xml)}, nullptr);
    const bool ersteHeil = fehlerErste == QXmlStreamReader::PrematureEndOfDocumentError
        && erster.endetNachAuszug(Utf16Laenge(teilung.ersteHaelfte(xml)));
    faden.join();
    // A statement in both halves is taken once by the reading in one piece.
    if (!ersteHeil || fehlerZweite != QXmlStreamReader::NoError || gesehenErste.intersects(gesehenZweite))
        return false;
    art = erster.art();
    kennungen = erster.kennungen() + zweiter.kennungen();
    datei.umsaetze.append(std::move(zweite.umsaetze));
    datei.schlusssalden.append(std::move(zweite.schlusssalden));
    return true;
}

} // namespace

QString CamtArtText(CamtArt art)
{
    switch (art) {
    case CamtArt::Umsatzbericht: return QStringLiteral("ein untertägiger Umsatzbericht (camt.052)");
    case CamtArt::Benachrichtigung: return QStringLiteral("eine Umsatzbenachrichtigung (camt.054)");
    case CamtArt::Kontoauszug: break;
    }
    return QStringLiteral("ein Kontoauszug (camt.053)");
}

Mt940Datei CamtLesen(const QByteArray& xml, QString* fehler, CamtArt* art, QStringList* kennungen)
{
    CamtArt gelesen = CamtArt::Kontoauszug;
    QStringList k;
    // A day's statement is a few kilobytes; only files of many statements are worth two threads.
    const CamtTeilung teilung = CamtTeilen(xml, 1024 * 1024);
    Mt940Datei datei;
    if (teilung.gueltig() && inZweiHaelftenLesen(xml, teilung, datei, gelesen, k)) {
        if (art)
            *art = gelesen;
        if (kennungen)
            *kennungen = k;
        return datei;
    }
    datei = Mt940Datei();
    QString f;
    QSet<QString> gesehen;
    CamtReader leser(datei, gesehen);
    leser.lesen({QByteArrayView(xml)}, &f);
    if (art)
        *art = leser.art();
    if (kennungen)
        *kennungen = f.isEmpty() ? leser.kennungen() : QStringList();
    // What cannot be read right is not taken in part.
    if (!f.isEmpty()) {
        datei = Mt940Datei();
        if (fehler)
            *fehler = f;
    }
    return datei;
}

Mt940Datei CamtZipLesen(const QString& pfad, QString* fehler, qint64 hoechstens, CamtArt* art, QStringList* kennungen)
{
    Mt940Datei alle;
    zip_t* za = ArchivZumLesen(pfad, QString());
    if (!za) {
        if (fehler)
            *fehler = QStringLiteral("Das ZIP-Archiv \"%1\" kann nicht gelesen werden.").arg(pfad);
        return alle;
    }
    QList<std::pair<QString, zip_uint64_t>> eintraege;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
        if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            eintraege.append({name, zip_uint64_t(i)});
    }
    std::sort(eintraege.begin(), eintraege.end());
    // The unpacked bytes are counted as they come, not taken from the
    // archive's directory (which a hostile archive may understate); a
    // month's statements are a few megabytes.
    qint64 entpackt = 0;
    QSet<QString> gesehen;
    if (art)
        *art = CamtArt::Kontoauszug;
    if (kennungen)
        kennungen->clear();
    for (const auto& [name, index] : eintraege) {
        Mt940Datei teil;
        CamtReader leser(teil, gesehen);
        bool zuGross = false;
        // Read as unpacked: the entry is never held whole.
        const bool gelesen = EintragLesen(za, index, [&](const char* d, qint64 l) {
            entpackt += l;
            if (entpackt > hoechstens) {
                zuGross = true;
                return false;
            }
            return leser.zufuehren(QByteArrayView(d, l));
        });
        QString f;
        if (zuGross)
            f = QStringLiteral("Das Archiv entpackt sich zu mehr als %1 MB; so groß ist keine Sammlung von Kontoauszügen. Es wird nichts importiert.")
                    .arg(qMax<qint64>(1, hoechstens / (1024 * 1024)));
        else
            leser.abschliessen(&f);
        if (f.isEmpty() && !gelesen)
            f = QStringLiteral("Der Eintrag \"%1\" des Archivs ist beschädigt.").arg(name);
        if (!f.isEmpty()) {
            if (fehler)
                *fehler = name + QStringLiteral(": ") + f;
            if (kennungen)
                kennungen->clear();
            zip_discard(za);
            return Mt940Datei();
        }
        alle.umsaetze.append(teil.umsaetze);
        alle.schlusssalden.append(teil.schlusssalden);
        if (art && *art == CamtArt::Kontoauszug)
            *art = leser.art();
        if (kennungen)
            *kennungen += leser.kennungen();
    }
    zip_discard(za);
    return alle;
}

} // namespace kivo
