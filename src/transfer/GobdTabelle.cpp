/*
 * Renders one audit table in two forms: csv writes the rows as the file's text, and beschreiben
 * writes the table's entry in index.xml. Both walk spalten, so a value's column is fixed only by
 * its position in the row. The kind declared for each column decides both the quoting in the file
 * and the type in the description.
 */
#include "transfer/GobdTabelle.h"

#include <QXmlStreamWriter>

namespace kivo {

namespace {

QString wert(const GobdSpalte& s, QString text)
{
    // CR LF is replaced first so that it becomes one blank, not two; lone CR and LF follow.
    // Non-text values are written without quotes.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (s.art != GobdSpalte::Text)
        return text;
    // Texts are quoted with inner quotes doubled: He said "hi" becomes "He said ""hi""".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QByteArray GobdTabelle::csv() const
{
    QString text;
    for (const QStringList& zeile : zeilen) {
        QStringList werte;
        // A short row is padded with empty values up to the column count, and values beyond the
        // last column are dropped.
        for (int i = 0; i < spalten.size(); ++i)
            werte << wert(spalten[i], i < zeile.size() ? zeile[i] : QString());
        text += werte.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The file is UTF-8, as the description's UTF8 element declares.
    return text.toUtf8();
}

void GobdTabelle::beschreiben(QXmlStreamWriter& xml, const QString& von, const QString& bis) const
{
    xml.writeStartElement(QStringLiteral("Table"));
    xml.writeTextElement(QStringLiteral("URL"), datei);
    xml.writeTextElement(QStringLiteral("Name"), name);
    xml.writeTextElement(QStringLiteral("Description"), beschreibung);
    xml.writeStartElement(QStringLiteral("Validity"));
    xml.writeStartElement(QStringLiteral("Range"));
    xml.writeTextElement(QStringLiteral("From"), von);
    xml.writeTextElement(QStringLiteral("To"), bis);
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("Format"), QStringLiteral("DD.MM.YYYY"));
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("UTF8"));
    xml.writeTextElement(QStringLiteral("DecimalSymbol"), QStringLiteral(","));
    xml.writeTextElement(QStringLiteral("DigitGroupingSymbol"), QStringLiteral("."));
    xml.writeStartElement(QStringLiteral("VariableLength"));
    xml.writeTextElement(QStringLiteral("ColumnDelimiter"), QStringLiteral(";"));
    // The marker is written here instead of CR LF; index() swaps it once the document is complete.
    xml.writeTextElement(QStringLiteral("RecordDelimiter"), QString::fromLatin1(kZeilenendeMarke));
    xml.writeTextElement(QStringLiteral("TextEncapsulator"), QStringLiteral("\""));
    // The description wants the key columns first; the files keep the same order.
    for (const bool schluessel : {true, false})
        for (const GobdSpalte& s : spalten) {
            if (s.schluessel != schluessel)
                continue;
            xml.writeStartElement(schluessel ? QStringLiteral("VariablePrimaryKey") : QStringLiteral("VariableColumn"));
            xml.writeTextElement(QStringLiteral("Name"), s.name);
            if (!s.beschreibung.isEmpty())
                xml.writeTextElement(QStringLiteral("Description"), s.beschreibung);
            // Betrag is Numeric with two decimals, Zahl is plain Numeric, and Datum is a Date with
            // the same DD.MM.YYYY format.
            switch (s.art) {
            case GobdSpalte::Text: xml.writeEmptyElement(QStringLiteral("AlphaNumeric")); break;
            case GobdSpalte::Zahl: xml.writeEmptyElement(QStringLiteral("Numeric")); break;
            case GobdSpalte::Betrag:
                xml.writeStartElement(QStringLiteral("Numeric"));
                xml.writeTextElement(QStringLiteral("Accuracy"), QStringLiteral("2"));
                xml.writeEndElement();
                break;
            case GobdSpalte::Datum:
                xml.writeStartElement(QStringLiteral("Date"));
                xml.writeTextElement(QStringLiteral("Format"), QStringLiteral("DD.MM.YYYY"));
                xml.writeEndElement();
                break;
            }
            xml.writeEndElement();
        }
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace kivo
