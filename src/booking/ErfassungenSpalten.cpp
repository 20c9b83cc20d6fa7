/*
 * Describes the columns of every booking table once, as column objects that both write a row's
 * member to the database and read it back. From them it derives the select lists and row readers
 * the storage classes use. All tables share one base list; the deleted table, the import pool and
 * the two recurring tables add columns of their own. Table names are checked against the fixed
 * list of booking tables before they go into SQL.
 */
#include "booking/ErfassungenSpalten.h"
#include "storage/DbFehler.h"
#include "booking/Seitenregel.h"

namespace kivo {

using storage::Feld;
using storage::Spalte;

const QString ErfassungenSpeicher::kGebucht = QStringLiteral("Erfassungen");
const QString ErfassungenSpeicher::kVerlauf = QStringLiteral("Erfassungen_Verlauf");
const QString ErfassungenSpeicher::kGeloescht = QStringLiteral("Erfassungen_geloescht");
const QString ErfassungenSpeicher::kVorlagen = QStringLiteral("Erfassungen_Dauer");
const QString ErfassungenSpeicher::kVorlagenPool = QStringLiteral("Erfassungen_DauerPool");
const QString ErfassungenSpeicher::kImport = QStringLiteral("Erfassungen_Import");

QString AnsichtTabelle(Ansicht ansicht)
{
    switch (ansicht) {
    case Ansicht::ImportPool: return ErfassungenSpeicher::kImport;
    case Ansicht::DauerPool: return ErfassungenSpeicher::kVorlagenPool;
    case Ansicht::DauerVorlagen: return ErfassungenSpeicher::kVorlagen;
    // The entry view, the only one not listed, works on the booked table.
    default: return ErfassungenSpeicher::kGebucht;
    }
}

namespace erfassungen_detail {

namespace {

using Z = ErfassungsZeile;

// A receipt counter of -1 is stored empty, as a number typed without digits was.
Spalte<Z> belegZaehler()
{
    // Writing turns a negative counter into null and reading turns null back into -1, so a counter
    // of 0 is stored as 0 and an empty one survives the round trip.
    return {QStringLiteral("BelegZaehler"), [](const Z& z) { return z.BelegZaehler < 0 ? QVariant() : QVariant(z.BelegZaehler); },
            [](Z& z, const storage::Abfrage& a, int i) { z.BelegZaehler = a.istNull(i) ? -1 : a.ganzzahl(i); }};
}

QList<Spalte<Z>> gemeinsam()
{
    // This order is both the SELECT's column order and the reader's column index. ID comes first
    // and BuchungsID second: einfuegen drops the ID with mid(1), and hauptzeileErsetzen drops both
    // with mid(2).
    return {
        Feld("ID", &Z::ID),
        Feld("BuchungsID", &Z::BuchungsID),
        Feld("BuchungsBereich", &Z::BuchungsBereich),
        Feld("Belegdatum", &Z::Belegdatum),
        Feld("Hauptbuchung", &Z::Hauptbuchung),
        Feld("TSName", &Z::TSName),
        Feld("Konto", &Z::Konto),
        Feld("GKonto", &Z::GKonto),
        Feld("Buchungstext", &Z::Buchungstext),
        Feld("Betrag", &Z::Betrag),
        Feld("Buchungsseite", &Z::Buchungsseite),
        Feld("Steuer", &Z::Steuer),
        Feld("Belegnummer", &Z::Belegnummer),
        Feld("BelegMaske", &Z::BelegMaske),
        belegZaehler(),
        Feld("Rechnungsnummer", &Z::Rechnungsnummer),
        Feld("Bemerkung", &Z::Bemerkung),
        Feld("ErstelltAm", &Z::ErstelltAm),
        Feld("ErstelltVon", &Z::ErstelltVon),
        Feld("LetzteAenderung", &Z::LetzteAenderung),
        Feld("AenderungVon", &Z::AenderungVon),
        Feld("AufteilungsSeite", &Z::AufteilungsSeite),
        Feld("NichtAufteilungskonto", &Z::NichtAufteilungskonto),
        Feld("BuchungKlaeren", &Z::BuchungKlaeren),
        Feld("Festgeschrieben", &Z::Festgeschrieben),
        Feld("Systembuchung", &Z::Systembuchung),
        Feld("Erfassungskennzeichen", &Z::Erfassungskennzeichen),
        Feld("ZVAusdruckID", &Z::ZVAusdruckID, -1),
        Feld("AnzahlAenderungen", &Z::AnzahlAenderungen),
        Feld("AenderungSteuerRelevant", &Z::AenderungSteuerRelevant),
    };
}

QList<Spalte<Z>> zahlungsbedingungen()
{
    return {Feld("SkontoSatz", &Z::SkontoSatz), Feld("Bankeinzug", &Z::Bankeinzug)};
}

QList<Spalte<Z>> vorlagen()
{
    return {Feld("IntervallOption", &Z::IntervallOption, 3), Feld("IntervallWert", &Z::IntervallWert),
            Feld("NettoTage", &Z::NettoTage), Feld("SkontoTage", &Z::SkontoTage), Feld("ValutaTage", &Z::ValutaTage),
            Feld("Stichtag", &Z::Stichtag)};
}

} // namespace

QString Tabelle(const QString& name)
{
    // The list is built once. Any other name throws DbFehler before it can reach an SQL string.
    static const QStringList bekannt = {ErfassungenSpeicher::kGebucht, ErfassungenSpeicher::kVerlauf, ErfassungenSpeicher::kGeloescht,
                                        ErfassungenSpeicher::kVorlagen, ErfassungenSpeicher::kVorlagenPool, ErfassungenSpeicher::kImport};
    if (!bekannt.contains(name))
        throw storage::DbFehler(QStringLiteral("Keine Buchungstabelle: %1").arg(name));
    return storage::Datenbank::Bezeichner(name);
}

const QList<Spalte<Z>>& Spalten(const QString& tabelle)
{
    // Each list is built on the first call and then shared by reference.
    static const QList<Spalte<Z>> gebucht = gemeinsam();
    static const QList<Spalte<Z>> geloescht = gemeinsam() << Feld("Loeschdatum", &Z::Loeschdatum);
    static const QList<Spalte<Z>> import = gemeinsam() + zahlungsbedingungen()
        + QList<Spalte<Z>>{Feld("LernID", &Z::LernID), Feld("AnzahlLerneintraege", &Z::AnzahlLerneintraege),
                           Feld("StopMarkierung", &Z::StopMarkierung), Feld("BelegnummerNichtVergeben", &Z::BelegnummerNichtVergeben),
                           Feld("BelegnummerErhoehen", &Z::BelegnummerErhoehen), Feld("BelegnummerVergeben", &Z::BelegnummerVergeben)};
    static const QList<Spalte<Z>> dauer = gemeinsam() + zahlungsbedingungen() + vorlagen();
    // Called only for its check, so an unknown table throws here instead of falling through to the
    // booked table's columns.
    Tabelle(tabelle);
    if (tabelle == ErfassungenSpeicher::kGeloescht)
        return geloescht;
    if (tabelle == ErfassungenSpeicher::kImport)
        return import;
    // The templates and their pool share one column list.
    if (tabelle == ErfassungenSpeicher::kVorlagen || tabelle == ErfassungenSpeicher::kVorlagenPool)
        return dauer;
    return gebucht;
}

QString ListenAuswahl(const QString& tabelle, const QString& bereichSpalten)
{
    QStringList namen;
    // Every column gets the alias e, so it cannot clash with the joined area's columns.
    for (const auto& n : storage::SpaltenNamen(Spalten(tabelle)))
        namen << QStringLiteral("e.") + n;
    namen << bereichSpalten;
    return namen.join(QStringLiteral(", "));
}

ErfassungsZeile ListenzeileLesen(const QString& tabelle, const storage::Abfrage& a)
{
    const auto& spalten = Spalten(tabelle);
    ErfassungsZeile z = storage::ZeileLesen(spalten, a);
    // The area's name and kind follow the table's own columns, at indexes size and size+1, where
    // ListenAuswahl appends them.
    z.Bereichsname = a.text(int(spalten.size()));
    z.Bereichsart = int(a.ganzzahl(int(spalten.size()) + 1, -1));
    // The program's own bookings have no area row; their kind is 0.
    if (z.BuchungsBereich == kSystembereich && z.Bereichsart < 0)
        z.Bereichsart = 0;
    return z;
}

} // namespace erfassungen_detail
} // namespace kivo
