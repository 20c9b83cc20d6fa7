#include "payments/XsdPruefung.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <memory>

// The schemas live in the library's resources; a static library needs them pulled in.
static void schemataEinbinden()
{
    Q_INIT_RESOURCE(xsd);
}

namespace kivo {

namespace {

void sammeln(void* ziel, const char* format, ...)
{
    char puffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(puffer, sizeof puffer, format, args);
    va_end(args);
    auto* liste = static_cast<QStringList*>(ziel);
    const QString zeile = QString::fromUtf8(puffer).trimmed();
    if (!zeile.isEmpty())
        liste->append(zeile);
}

} // namespace

bool XsdPruefen(const QByteArray& dokument, const QString& schemaName, QStringList& fehler)
{
    schemataEinbinden();
    QFile f(QStringLiteral(":/xsd/") + schemaName + QStringLiteral(".xsd"));
    if (!f.open(QIODevice::ReadOnly)) {
        fehler << QStringLiteral("Das Schema %1 fehlt.").arg(schemaName);
        return false;
    }
    const QByteArray schema = f.readAll();
    // The schema text is parsed from memory; no file or network access is allowed while parsing.
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewMemParserCtxt(schema.constData(), int(schema.size())), &xmlSchemaFreeParserCtxt);
    if (!parser) {
        fehler << QStringLiteral("Das Schema %1 ist nicht lesbar.").arg(schemaName);
        return false;
    }
    xmlSchemaSetParserErrors(parser.get(), &sammeln, &sammeln, &fehler);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> s(xmlSchemaParse(parser.get()), &xmlSchemaFree);
    if (!s)
        return false;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(dokument.constData(), int(dokument.size()), "dokument.xml", nullptr, XML_PARSE_NONET),
        &xmlFreeDoc);
    if (!doc) {
        fehler << QStringLiteral("Das Dokument ist kein gültiges XML.");
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> pruefer(xmlSchemaNewValidCtxt(s.get()), &xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidErrors(pruefer.get(), &sammeln, &sammeln, &fehler);
    return xmlSchemaValidateDoc(pruefer.get(), doc.get()) == 0;
}

} // namespace kivo
