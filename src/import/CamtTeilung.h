#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QXmlStreamReader>

namespace kivo {

// Bytes handed to an XML reader piece by piece. Handed a whole document at
// once, the reader decodes all of it into one string before the first token
// (for a statement file of 60 MB that allocation costs more than the
// reading); fed in pieces, it decodes piece by piece.
class XmlZufuhr {
public:
    explicit XmlZufuhr(QList<QByteArrayView> teile) : m_teile(std::move(teile)) {}
    // The next token; more bytes are added whenever the reader runs short.
    // When all are given, a short document ends in PrematureEndOfDocumentError.
    QXmlStreamReader::TokenType naechstesToken(QXmlStreamReader& r);
    // How many times the bytes contain the text (to reserve room beforehand).
    qsizetype zaehlen(QByteArrayView text) const;

private:
    QList<QByteArrayView> m_teile;
    qsizetype m_teil = 0, m_gereicht = 0;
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
