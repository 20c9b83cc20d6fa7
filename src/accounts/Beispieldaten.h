#pragma once
#include <QString>

namespace kivo {

// Fills a freshly set-up company with sample data a new user can book with
// at once: a cash book, a bank account, incoming-invoice, outgoing-invoice and
// cost areas, a few customers and suppliers with bank details and payment terms.
// Throws storage::DbFehler on failure.
void BeispieldatenAnlegen(const QString& root, const QString& passwort, const QString& bereich, const QString& mnr);

} // namespace kivo
