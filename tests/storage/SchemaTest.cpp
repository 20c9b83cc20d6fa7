// Every table and column the program reads or writes must exist in the
// files the shipped definitions create.
#include "storage/Datenwurzel.h"
#include "storage/Pfade.h"
#include "storage/StrukturAnpassen.h"
#include "common/Texte.h"
#include "TestHilfen.h"

#include <QSet>

using namespace kivo;
using namespace kivo::storage;

namespace {

// One expectation: the definition whose database to search, a table that must exist there, and
// columns it must have at least. Further columns are allowed, since only presence is checked.
struct Soll {
    // Key into the map built in the test: bereich, daten and archiv are generated from their
    // definition files, while zhk_log and stamm are the shipped files. Any other key finds no
    // database.
    const char* definition;
    // Table name as passed to tabelleVorhanden and spalten.
    const char* tabelle;
    const char* spalten;   // separated by blanks
};

// The entries are independent and their order does not matter. The same table name can occur under
// two definitions with different columns; Sachkonten, Kunden, Lieferanten and Textschluessel do so
// in archiv and stamm. Adjacent literals in one entry are joined by the compiler, so every piece
// but the last must end with a blank, or two names fuse into one that no table has.
const Soll kSoll[] = {
    {"zhk_log", "LetzteSicherungen", "ID SicherungsDatei SicherungsDatum BetriebsBereich"},
    {"zhk_log", "OnlineVersandInfo", "Versandart Datum MNr Username EMailAdresse Passwort Dateiname Status"},
    {"zhk_log", "ErfassungsExport", "ID Datum MNr Buchungsbereich Username VonDatum BisDatum"},
    {"bereich", "Benutzer", "ID BenutzerName Kuerzel Passwort Aktiv UserStatus NurLesen HinweisImportKundenRechnungen "
                            "LetzteVersion Schriftgroesse ZVSortierung TastaturBelegungAusblenden TextschluesselAusblenden "
                            "GridViewErfassungen HinweisAdminKennwort HinweisAdminKennwortDatum"},
    {"bereich", "Benutzerrechte", "ID MNr RID1 RID2"},
    {"bereich", "Benutzereinstellungen", "ID MNr EID1 EID2 anzeigen Hoehe Breite"},
    {"bereich", "ProgrammUpdates", "UpdateCheck UpdateVersion"},
    {"bereich", "UpdateTransaktionen", "TransaktionsID Bezeichnung MNr AktualisiertAm AktualisiertVon UpdateDatum UpdateVersion Kontenplan"},
    {"archiv", "Sachkonten", "Konto Bezeichnung Steuer Steuerbereich"},
    {"archiv", "Kunden", "ID Konto Bezeichnung Titel Nachname Vorname Bezeichnung2 Bezeichnung3 Strasse PLZ Ort Postfach "
                         "Telefonnummer Faxnummer eMailAdresse Zusatztext ZusatztextPopup Oeffentlich AngelegtVonMNr Verwendet FDSuchname"},
    {"archiv", "Lieferanten", "ID Konto Bezeichnung Titel Nachname Vorname Bezeichnung2 Bezeichnung3 Strasse PLZ Ort Postfach "
                              "Telefonnummer Faxnummer eMailAdresse Zusatztext ZusatztextPopup Oeffentlich AngelegtVonMNr Verwendet FDSuchname"},
    {"archiv", "KontoZVDaten", "ID MNr Konto Kundennummer NettoTage SkontoTage SkontoSatz Bankeinzug OPOS ZVBank "
                               "StandardBankVerbindung Mandatsreferenz MandatsunterschriftDatum NettoFaelligkeitMonatsende"},
    {"archiv", "KontoBankverbindungen", "ID MNr Konto IBAN BIC Bankleitzahl Kontonummer AbweichenderKontoinhaber geprueft"},
    {"archiv", "Textschluessel", "ID TSName Buchungstext Konto Konto2 Betrag Buchungsseite Steuer Oeffentlich AngelegtVonMNr "
                                 "Verwendet geaendert ArchivAufteilungsKontenAusblenden ErstesAufteilungskontoHauptkonto"},
    {"archiv", "AufteilungskontenTextschluessel", "TSID Aufteilungskonto Reihenfolge"},
    {"archiv", "LernEintraege", "ID Suchtext Suchbetrag Suchart Suchtext2 Suchbetrag2 Suchart2 SuchtextVollSuche Konto "
                                "Buchungstext Steuer TSID BereichID Oeffentlich AngelegtVonMNr ErstelltAm ErstelltVon"},
    {"archiv", "KundenSEPASequenz", "Mandatsreferenz IBAN Datum"},
    {"archiv", "KontenUpdateInfo", "Datum Konto Bezeichnung Bezeichnung_alt FDSuchname Aktualisierungsart FehlerBeiTSAnlage"},
    {"archiv", "KontenImportBlackList", "Konto"},
    {"archiv", "SEPAInfo", "Umgestellt UmgestelltVon UmgestelltAm MandatsreferenzAuswahl DiverseKundenOPOSAktiviert"},
    {"archiv", "SEPAInfoKonten", "ID Konto Bezeichnung IBAN BIC Kontonummer Bankleitzahl"},
    {"daten", "Firmendaten", "MNr Firmenname Inhaber Strasse PLZ Ort Telefonnummer Faxnummer eMail eMailASPZV InternetAdresse "
                             "Amtsgericht HRNummer SteuerNummer UmsatzIDNummer GlaeubigerID NiederlassungID FDBerater FDBeraterTelefon "
                             "FDBeraterEMail FDSachbearbeiter FDSachbearbeiterTelefon FDSachbearbeiterEMail FDLohnSachbearbeiter "
                             "FDLohnSachbearbeiterTelefon FDLohnSachbearbeiterEMail ErfassungsBeginn Wirtschaftsbeginn Kontenplan"},
    {"daten", "Optionen", "KontoAnzeige AufteilungInBuchungsListeAnzeigen DaSiVerzeichnis DaSiVerzeichnisAuto AutoSicherungBeimBeenden "
                          "AutoSicherungVorherNachfragen DaSiMaske OPOS RechNrPflicht ErstesEingabefeld StandardZahlbank ZVFaelligkeitstage "
                          "ZVSkontoTage WannSkontoZiehen SEPAFormat UpdateCheckIntervall DatenImportAktiv WiederkErfassungenAktiv DTAUSVerschluesselung "
                          "BankensammlerDrucken DiskettenBegleitzettelDrucken KassenminusbestandIgnorieren"},
    {"daten", "OptionenKommunikation", "FTPPassiveModus FTPProxyModus FTPProxyHost FTPProxyUser FTPProxyPasswort FTPProxyPort FTPAccount "
                                       "FTPAuthCmd FTPAutoLogin FTPDataPort FTPDataPortMax FTPDataPortMin FTPDataPortProtection FTPExternalIP "
                                       "FTPIPVersion FTPListenTimeOut FTPPassiveUseControlHost FTPTransferPort FTPReadTimeOut FTPTransferTimeOut "
                                       "FTPTryNATFastTrack FTPUseCCC FTPUseExtensionDataPort FTPUseHost FTPUseMLIS FTPUseTLS"},
    {"daten", "Buchungsbereiche", "BereichID Konto Bereichsart Bezeichnung Aktiv Aktiviert BelegNrVergabe AutoBeleg BelegNrNeuBeginnen "
                                  "BelegMaske BelegMaskeAendern S_H KeinHinweisDoppelteBNr BNrAlsRNr ZVVerzeichnis AlternativeBankleitzahl "
                                  "AlternativeKontonummer AlternativeIBAN AlternativeBIC AlternativeGeprueft snSchnittstelle snDateiVerzeichnis snErfassungstext"},
    {"daten", "BuchungsbereicheStatus", "Monat Jahr BereichID Status"},
    {"daten", "Erfassungen", "ID BuchungsID BuchungsBereich Belegdatum Hauptbuchung TSName Konto GKonto Buchungstext Betrag Buchungsseite "
                             "Steuer Belegnummer BelegMaske BelegZaehler Rechnungsnummer Bemerkung ErstelltAm ErstelltVon LetzteAenderung "
                             "AenderungVon AufteilungsSeite NichtAufteilungskonto BuchungKlaeren Festgeschrieben Systembuchung "
                             "Erfassungskennzeichen ZVAusdruckID AnzahlAenderungen AenderungSteuerRelevant"},
    {"daten", "Erfassungen_Verlauf", "ID BuchungsID Betrag AnzahlAenderungen AenderungSteuerRelevant"},
    {"daten", "Erfassungen_geloescht", "ID BuchungsID Betrag Bemerkung Loeschdatum"},
    {"daten", "Erfassungen_Dauer", "ID BuchungsID Belegdatum IntervallOption IntervallWert NettoTage SkontoTage SkontoSatz ValutaTage Bankeinzug"},
    {"daten", "Erfassungen_DauerPool", "ID BuchungsID Belegdatum IntervallOption IntervallWert NettoTage SkontoTage SkontoSatz ValutaTage Bankeinzug"},
    {"daten", "Erfassungen_Import", "ID BuchungsID BuchungsBereich Rechnungsnummer SkontoSatz Bankeinzug BuchungsInfoArt LernID "
                                    "AnzahlLerneintraege BelegnummerErhoehen BelegnummerVergeben BelegnummerNichtVergeben ZVDatenAusImport "
                                    "mt940_Auszug mt940_Blatt mt940_Bankleitzahl mt940_Kontonummer mt940_Empfaenger mt940_Verwendung "
                                    "mt940_Buchungstext mt940_BuchungstextUrsprung mt940_Saldo mt940_ZVID StopMarkierung Belegmaske"},
    {"daten", "Erfassungen_CSV", "BenutzerID Buchungsbereich Belegdatum Konto GKonto Betrag Steuer Rechnungsnummer"},
    {"daten", "Erfassungen_DatevSelf", "BenutzerID Belegdatum Konto GKonto Betrag Faelligkeitsdatum Skonto Skontosatz"},
    {"daten", "ImportierteDateien", "DateiName DateiDatum DateiGroesse Monat Jahr ImportDatum"},
    {"daten", "Salden", "Konto Datum Saldo Einnahmen Ausgaben Endsaldo"},
    {"daten", "OffenePosten", "ID BuchungsID Konto Rechnungsnummer Belegdatum RechBetrag ZahlBetrag Bankeinzug NettoTage ValutaTage "
                              "SkontoTage SkontoSatz Skonto Ausgeglichen Geloescht GeloeschtAm GeloeschtVon Bemerkung ErstelltAm ErstelltVon"},
    {"daten", "Abschluss", "Monat Jahr ErstelltAm ErstelltVon Uebertragen UebertragenAm"},
    {"daten", "Zentralregulierer", "KHaupt KPartner"},
    {"daten", "AufteilungskontenBereich", "BereichID Aufteilungskonto Reihenfolge"},
    {"daten", "ZVBegleitschreiben", "ID AnBank BereichsBezeichnung DTausDateiname SEPADateiname VolumeID ErstelltAm AusfuehrungsDatum "
                                    "AnzahlCSaetze SummeBankleitzahlen SummeKontonummern SummeBetraege Ersteller ErstellerBankleitzahl "
                                    "ErstellerKontonummer ErstellerIBAN ErstellerBIC AusgefuehrtVon BuchungID DTausVerzeichnis SEPAVerzeichnis "
                                    "DTausDateiname2 SEPADateiname2"},
    {"daten", "ZVUeberweisungen", "AutoID ID Bankleitzahl Kontonummer IBAN BIC Empfaenger Kundennummer Belegdatum Rechnungsnummer ZahlBetrag Summe"},
    {"daten", "ZVUeberweisungBuchungsIDs", "ZVUeberweisungID BuchungsID"},
    {"daten", "ZVVorschlagslisten", "ID BenutzerID Konto Bezeichnung Rechnungsnummer Belegdatum Faelligkeitsdatum zuzahlen RechBetrag "
                                    "Skontodatum SkontoSatz Skonto Zahlbetrag Summe Geloescht"},
    {"stamm", "Steuerschluessel", "Kontenplan Steuerart Steuer Bezeichnung GueltigVon GueltigBis"},
    {"stamm", "ZulaessigeSteuerschluessel", "Kontenplan Steuerbereich1 Steuerbereich2 Steuerart"},
    {"stamm", "Banken", "Bankleitzahl Bankname BIC"},
    {"stamm", "PLZOrt", "PLZ Ort"},
    {"stamm", "Kontenbereiche", "ID Kontenplan KontoVon KontoBis Bezeichnung Kontentabelle"},
    {"stamm", "KontenbereichZuordnung", "Kontenplan BereichsArt KontenbereichID"},
    {"stamm", "ImportKontenbereichZuordnung", "Kontenplan KontoVon KontoBis GKontoVon GKontoBis Bereichsart"},
    {"stamm", "AufteilungsVerrechnungskonten", "Kontenplan Bereichsart Aufteilungskonto"},
    {"stamm", "AufteilungskontenArchiv", "Kontenplan Bereichsart Aufteilungskonto Reihenfolge"},
    {"stamm", "KontenstatistikBereiche", "ID Bezeichnung"},
    {"stamm", "KontenstatistikBereichsKonten", "KontoBereichID KontoVon KontoBis"},
    {"stamm", "Schnittstellen", "ID Schnittstelle Bereichsart Beschreibung SpaltenTrenner ErsteZeile UeberschriftZeile Dateiname "
                                "SollHabenSpalte MT940Format DatevSelfFormat DatevCSVFormat"},
    {"stamm", "SchnittstellenSpalten", "ID Nummer DateiSpalte ImportSpalte ImportSpaltenName Groesse"},
    {"stamm", "HinweisMeldungen", "VonDatum BisDatum Ueberschrift Hinweistext"},
    {"stamm", "Updateinfo", "ID Version Datum Aenderungsart Kurzbeschreibung Gesamtbeschreibung Wichtig"},
    {"stamm", "Kontenupdate", "Datum"},
    {"stamm", "Sachkonten", "Kontenplan Kontonummer KontobezeichnungFibu Steuerschluessel Steuerbereich Suchname"},
    {"stamm", "Kunden", "Kontenplan Debitorennummer Kontobezeichnung Suchname Kontonummer1 Kontonummer5 Bankleitzahl1 Bankleitzahl5"},
    {"stamm", "Lieferanten", "Kontenplan Kreditorennummer Kontobezeichnung Suchname Kontonummer1 Kontonummer5 Bankleitzahl1 Bankleitzahl5"},
    {"stamm", "Textschluessel", "Kontenplan TSName Buchungstext Betrag Buchungsseite Steuer Konto"},
    {"stamm", "Niederlassungen", "ID Bezeichnung Kennzeichen Strasse PLZ Ort Telefonnummer"},
};

} // namespace

// Needs only the base fixture's pfad, which places the generated files in the fixture's directory.
class SchemaTest : public test::TempVerzeichnisTest {};

// Generates three databases from the shipped definitions and opens the two shipped files directly.
// It then checks each kSoll entry against the live schema, so a definition that drops a table or
// column the program uses fails here.
TEST_F(SchemaTest, AlleTabellenUndSpaltenVorhanden)
{
    // Holds the shipped definitions and files; generated databases go to pfad, not into this root.
    const QString root = test::GemeinsameDatenwurzel();
    // Keyed by the definition names that kSoll uses.
    QMap<QString, std::shared_ptr<Datenbank>> dateien;
    for (const char* name : {"bereich", "daten", "archiv"}) {
        const QString datei = pfad(QString::fromLatin1(name) + QStringLiteral(".mdb"));
        // Builds or adjusts the database at datei to match the .mdbdf of the same name. ASSERT
        // stops the test at once, since the later lookups would otherwise find no usable database.
        ASSERT_TRUE(StrukturAnpassen(MdbdfDateiName(root, QString::fromLatin1(name) + QStringLiteral(".mdbdf")), datei, test::kPasswort));
        // Opened only after the adjustment succeeded, so the map holds the adjusted schema.
        dateien.insert(QString::fromLatin1(name), Datenbank::oeffnen(datei, test::kPasswort));
    }
    // The log and reference databases are not generated: they are opened from the root as shipped,
    // so their entries check the delivered files.
    dateien.insert(QStringLiteral("zhk_log"), Datenbank::oeffnen(LogDateiName(root), test::kPasswort));
    dateien.insert(QStringLiteral("stamm"), Datenbank::oeffnen(StammDateiName(root), test::kPasswort));

    for (const auto& soll : kSoll) {
        // Labels every failure below with definition and table, for example daten/Erfassungen.
        SCOPED_TRACE(std::string(soll.definition) + "/" + soll.tabelle);
        // value() yields an empty pointer for an unknown key, so each entry's definition must be
        // one of the five inserted above.
        Datenbank& db = *dateien.value(QString::fromLatin1(soll.definition));
        // A missing table ends the whole test and leaves later entries unchecked; missing columns
        // are EXPECTs, and all of them are reported.
        ASSERT_TRUE(db.tabelleVorhanden(QString::fromLatin1(soll.tabelle)));
        // Rebuilt for each entry, so the columns of one table never satisfy another table's
        // expectations.
        QSet<QString> vorhanden;
        for (const auto& s : db.spalten(QString::fromLatin1(soll.tabelle)))
            vorhanden.insert(GrossSchreiben(s.name));
        // Splits on blanks and drops empty parts, so double blanks where literals meet never yield
        // an empty column name.
        for (const QString& spalte : QString::fromLatin1(soll.spalten).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(vorhanden.contains(GrossSchreiben(spalte))) << spalte.toStdString();
    }
}

// Checks that daten.mdbdf creates the indexes that frequent queries rely on, comparing each index
// by its exact ordered column list.
TEST_F(SchemaTest, IndizesFuerHaeufigeAbfragen)
{
    // Target in this test's own directory.
    const QString datei = pfad(QStringLiteral("daten.mdb"));
    // Same generation as in the test above, but only for daten.
    ASSERT_TRUE(StrukturAnpassen(MdbdfDateiName(test::GemeinsameDatenwurzel(), QStringLiteral("daten.mdbdf")), datei, test::kPasswort));
    auto db = Datenbank::oeffnen(datei, test::kPasswort);
    // Collects each index of a table as its ordered column list, without names or flags.
    // contains() below then matches only an index with exactly these columns in exactly this
    // order.
    auto spaltenDerIndizes = [&](const QString& tabelle) {
        QList<QStringList> liste;
        for (const auto& i : db->indizes(tabelle))
            liste << i.spalten;
        return liste;
    };
    const auto erfassungen = spaltenDerIndizes(QStringLiteral("Erfassungen"));
    // Single-column index on BuchungsID; an index that merely starts with it would not match.
    EXPECT_TRUE(erfassungen.contains(QStringList{QStringLiteral("BuchungsID")}));
    // Balances are summed from these alone: side, amount and the area (which
    // says what the side means) travel in the index; the cash check reads the
    // account's rows in date and ID order.
    const QStringList seiteUndBetrag = {QStringLiteral("Buchungsseite"), QStringLiteral("Betrag"), QStringLiteral("BuchungsBereich")};
    // Six columns: Konto, Belegdatum, ID, then Buchungsseite, Betrag, BuchungsBereich. Adding or
    // reordering any of them in the definition fails this check.
    EXPECT_TRUE(erfassungen.contains(QStringList{QStringLiteral("Konto"), QStringLiteral("Belegdatum"), QStringLiteral("ID")} + seiteUndBetrag));
    // The same three trailing columns follow GKonto, Belegdatum, Konto, so rows reached through
    // the counter account can also be summed from the index alone.
    EXPECT_TRUE(erfassungen.contains(QStringList{QStringLiteral("GKonto"), QStringLiteral("Belegdatum"), QStringLiteral("Konto")} + seiteUndBetrag));
    // OffenePosten indexes, checked the same exact-list way.
    const auto op = spaltenDerIndizes(QStringLiteral("OffenePosten"));
    // Two-column index in this order; one on Rechnungsnummer, Konto would not satisfy it.
    EXPECT_TRUE(op.contains((QStringList{QStringLiteral("Konto"), QStringLiteral("Rechnungsnummer")})));
    // A second index on BuchungsID alone, in the same table.
    EXPECT_TRUE(op.contains(QStringList{QStringLiteral("BuchungsID")}));
}
