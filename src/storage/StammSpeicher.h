#pragma once
#include "common/Datentypen.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace kivo::storage {
class Datenbank;

// The read-only tables of the shipped reference file (tax keys, account
// ranges, banks, post codes, branches, notices, split-account templates).
// One account of the central catalogue: general-ledger (Kontonummer,
// KontobezeichnungFibu, tax key and area) or customer/supplier (number, name,
// search name and up to five bank rows).
struct KatalogKonto {
    int Konto = 0;
    QString Bezeichnung, Suchname, Steuer, Steuerbereich;
    QList<QPair<QString, QString>> Banken;   // bank code, account number
};
struct KatalogTextschluessel {
    QString TSName, Buchungstext, Buchungsseite, Steuer;
    double Betrag = 0.0;
    int Konto = 0;
};

class StammSpeicher {
public:
    explicit StammSpeicher(Datenbank& stamm) : m_db(stamm) {}

    // A tax key and its name.
    struct Steuer {
        QString code;
        QString bezeichnung;
    };
    // The name of a key valid on a day; empty when there is none.
    QString steuerBezeichnung(int kontenplan, const QString& steuer, const QDate& tag);
    // The kind of tax allowed between two tax areas; empty when the pair has no row.
    QString steuerart(int kontenplan, const QString& bereich1, const QString& bereich2);
    // Every key of the chart, or the keys of a kind valid on a day.
    QList<Steuer> steuerschluessel(int kontenplan);
    QList<Steuer> steuerschluessel(int kontenplan, const QString& steuerart, const QDate& tag);
    // Every key of the chart with its kind of tax and when it applies, by key and start.
    struct SteuerGueltigkeit {
        QString code, bezeichnung, steuerart;
        QDate gueltigVon, gueltigBis;
    };
    QList<SteuerGueltigkeit> steuerschluesselGueltigkeiten(int kontenplan);
    // The keys allowed from a tax area, by key and name.
    QList<Steuer> zulaessigeSteuerschluessel(int kontenplan, const QString& bereich1);

    QList<tKontenbereich> kontenbereiche(int kontenplan);
    // The account-statistics groups of a plan (ID and name, in ID order) and the account ranges of one group.
    QList<QPair<int, QString>> statistikGruppen(int kontenplan);
    QList<QPair<int, int>> statistikKonten(int gruppeID);
    // The account lies in a range assigned to the kind of booking area.
    bool kontoFuerBereichsart(int kontenplan, int bereichsart, int konto);

    // --- central catalogue ---
    // The catalogue date (first Kontenupdate row); invalid when there is none.
    QDate katalogDatum();
    enum class KatalogArt { Sachkonten, Kunden, Lieferanten };
    QList<KatalogKonto> katalogKonten(int kontenplan, KatalogArt art);
    QList<KatalogTextschluessel> katalogTextschluessel(int kontenplan);

    struct Bank {
        QString bic;
        QString bankleitzahl;
        QString bankname;
    };
    QString bankname(const QString& bankleitzahl);
    QString bic(const QString& bankleitzahl);
    QList<Bank> banken();

    QString ortZurPLZ(const QString& plz);

    struct Niederlassung {
        int id = 0;
        QString bezeichnung, kennzeichen, strasse, plz, ort, telefonnummer;
    };
    bool niederlassung(int id, Niederlassung& n);
    // Branches, head offices and regional offices, by name.
    QList<int> niederlassungsIDs();
    // Adds a branch with the next free ID (inside the caller's write transaction); returns the ID.
    int niederlassungAnlegen(const Niederlassung& n);

    // Notices valid on a day (both ends inclusive): heading and text.
    QList<QPair<QString, QString>> hinweise(const QDate& tag);

    // Split accounts of the chart for a kind of area: (account, order).
    QList<QPair<int, int>> aufteilungskontenVorlage(int kontenplan, int bereichsart);
    int verrechnungskonto(int kontenplan, int bereichsart);

private:
    Datenbank& m_db;
};

} // namespace kivo::storage
