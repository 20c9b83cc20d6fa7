#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kivo {

// Validates a document against one of the shipped payment schemas
// (":/xsd/<name>.xsd"). False with the schema's messages in fehler.
bool XsdPruefen(const QByteArray& dokument, const QString& schemaName, QStringList& fehler);

} // namespace kivo
