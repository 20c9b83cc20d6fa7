#pragma once
#include "common/Betrag.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace kivo {
namespace storage { class Datenbank; }

// A row of a staging table (Erfassungen_CSV, Erfassungen_DatevSelf) before
// it goes into the import pool.
struct StagingZeile {
    int bereich = 0;
    QDate belegdatum;
    int konto = 0, gkonto = 0;
    Betrag betrag;
    QString seite;
    QString buchungstext, steuer = QStringLiteral("0"), belegnummer, rechnungsnummer, bemerkung;
    int belegzaehler = 0;
    double skontosatz = 0.0;
    // DATEV self-booker
    QDate faelligkeit;
    Betrag skonto;
    // statement columns of a delimited file
    int auszug = 0, blatt = 0;
    QString empfaenger, verwendung, bankleitzahl, kontonummer;
    Betrag saldo;
};

// One line of the staging overview: the user's rows of an area and month.
struct StagingGruppe {
    int bereich = 0;
    int jahr = 0, monat = 0;
    int anzahl = 0;
    QDate von, bis;
};

// A row of ImportKontenbereichZuordnung: account pairs that belong to a kind of area.
struct ImportKontenbereich {
    int kontoVon = 0, kontoBis = 0, gkontoVon = 0, gkontoBis = 0, bereichsart = 0;
};

// The staging tables of the delimited and DATEV imports. Their rows belong
// to one import run (storage/Importlaeufe.h), which also removes them; the
// importing user is kept beside.
class StagingSpeicher {
public:
    enum class Tabelle { Csv, DatevSelf };
    explicit StagingSpeicher(storage::Datenbank& daten) : m_db(daten) {}

    void einfuegen(Tabelle t, int benutzerID, int lauf, const StagingZeile& z);
    // The run's rows grouped by area, year and month, in that order.
    QList<StagingGruppe> gruppen(Tabelle t, int lauf);
    QList<StagingZeile> zeilen(Tabelle t, int lauf, const StagingGruppe& g);
    // The run's rows without area, by date.
    QList<StagingZeile> unzugeordnet(Tabelle t, int lauf);

    // Reference data the import reads beside the staging tables.
    static QSet<int> gesperrteKonten(storage::Datenbank& archiv);
    static QList<ImportKontenbereich> importKontenbereiche(storage::Datenbank& stamm, int kontenplan);

private:
    QList<StagingZeile> lesen(Tabelle t, const QString& bedingung, const QVariantList& parameter);
    storage::Datenbank& m_db;
};

} // namespace kivo
