#pragma once
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// What the booking checks need of a general-ledger account.
struct tSachkontoKurz {
    bool gefunden = false;
    QString Bezeichnung;
    QString Steuer;          // fixed tax key, empty without
    QString Steuerbereich;   // tax area, empty without
};

// The account tables of the archive file (Sachkonten, Kunden, Lieferanten,
// KontoZVDaten) as the booking side reads them. It lives with the booking
// module, below the account forms, which keep their own statements until
// they move here.
class KontenSpeicher {
public:
    explicit KontenSpeicher(storage::Datenbank& archiv) : m_db(archiv) {}

    tSachkontoKurz sachkonto(int konto);
    // The name of a customer or supplier account; empty when there is none.
    QString personenkontoName(int konto);
    // A general-ledger account, or a personal account the company sees.
    bool vorhanden(const QString& mnr, int konto);
    // The company's payment data of the account: open items kept (no row counts as yes), direct debit.
    bool offenePostenGefuehrt(const QString& mnr, int konto);
    bool bankeinzug(const QString& mnr, int konto);

private:
    storage::Datenbank& m_db;
};

} // namespace kivo
