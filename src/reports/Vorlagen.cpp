/*
 * Builds the fixed report templates. For each VorlagenArt there is a named template with an
 * orientation and an ordered list of columns, each with a title, a relative width and an
 * alignment. Two helpers keep the table short: vorlage converts a Latin-1 name and copies the
 * initializer list into a QList, and s converts a UTF-16 title and defaults to left alignment.
 */
#include "reports/Vorlagen.h"

namespace kivo {

namespace {
// L and R are short names so that each column table fits on a line or two.
constexpr Ausrichtung L = Ausrichtung::Links;
constexpr Ausrichtung R = Ausrichtung::Rechts;

// The name is read as Latin-1; every name shown here is plain ASCII.
Berichtsvorlage vorlage(const char* name, bool quer, std::initializer_list<Berichtsspalte> spalten)
{
    return {QString::fromLatin1(name), quer, QList<Berichtsspalte>(spalten)};
}
// Titles are UTF-16 literals, so umlauts such as the one in Fälligkeit reach QString unchanged.
Berichtsspalte s(const char16_t* titel, double breite, Ausrichtung a = L)
{
    return {QString::fromUtf16(titel), breite, a};
}
} // namespace

// Widths are proportions of the line, not absolute sizes. For example, Sachkonten sums to 25 + 130
// + 25 = 180, so Konto gets 25/180, about 14 % of the width.
Berichtsvorlage Vorlage(VorlagenArt art)
{
    switch (art) {
    case VorlagenArt::Geldkonten:
        return vorlage("frxReportGeldkonten", false,
                       {s(u"Belegdatum", 17), s(u"Konto", 12, R), s(u"GKonto", 12, R), s(u"Einnahme", 19, R), s(u"Belegnummer", 20),
                        s(u"Erfassungstext", 52), s(u"Ausgabe", 19, R), s(u"Saldo", 21, R)});
    case VorlagenArt::WE_RA_Kosten:
        return vorlage("frxReportWE_RA_Kosten", false,
                       {s(u"Belegdatum", 17), s(u"Konto", 12, R), s(u"GKonto", 12, R), s(u"Rechnung", 20, R), s(u"Belegnummer", 20),
                        s(u"Erfassungstext", 62), s(u"Rechnungsnummer", 27)});
    case VorlagenArt::Kontoblatt:
        return vorlage("frxReportKontoblatt", false,
                       {s(u"Belegdatum", 17), s(u"GKonto", 13, R), s(u"Einnahme", 20, R), s(u"Belegnummer", 20), s(u"Erfassungstext", 60),
                        s(u"Ausgabe", 20, R), s(u"Rechnungsnummer", 25)});
    // OPListe and OffenePostenEinzeln are the only landscape templates (quer is true). OPListe
    // spreads ten columns over a total of 256 width units.
    case VorlagenArt::OPListe:
        return vorlage("frxReportOPListe", true,
                       {s(u"Bezeichnung", 60), s(u"Rechnungsnummer", 28), s(u"Belegdatum", 20), s(u"Fälligkeit", 20), s(u"Rg.-Betrag", 24, R),
                        s(u"Skontodatum", 20), s(u"Skontosatz", 16, R), s(u"Skonto", 20, R), s(u"bereits gez.", 24, R), s(u"offen", 24, R)});
    case VorlagenArt::OffenePostenEinzeln:
        return vorlage("frxReportOffenePostenEinzeln", true,
                       {s(u"Rechnungsnummer", 34), s(u"Belegdatum", 22), s(u"Fälligkeit", 22), s(u"Rg.-Betrag", 28, R), s(u"Skontodatum", 22),
                        s(u"Skontosatz", 18, R), s(u"Skonto", 24, R), s(u"bereits gez.", 28, R), s(u"offen", 28, R)});
    case VorlagenArt::Bankensammler:
        return vorlage("frxReportBankensammler", false,
                       {s(u"Empfänger", 45), s(u"Rechnungsnummer", 28), s(u"Kundennummer", 22), s(u"Zahlbetrag", 22, R), s(u"Bankleitzahl", 22),
                        s(u"Kontonummer", 28), s(u"Summe", 22, R)});
    // Firmendaten and KundenLieferanten use two untitled columns, label and value, in the ratio 45
    // to 145.
    case VorlagenArt::Firmendaten:
        return vorlage("frxReportFirmendaten", false, {s(u"", 45), s(u"", 145)});
    case VorlagenArt::KundenLieferanten:
        return vorlage("frxKundenLieferanten", false, {s(u"", 45), s(u"", 145)});
    case VorlagenArt::Textschluessel:
        return vorlage("frxReportTextschluessel", false,
                       {s(u"TSName", 30), s(u"Buchungstext", 80), s(u"Betrag", 22, R), s(u"Seite", 12), s(u"Steuer", 14), s(u"Konto", 20, R)});
    case VorlagenArt::Sachkonten:
        return vorlage("frxReportSachkonten", false, {s(u"Konto", 25, R), s(u"Buchungstext", 130), s(u"Steuer", 25)});
    case VorlagenArt::DatevUnzugeordnet:
        return vorlage("frxReportDatevUnzugeordnet", false,
                       {s(u"Belegdatum", 17), s(u"Konto", 13, R), s(u"GKonto", 13, R), s(u"Betrag", 20, R), s(u"Steuer", 12),
                        s(u"Erfassungstext", 70), s(u"Rechnungsnummer", 27)});
    case VorlagenArt::SEPAInfo:
        return vorlage("frxReportSEPAInfo", false, {s(u"Konto", 20, R), s(u"Bezeichnung", 70), s(u"IBAN", 60), s(u"BIC", 30)});
    }
    // This is reached only for a value outside the enumerators and yields a default-constructed,
    // empty template.
    return {};
}

} // namespace kivo
