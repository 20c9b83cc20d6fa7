#include "import/CamtLeser.h"
#include "backup/ZipLesen.h"
#include "import/CsvLeser.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace kivo {

namespace {

bool camtBetrag(QStringView t, Betrag& betrag)
{
    t = t.trimmed();
    return !t.startsWith(QLatin1Char('-')) && !t.startsWith(QLatin1Char('+')) && PunktDezimalLesen(t, betrag);
}

QDate camtDatum(QStringView t)
{
    return QDate::fromString(t.trimmed().left(10).toString(), Qt::ISODate);
}

struct Partei {
    QString name, iban, andereKennung, bic;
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
    bool anfangGelesen = false, endeGelesen = false;
    Betrag anfang, ende;
};

// What the reader is inside: the element names from the document element down.
class Pfad {
public:
    void rein(QStringView n) { m_namen.append(n.toString()); }
    void raus() { if (!m_namen.isEmpty()) m_namen.removeLast(); }
    // The n-th name above the current element (0 = the element itself).
    QStringView oben(int n) const { return n < m_namen.size() ? QStringView(m_namen[m_namen.size() - 1 - n]) : QStringView(); }
    bool unter(QLatin1StringView n) const { return std::find(m_namen.cbegin(), m_namen.cend(), n) != m_namen.cend(); }

private:
    QStringList m_namen;
};

class CamtReader {
public:
    explicit CamtReader(Mt940Datei& datei) : m_datei(datei) {}
    bool lesen(const QByteArray& xml, QString* fehler);

private:
    void blatt(QStringView name, const QString& text);
    void parteiFeld(Partei& p, QStringView name, const QString& text);
    void eintragAbschliessen();
    void auszugAbschliessen();

    Mt940Datei& m_datei;
    Pfad m_pfad;
    Auszug m_auszug;
    Eintrag m_eintrag;
    Betrag m_saldo;
    qsizetype m_ersterUmsatz = 0;
    QString m_saldoArt, m_saldoZeichen;
    Betrag m_saldoBetrag;
};

bool CamtReader::lesen(const QByteArray& xml, QString* fehler)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        const auto art = r.readNext();
        if (art == QXmlStreamReader::StartElement) {
            const QStringView name = r.name();
            m_pfad.rein(name);
            if (name == u"Stmt" || name == u"Rpt") {
                m_auszug = Auszug();
                m_saldo = Betrag();
                m_ersterUmsatz = m_datei.umsaetze.size();
            } else if (name == u"Ntry") {
                m_eintrag = Eintrag();
            } else if (name == u"Bal") {
                m_saldoArt.clear();
                m_saldoZeichen.clear();
                m_saldoBetrag = Betrag();
            }
        } else if (art == QXmlStreamReader::Characters && !r.isWhitespace()) {
            blatt(m_pfad.oben(0), r.text().toString());
        } else if (art == QXmlStreamReader::EndElement) {
            const QStringView name = r.name();
            if (name == u"Ntry")
                eintragAbschliessen();
            else if (name == u"Stmt" || name == u"Rpt")
                auszugAbschliessen();
            else if (name == u"Bal") {
                const Betrag b = m_saldoZeichen == QLatin1String("DBIT") ? -m_saldoBetrag : m_saldoBetrag;
                if (m_saldoArt == QLatin1String("OPBD") || m_saldoArt == QLatin1String("PRCD")) {
                    m_auszug.anfang = b;
                    m_auszug.anfangGelesen = true;
                } else if (m_saldoArt == QLatin1String("CLBD")) {
                    m_auszug.ende = b;
                    m_auszug.endeGelesen = true;
                }
            }
            m_pfad.raus();
        }
    }
    if (r.hasError()) {
        if (fehler)
            *fehler = QStringLiteral("Die camt-Datei ist in Zeile %1 nicht lesbar: %2").arg(r.lineNumber()).arg(r.errorString());
        return false;
    }
    return true;
}

void CamtReader::parteiFeld(Partei& p, QStringView name, const QString& text)
{
    if (name == u"Nm" && p.name.isEmpty())
        p.name = text.trimmed();
    else if (name == u"IBAN")
        p.iban = text.trimmed();
    else if (name == u"Id" && m_pfad.oben(1) == u"Othr")
        p.andereKennung = text.trimmed();
    else if (name == u"BIC" || name == u"BICFI")
        p.bic = text.trimmed();
}

// A text-carrying element, known by its name and the names above it.
void CamtReader::blatt(QStringView name, const QString& text)
{
    const QStringView eltern = m_pfad.oben(1);
    if (m_pfad.unter(QLatin1StringView("Ntry"))) {
        if (name == u"Amt" && eltern == u"Ntry")
            camtBetrag(text, m_eintrag.betrag);
        else if (name == u"CdtDbtInd" && eltern == u"Ntry")
            m_eintrag.gutschrift = text.trimmed() != QLatin1String("DBIT");
        else if (name == u"RvslInd" && eltern == u"Ntry")
            m_eintrag.storno = text.trimmed() == QLatin1String("true") || text.trimmed() == QLatin1String("1");
        else if ((name == u"Sts" && eltern == u"Ntry") || (name == u"Cd" && eltern == u"Sts" && m_pfad.oben(2) == u"Ntry"))
            m_eintrag.gebucht = text.trimmed() == QLatin1String("BOOK");
        else if ((name == u"Dt" || name == u"DtTm") && eltern == u"BookgDt")
            m_eintrag.buchungstag = camtDatum(text);
        else if ((name == u"Dt" || name == u"DtTm") && eltern == u"ValDt")
            m_eintrag.valuta = camtDatum(text);
        else if (name == u"AddtlNtryInf" || (name == u"AddtlTxInf" && m_eintrag.zusatzinfo.isEmpty()))
            m_eintrag.zusatzinfo = text.trimmed();
        else if (name == u"Cd" && eltern == u"Prtry" && m_pfad.unter(QLatin1StringView("BkTxCd")))
            m_eintrag.bankcode = text.trimmed();
        else if (name == u"Ustrd")
            m_eintrag.zweck << text.trimmed();
        else if (m_pfad.unter(QLatin1StringView("RltdPties")) || m_pfad.unter(QLatin1StringView("RltdAgts"))) {
            // The ultimate parties are only named; the account holders count.
            if (m_pfad.unter(QLatin1StringView("UltmtDbtr")) || m_pfad.unter(QLatin1StringView("UltmtCdtr")))
                return;
            if (m_pfad.unter(QLatin1StringView("Dbtr")) || m_pfad.unter(QLatin1StringView("DbtrAcct")) || m_pfad.unter(QLatin1StringView("DbtrAgt")))
                parteiFeld(m_eintrag.zahler, name, text);
            else if (m_pfad.unter(QLatin1StringView("Cdtr")) || m_pfad.unter(QLatin1StringView("CdtrAcct")) || m_pfad.unter(QLatin1StringView("CdtrAgt")))
                parteiFeld(m_eintrag.empfaenger, name, text);
        }
        return;
    }
    if (m_pfad.unter(QLatin1StringView("Bal"))) {
        if (name == u"Cd" && eltern == u"CdOrPrtry")
            m_saldoArt = text.trimmed();
        else if (name == u"Amt")
            camtBetrag(text, m_saldoBetrag);
        else if (name == u"CdtDbtInd")
            m_saldoZeichen = text.trimmed();
        return;
    }
    if (m_pfad.unter(QLatin1StringView("Acct")) && !m_pfad.unter(QLatin1StringView("Svcr"))) {
        if (name == u"IBAN")
            m_auszug.iban = text.trimmed();
        else if (name == u"Id" && eltern == u"Othr")
            m_auszug.andereKennung = text.trimmed();
        return;
    }
    if ((name == u"ElctrncSeqNb" || (name == u"LglSeqNb" && m_auszug.nummer.isEmpty())) && (eltern == u"Stmt" || eltern == u"Rpt"))
        m_auszug.nummer = text.trimmed();
}

void CamtReader::eintragAbschliessen()
{
    const Eintrag& e = m_eintrag;
    if (!e.gebucht)
        return;
    Mt940Umsatz& u = m_datei.umsaetze.emplaceBack();
    if (!m_auszug.iban.isEmpty())
        std::tie(u.bankleitzahl, u.kontonummer) = Mt940Konto(m_auszug.iban);
    else
        u.kontonummer = m_auszug.andereKennung;
    u.auszugsnummer = m_auszug.nummer;
    u.buchungstag = e.buchungstag;
    u.valuta = e.valuta.isValid() ? e.valuta : e.buchungstag;
    // A reversal runs against the direction it names.
    u.kennzeichen = e.gutschrift ? (e.storno ? QStringLiteral("RC") : QStringLiteral("C")) : (e.storno ? QStringLiteral("RD") : QStringLiteral("D"));
    u.betrag = e.betrag;
    const qsizetype plus = e.bankcode.indexOf(QLatin1Char('+'));
    u.geschaeftsvorfall = plus < 0 ? QString() : e.bankcode.mid(plus + 1, 3);
    u.feldSetzen(0, (e.zusatzinfo.isEmpty() ? e.bankcode : e.zusatzinfo).left(255));
    // The purpose as lines 20 to 29; what does not fit stays in the last one.
    for (int i = 0; i < e.zweck.size(); ++i)
        u.feldSetzen(20 + qMin(i, 9), i < 9 || e.zweck.size() == 10 ? e.zweck[i] : e.zweck.mid(9).join(QLatin1Char(' ')));
    // Who paid us, or whom we paid.
    const Partei& p = e.gutschrift ? e.zahler : e.empfaenger;
    u.feldSetzen(30, p.bic);
    u.feldSetzen(31, p.iban.isEmpty() ? p.andereKennung : p.iban);
    u.feldSetzen(32, p.name);
    if (u.einnahme())
        m_saldo += u.betrag;
    else
        m_saldo -= u.betrag;
    u.saldo = m_auszug.anfangGelesen ? m_auszug.anfang + m_saldo : m_saldo;
}

void CamtReader::auszugAbschliessen()
{
    if (m_auszug.anfangGelesen && m_auszug.endeGelesen)
        m_datei.schlusssalden.append({m_auszug.nummer, m_auszug.ende, m_auszug.anfang + m_saldo});
}

} // namespace

bool IstCamt(const QByteArray& anfang)
{
    const QByteArray kopf = anfang.left(4096);
    return kopf.contains("<?xml") || kopf.trimmed().startsWith('<') ? kopf.contains("camt.05") : false;
}

Mt940Datei CamtLesen(const QByteArray& xml, QString* fehler)
{
    Mt940Datei datei;
    CamtReader(datei).lesen(xml, fehler);
    return datei;
}

Mt940Datei CamtZipLesen(const QString& pfad, QString* fehler)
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
    for (const auto& [name, index] : eintraege) {
        QByteArray inhalt;
        // A camt document of a day's statements is a few megabytes at most; a larger entry is no statement.
        const bool gelesen = EintragLesen(za, index, [&](const char* d, qint64 l) {
            inhalt.append(d, l);
            return inhalt.size() < 512 * 1024 * 1024;
        });
        QString f;
        const Mt940Datei teil = gelesen ? CamtLesen(inhalt, &f) : Mt940Datei();
        if (!gelesen)
            f = QStringLiteral("Der Eintrag \"%1\" des Archivs ist beschädigt.").arg(name);
        if (!f.isEmpty() && fehler && fehler->isEmpty())
            *fehler = name + QStringLiteral(": ") + f;
        alle.umsaetze.append(teil.umsaetze);
        alle.schlusssalden.append(teil.schlusssalden);
    }
    zip_discard(za);
    return alle;
}

} // namespace kivo
