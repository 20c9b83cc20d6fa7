/*
 * Feeds a camt document to a QXmlStreamReader piece by piece with its comments stripped, and finds
 * where a large document can be split into two halves. XmlZufuhr keeps its state across calls to
 * geben: a small state machine (text, comment, CDATA, processing instruction) whose undecided
 * markup starts and counts of trailing "-", "]" or "?" carry from one piece to the next, so a
 * comment is scanned only once. Comments are dropped but counted in UTF-16 characters and line
 * breaks, so the reader's positions can be mapped back to the original. Callers hand the pieces in
 * order, call schliessen after the last one and stop the reader once zuLang is true. CamtTeilen
 * uses a separate reader on the document's head to find the first statement's start tag, then a
 * plain byte search for a statement end tag past the middle.
 */
#include "import/CamtTeilung.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kivo {

// Joins any bytes held back from the previous piece, then walks the piece once and hands the
// reader at most one buffer per call. The state and m_gleiche survive between calls, so a closing
// "--" split across two pieces still ends the comment.
void XmlZufuhr::geben(QXmlStreamReader& r, QByteArrayView stueck)
{
    if (m_zuLang)
        return;
    QByteArray verbunden;
    if (!m_rest.isEmpty()) {
        verbunden = m_rest + stueck.toByteArray();
        m_rest.clear();
        stueck = verbunden;
    }
    const char* p = stueck.data();
    const qsizetype n = stueck.size();
    QByteArray aus;
    aus.reserve(n);
    // Passes bytes on unchanged, adds them to the length since the last "<" (tripping zuLang
    // beyond kLaengsterText), and counts the line breaks handed to the reader for zeileImOriginal.
    const auto weiter = [&](qsizetype von, qsizetype bis) {
        m_ohneMarkup += bis - von;
        if (m_ohneMarkup > kLaengsterText)
            m_zuLang = true;
        aus.append(p + von, bis - von);
        m_ausgabeZeilen += std::count(p + von, p + bis, '\n');
    };
    qsizetype i = 0;
    while (i < n && !m_zuLang) {
        switch (m_zustand) {
        case Zustand::Text: {
            const char* lt = static_cast<const char*>(memchr(p + i, '<', size_t(n - i)));
            if (!lt) {
                weiter(i, n);
                i = n;
                break;
            }
            const qsizetype k = lt - p;
            weiter(i, k);
            // The count restarts at each "<", so an element tag ends a long text run; CDATA and
            // instruction bytes are counted on from their opening marker.
            m_ohneMarkup = 0;
            const QByteArrayView rest(p + k, n - k);
            // The comment marker is not handed on; the 4 accounts for the characters of "<!--",
            // and the rest is counted up to and including the closing ">".
            if (rest.startsWith("<!--")) {
                m_zustand = Zustand::Kommentar;
                m_kommentarZeichen = 4;
                m_kommentarZeilen = 0;
                m_gleiche = 0;
                i = k + 4;
            } else if (rest.startsWith("<![CDATA[")) {
                m_zustand = Zustand::Cdata;
                m_gleiche = 0;
                weiter(k, k + 9);
                i = k + 9;
            } else if (rest.startsWith("<?")) {
                m_zustand = Zustand::Anweisung;
                m_gleiche = 0;
                weiter(k, k + 2);
                i = k + 2;
            } else if (QByteArrayView("<!--").startsWith(rest) || QByteArrayView("<![CDATA[").startsWith(rest)) {
                m_rest = rest.toByteArray();   // decided by the next piece
                i = n;
            } else {
                weiter(k, k + 1);
                i = k + 1;
            }
            break;
        }
        case Zustand::Kommentar:
            for (; i < n; ++i) {
                const auto c = static_cast<unsigned char>(p[i]);
                m_kommentarZeichen += ((c & 0xC0) != 0x80) + (c >= 0xF0);
                m_kommentarZeilen += c == '\n';
                // m_gleiche counts consecutive dashes, so "--->" closes the comment as well as
                // "-->".
                if (c == '>' && m_gleiche >= 2) {
                    ++i;
                    m_zustand = Zustand::Text;
                    m_entfernt += m_kommentarZeichen;
                    if (m_kommentarZeilen > 0)
                        m_zeilen.append({m_ausgabeZeilen + 1, (m_zeilen.isEmpty() ? 0 : m_zeilen.last().second) + m_kommentarZeilen});
                    break;
                }
                m_gleiche = c == '-' ? m_gleiche + 1 : 0;
            }
            break;
        case Zustand::Cdata:
        case Zustand::Anweisung: {
            const char zeichen = m_zustand == Zustand::Cdata ? ']' : '?';
            const int noetig = m_zustand == Zustand::Cdata ? 2 : 1;
            const qsizetype von = i;
            for (; i < n; ++i) {
                if (p[i] == '>' && m_gleiche >= noetig) {
                    ++i;
                    m_zustand = Zustand::Text;
                    break;
                }
                m_gleiche = p[i] == zeichen ? m_gleiche + 1 : 0;
            }
            weiter(von, i);
            break;
        }
        }
    }
    // When the limit trips, none of this piece's bytes reach the reader.
    if (m_zuLang)
        return;   // the reader is stopped by the caller
    if (!aus.isEmpty())
        r.addData(aus);
}

void XmlZufuhr::schliessen(QXmlStreamReader& r)
{
    // A held-back start such as "<!-" at the very end is given as it is, so the reader sees where
    // the document really ends.
    if (!m_rest.isEmpty())
        r.addData(std::exchange(m_rest, QByteArray()));
}

qint64 XmlZufuhr::zeileImOriginal(qint64 zeile) const
{
    const auto it = std::upper_bound(m_zeilen.begin(), m_zeilen.end(), zeile, [](qint64 z, const auto& e) { return z < e.first; });
    return zeile + (it == m_zeilen.begin() ? 0 : std::prev(it)->second);
}

namespace {

// The first statement's start tag: where it begins and ends, and its
// qualified name; nothing when the head is not plain ASCII UTF-8.
bool ersterAuszug(const QByteArray& xml, qsizetype& anfang, qsizetype& ende, QString& name)
{
    QXmlStreamReader r;
    // fromRawData reads the head in place; if no statement starts within the first 64 KiB, the
    // reader runs out of data, atEnd turns true and the function returns false.
    r.addData(QByteArray::fromRawData(xml.constData(), qMin<qsizetype>(xml.size(), 64 * 1024)));
    int tiefe = 0;
    QString kodierung;
    while (!r.atEnd()) {
        const auto art = r.readNext();
        if (art == QXmlStreamReader::StartDocument)
            kodierung = r.documentEncoding().toString();
        // Depth 3 is the third open element, where a statement (Stmt) or report (Rpt) stands below
        // the document and message elements.
        if (art == QXmlStreamReader::StartElement && ++tiefe == 3
            && (r.name() == QLatin1String("Stmt") || r.name() == QLatin1String("Rpt"))) {
            // After a start tag, characterOffset points just past its ">" in characters; it equals
            // the byte offset only because the head is checked to be ASCII below.
            ende = qsizetype(r.characterOffset());
            name = r.qualifiedName().toString();
            if (!kodierung.isEmpty() && kodierung.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return false;
            // Bytes and characters count alike only over plain ASCII.
            for (qsizetype i = 0; i < ende; ++i)
                if (static_cast<unsigned char>(xml[i]) >= 0x80)
                    return false;
            // Back from that offset to the "<" that opens the same start tag.
            anfang = xml.lastIndexOf('<', ende - 1);
            return anfang >= 0;
        }
        if (art == QXmlStreamReader::EndElement)
            --tiefe;
    }
    return false;
}

} // namespace

CamtTeilung CamtTeilen(const QByteArray& xml, qsizetype mindestens)
{
    CamtTeilung t;
    qsizetype anfang = 0, ende = 0;
    QString name;
    if (xml.size() < mindestens || !ersterAuszug(xml, anfang, ende, name))
        return t;
    // The qualified name keeps any prefix, so "ns:Stmt" is searched as "</ns:Stmt>".
    const QByteArray endTag = "</" + name.toLatin1() + '>';
    // The search starts at the middle, or after the first statement's start tag if that lies
    // later; a match may still sit inside a comment or CDATA, which only reading the first half
    // can rule out.
    const qsizetype i = xml.indexOf(endTag, qMax(ende, xml.size() / 2));
    // No end tag, or one that ends the file, leaves nothing for a second half.
    if (i < 0 || i + endTag.size() >= xml.size())
        return t;
    t.kopfEnde = anfang;
    t.mitte = i + endTag.size();
    return t;
}

qint64 Utf16Laenge(QByteArrayView utf8)
{
    // Every byte but a continuation byte starts a character; a four-byte
    // sequence takes two UTF-16 units.
    qint64 n = 0;
    // Example: "€" (three bytes) counts 1; a four-byte character counts 2.
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        n += (b & 0xC0) != 0x80;
        n += b >= 0xF0;
    }
    return n;
}

} // namespace kivo
