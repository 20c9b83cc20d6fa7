#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QXmlStreamReader>

namespace kivo {

// Bytes handed to an XML reader piece by piece, without the document's
// comments. Handed a whole document at once, the reader decodes all of it
// into one string before the first token (for a statement file of 60 MB
// that allocation costs more than the reading); handed a comment in pieces,
// it scans the comment from its start again with every piece (a comment of
// 200 MB took minutes). Comments carry nothing a statement needs, so they
// are dropped here, in one pass; what they held is counted to tell the
// reader's positions in the original.
class XmlZufuhr {
public:
    // Hands the piece to the reader, its comments left out.
    void geben(QXmlStreamReader& r, QByteArrayView stueck);
    // All is given: what is still held back goes to the reader.
    void schliessen(QXmlStreamReader& r);
    // UTF-16 characters of the comments left out so far.
    qint64 entfernteZeichen() const { return m_entfernt; }
    // Whether the bytes so far end inside a comment, CDATA section or
    // processing instruction, or in a "<" not yet known to start a comment.
    bool offen() const { return m_zustand != Zustand::Text || !m_rest.isEmpty(); }
    // The original's line for a line the reader names.
    qint64 zeileImOriginal(qint64 zeile) const;
    // Whether a text, CDATA section or processing instruction ran longer
    // than kLaengsterText bytes; nothing more is handed on then. The longest
    // field of a statement holds 500 characters; the reader would gather a
    // text of any length in memory.
    bool zuLang() const { return m_zuLang; }
    static constexpr qint64 kLaengsterText = 1024 * 1024;

private:
    enum class Zustand { Text, Kommentar, Cdata, Anweisung };
    Zustand m_zustand = Zustand::Text;
    QByteArray m_rest;            // a markup start not yet decided ("<!-", "<![CD")
    int m_gleiche = 0;            // "-" (comment), "]" (CDATA) or "?" (instruction) just before
    qint64 m_entfernt = 0;        // UTF-16 characters left out
    qint64 m_kommentarZeichen = 0, m_kommentarZeilen = 0;
    qint64 m_ausgabeZeilen = 0;   // line breaks handed on
    qint64 m_ohneMarkup = 0;      // bytes handed on since the last "<"
    bool m_zuLang = false;
    // Per comment that held line breaks: the reader's line it stood on, and
    // the line breaks left out up to and with it.
    QList<std::pair<qint64, qint64>> m_zeilen;
};

// Where a large camt document can be read in two halves side by side. Its
// statements do not depend on each other (each starts its own running
// balance), so the second half is the document's head up to its first
// statement followed by the statements after an end tag of a statement near
// the middle. Whether that end tag was real markup (and not inside a comment)
// is only known after reading the first half: it must end with that tag at
// the depth of the statements, at erwarteteZeichen UTF-16 characters.
struct CamtTeilung {
    qsizetype kopfEnde = 0;   // [0, kopfEnde): prolog and the elements above the first statement
    qsizetype mitte = 0;      // [0, mitte): the first half, ending with a statement's end tag
    bool gueltig() const { return mitte > 0; }
    QByteArrayView kopf(const QByteArray& xml) const { return QByteArrayView(xml).first(kopfEnde); }
    QByteArrayView ersteHaelfte(const QByteArray& xml) const { return QByteArrayView(xml).first(mitte); }
    QByteArrayView zweiteHaelfte(const QByteArray& xml) const { return QByteArrayView(xml).sliced(mitte); }
};

// The division of a UTF-8 document of at least mindestens bytes whose head
// (up to the first statement) is plain ASCII; invalid otherwise, and then
// the document is read in one piece.
CamtTeilung CamtTeilen(const QByteArray& xml, qsizetype mindestens);

// The length in UTF-16 characters of valid UTF-8 bytes.
qint64 Utf16Laenge(QByteArrayView utf8);

} // namespace kivo
