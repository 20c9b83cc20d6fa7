#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace kivo {

struct Platzhalter {
    QString name;          // "%Datum%"
    QString beschreibung;  // "Belegdatum"
};
// The placeholders in the order the selection form offers them.
const QList<Platzhalter>& PlatzhalterListe();

// Asks for the text of one manual placeholder; gets the text so far, returns
// the input (empty on cancel).
using ManuelleEingabe = std::function<QString(const QString& bisherigerText)>;

// Expands the placeholders of a booking text: those of the receipt date (only
// when it is valid), those of the booking time, then each "%%" by asking.
// Case does not matter; every occurrence is replaced.
QString BuchungstextMitPlatzhaltern(const QString& text, const QDate& belegdatum, const QDateTime& jetzt, const ManuelleEingabe& eingabe);

} // namespace kivo
