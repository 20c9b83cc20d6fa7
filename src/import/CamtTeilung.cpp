#include "import/CamtTeilung.h"

#include "common/Vorkommen.h"

namespace kivo {

QXmlStreamReader::TokenType XmlZufuhr::naechstesToken(QXmlStreamReader& r)
{
    constexpr qsizetype kStueck = 256 * 1024;
    for (;;) {
        const auto art = r.readNext();
        if (r.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return art;
        while (m_teil < m_teile.size() && m_gereicht >= m_teile[m_teil].size()) {
            ++m_teil;
            m_gereicht = 0;
        }
        if (m_teil >= m_teile.size())
            return art;
        const QByteArrayView teil = m_teile[m_teil];
        const qsizetype n = qMin(kStueck, teil.size() - m_gereicht);
        r.addData(QByteArray::fromRawData(teil.data() + m_gereicht, n));
        m_gereicht += n;
    }
}

qsizetype XmlZufuhr::zaehlen(QByteArrayView text) const
{
    qsizetype n = 0;
    for (const QByteArrayView teil : m_teile)
        n += Vorkommen(teil, text);
    return n;
}

namespace {

// The first statement's start tag: where it begins and ends, and its
// qualified name; nothing when the head is not plain ASCII UTF-8.
bool ersterAuszug(const QByteArray& xml, qsizetype& anfang, qsizetype& ende, QString& name)
{
    QXmlStreamReader r;
    r.addData(QByteArray::fromRawData(xml.constData(), qMin<qsizetype>(xml.size(), 64 * 1024)));
    int tiefe = 0;
    QString kodierung;
    while (!r.atEnd()) {
        const auto art = r.readNext();
        if (art == QXmlStreamReader::StartDocument)
            kodierung = r.documentEncoding().toString();
        if (art == QXmlStreamReader::StartElement && ++tiefe == 3
            && (r.name() == QLatin1String("Stmt") || r.name() == QLatin1String("Rpt"))) {
            ende = qsizetype(r.characterOffset());
            name = r.qualifiedName().toString();
            if (!kodierung.isEmpty() && kodierung.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return false;
            // Bytes and characters count alike only over plain ASCII.
            for (qsizetype i = 0; i < ende; ++i)
                if (static_cast<unsigned char>(xml[i]) >= 0x80)
                    return false;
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
    const QByteArray endTag = "</" + name.toLatin1() + '>';
    const qsizetype i = xml.indexOf(endTag, qMax(ende, xml.size() / 2));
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
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        n += (b & 0xC0) != 0x80;
        n += b >= 0xF0;
    }
    return n;
}

} // namespace kivo
