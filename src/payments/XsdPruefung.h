#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kivo {

// One place where a document breaks its schema, told in German: the line of
// the document, the field as a short path ("Cdtr/Nm") and what is wrong.
struct XsdMeldung {
    int zeile = 0;
    QString feld;
    QString text;
};

// Validates a document against one of the shipped payment schemas
// (":/xsd/<name>.xsd"). False with the places in meldungen.
bool XsdPruefen(const QByteArray& dokument, const QString& schemaName, QList<XsdMeldung>& meldungen);
// The same with one German line per place ("Feld Cdtr/Nm: ...").
bool XsdPruefen(const QByteArray& dokument, const QString& schemaName, QStringList& fehler);

// The engine's English text of a schema error as a German sentence.
QString XsdMeldungDeutsch(const QString& englisch);

} // namespace kivo
