#pragma once
#include <QDate>
#include <QString>

namespace kivo {
struct tFirma;
namespace storage {
class Datenbank;

// The one row of Firmendaten in a company file.
class FirmendatenSpeicher {
public:
    explicit FirmendatenSpeicher(Datenbank& daten) : m_db(daten) {}

    // The stored row; false (and an empty record) without one.
    bool lesen(tFirma& f);
    bool vorhanden();
    QString firmenname();
    // A first row (chart of accounts 77).
    void anlegen(const QString& mnr, const QString& firmenname, const QString& inhaber, const QDate& beginn, int wirtschaftsbeginn);
    // The company's own data, the start of entry and of the business year (a missing row is created first).
    void stammSetzen(const QString& mnr, const tFirma& f, const QDate& beginn, int wirtschaftsbeginn);
    // The advisory firm's contacts and the responsible branch (a missing row is created first).
    // The company's e-mail address (nothing without a row).
    void datevNummernSetzen(const QString& mnr, int berater, int mandant);
    void eMailSetzen(const QString& adresse);
    void kontakteSetzen(const QString& mnr, const tFirma& f, int niederlassungID);

private:
    void sicherstellen(const QString& mnr);
    Datenbank& m_db;
};

} // namespace storage
} // namespace kivo
