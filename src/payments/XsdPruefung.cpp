/*
 * Checks a payment XML document against a schema compiled into the Qt resources, using libxml2,
 * and turns each schema error into a German message with line and field. The schema text is parsed
 * from memory and the document is read with network access off. Both the schema parser and the
 * validator report through one callback that builds an XsdMeldung with a short field path and a
 * translated text. A second overload flattens these messages into text lines.
 */
#include "payments/XsdPruefung.h"

#include <QFile>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

// The schemas live in the library's resources; a static library needs them pulled in.
static void schemataEinbinden()
{
    // Qt requires this macro at global scope, which is why this helper lives outside the
    // namespace; it is called before every resource lookup.
    Q_INIT_RESOURCE(xsd);
}

namespace kivo {

namespace {

// The element and up to two of its parents: "PmtInf/Cdtr/Nm" is too long to read, "Cdtr/Nm" names the field.
QString feldPfad(const xmlNode* knoten)
{
    QStringList teile;
    // The walk stops after two names or at the first node that is not an element, such as the
    // document node. A null node gives an empty string, and a root element gives just its own
    // name.
    for (const xmlNode* k = knoten; k && k->type == XML_ELEMENT_NODE && teile.size() < 2; k = k->parent)
        teile.prepend(QString::fromUtf8(reinterpret_cast<const char*>(k->name)));
    return teile.join(QLatin1Char('/'));
}

void strukturiertSammeln(void* ziel, xmlErrorPtr fehler)
{
    // libxml2 calls this for each error with the pointer given at registration, which here is
    // always a QList<XsdMeldung>.
    if (!fehler)
        return;
    auto* liste = static_cast<QList<XsdMeldung>*>(ziel);
    XsdMeldung m;
    m.zeile = fehler->line;
    m.feld = feldPfad(static_cast<const xmlNode*>(fehler->node));
    // A null message becomes empty text and is then handled by the translation's fallback
    // sentence.
    m.text = XsdMeldungDeutsch(QString::fromUtf8(fehler->message ? fehler->message : "").trimmed());
    liste->append(m);
}

// Element names in the engine's text carry their namespace: "{urn:...}Nm" -> "Nm".
QString ohneNamensraum(QString text)
{
    // Removes every brace-enclosed part, so all element names in one message lose their namespace.
    static const QRegularExpression ns(QStringLiteral("\\{[^}]*\\}"));
    return text.remove(ns);
}

} // namespace

QString XsdMeldungDeutsch(const QString& englisch)
{
    const QString e = ohneNamensraum(englisch);
    // Patterns are tried in order, and the first match wins. The "not expected. Expected is" form
    // must come before the bare "not expected" form, otherwise the list of expected elements would
    // be lost.
    auto treffer = [&e](const char* muster) { return QRegularExpression(QString::fromLatin1(muster)).match(e); };
    if (auto t = treffer("\\[facet 'pattern'\\] The value '([^']*)'"); t.hasMatch())
        return QStringLiteral("Der Wert \"%1\" enthält nicht zulässige Zeichen oder hat nicht die verlangte Form.").arg(t.captured(1));
    if (auto t = treffer("\\[facet 'maxLength'\\] The value '[^']*' has a length of '(\\d+)'; this exceeds the allowed maximum length of '(\\d+)'");
        t.hasMatch())
        return QStringLiteral("Der Wert ist mit %1 Zeichen zu lang (höchstens %2).").arg(t.captured(1), t.captured(2));
    // Only the allowed minimum is quoted, because a length of 0 would read oddly next to "zu kurz
    // oder leer".
    if (auto t = treffer("\\[facet 'minLength'\\] The value '[^']*' has a length of '(\\d+)'; this underruns the allowed minimum length of '(\\d+)'");
        t.hasMatch())
        return QStringLiteral("Der Wert ist zu kurz oder leer (mindestens %1 Zeichen).").arg(t.captured(2));
    if (auto t = treffer("\\[facet 'maxInclusive'\\] The value '([^']*)' is greater than the maximum value allowed \\('([^']*)'\\)"); t.hasMatch())
        return QStringLiteral("Der Wert %1 ist größer als das erlaubte Höchstmaß %2.").arg(t.captured(1), t.captured(2));
    if (auto t = treffer("\\[facet 'min(?:In|Ex)clusive'\\] The value '([^']*)'"); t.hasMatch())
        return QStringLiteral("Der Wert %1 ist kleiner als erlaubt.").arg(t.captured(1));
    if (auto t = treffer("\\[facet 'totalDigits'\\] The value '([^']*)' has more digits than are allowed \\('(\\d+)'\\)"); t.hasMatch())
        return QStringLiteral("Der Wert %1 hat mehr als %2 Stellen.").arg(t.captured(1), t.captured(2));
    if (auto t = treffer("\\[facet 'fractionDigits'\\] The value '([^']*)'"); t.hasMatch())
        return QStringLiteral("Der Wert %1 hat zu viele Nachkommastellen.").arg(t.captured(1));
    if (auto t = treffer("\\[facet 'enumeration'\\] The value '([^']*)'"); t.hasMatch())
        return QStringLiteral("Der Wert \"%1\" ist hier nicht zulässig.").arg(t.captured(1));
    if (auto t = treffer("Missing child element\\(s\\)\\. Expected is(?: one of)? \\( ([^)]*) \\)"); t.hasMatch())
        return QStringLiteral("Es fehlt ein Feld: %1.").arg(t.captured(1).trimmed());
    if (auto t = treffer("This element is not expected\\. Expected is(?: one of)? \\( ([^)]*) \\)"); t.hasMatch())
        return QStringLiteral("Das Feld ist an dieser Stelle nicht erlaubt; erwartet wird %1.").arg(t.captured(1).trimmed());
    if (treffer("This element is not expected").hasMatch())
        return QStringLiteral("Das Feld ist an dieser Stelle nicht erlaubt.");
    if (auto t = treffer("'([^']*)' is not a valid value of the (?:local )?atomic type"); t.hasMatch())
        return QStringLiteral("Der Wert \"%1\" ist für dieses Feld ungültig.").arg(t.captured(1));
    // Any message that no pattern recognizes gets this general sentence.
    return QStringLiteral("Der Inhalt entspricht nicht den Regeln für Zahlungsdateien.");
}

bool XsdPruefen(const QByteArray& dokument, const QString& schemaName, QList<XsdMeldung>& meldungen)
{
    schemataEinbinden();
    QFile f(QStringLiteral(":/xsd/") + schemaName + QStringLiteral(".xsd"));
    if (!f.open(QIODevice::ReadOnly)) {
        meldungen.append({0, {}, QStringLiteral("Das Schema %1 fehlt.").arg(schemaName)});
        return false;
    }
    const QByteArray schema = f.readAll();
    // The schema text is parsed from memory; no file or network access is allowed while parsing.
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewMemParserCtxt(schema.constData(), int(schema.size())), &xmlSchemaFreeParserCtxt);
    if (!parser) {
        meldungen.append({0, {}, QStringLiteral("Das Schema %1 ist nicht lesbar.").arg(schemaName)});
        return false;
    }
    QList<XsdMeldung> schemaFehler;
    xmlSchemaSetParserStructuredErrors(parser.get(), &strukturiertSammeln, &schemaFehler);
    // The unique_ptr objects are destroyed in reverse order of declaration, so the validator is
    // freed before the document and the schema it uses, and the schema before its parser context.
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> s(xmlSchemaParse(parser.get()), &xmlSchemaFree);
    if (!s) {
        meldungen.append({0, {}, QStringLiteral("Das Schema %1 ist nicht lesbar.").arg(schemaName)});
        return false;
    }
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(dokument.constData(), int(dokument.size()), "dokument.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!doc) {
        meldungen.append({0, {}, QStringLiteral("Das Dokument ist kein gültiges XML.")});
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> pruefer(xmlSchemaNewValidCtxt(s.get()), &xmlSchemaFreeValidCtxt);
    // From here on, each validation error is appended straight to the caller's list, after any
    // entries it already held.
    xmlSchemaSetValidStructuredErrors(pruefer.get(), &strukturiertSammeln, &meldungen);
    // xmlSchemaValidateDoc returns 0 for a valid document, a positive code for validation errors
    // and a negative one for internal failures; only 0 counts as passed.
    return xmlSchemaValidateDoc(pruefer.get(), doc.get()) == 0;
}

bool XsdPruefen(const QByteArray& dokument, const QString& schemaName, QStringList& fehler)
{
    QList<XsdMeldung> meldungen;
    const bool ok = XsdPruefen(dokument, schemaName, meldungen);
    for (const auto& m : meldungen)
        fehler << (m.feld.isEmpty() ? m.text : QStringLiteral("Feld %1: %2").arg(m.feld, m.text));
    return ok;
}

} // namespace kivo
