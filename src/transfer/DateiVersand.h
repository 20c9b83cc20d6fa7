#pragma once
#include <QString>
#include <QStringList>

namespace kivo {
struct ProgrammStatus;
class Dialoge;
namespace storage { class TDataModule1; }

// What the dispatch form sends: up to three files (empty names allowed),
// optionally each packed into "<file>.zip" with the password.
struct VersandAuftrag {
    QString versandart;   // "Zahlungsdatei", "Bankensammler", "Kassenexport", ...
    QString adresse;
    QString betreff;
    QString text;
    QStringList dateien;  // DateiName1..3
    bool schuetzen = false;
    QString passwort;
};

// The password rule of the form: empty when accepted, else the message.
QString VersandPasswortPruefen(const QString& passwort, const QString& wiederholung);

// The first named file that does not exist, as the form's message; empty when all are there.
QString FehlendeVersanddatei(const QStringList& dateien);

// Packs (when asked), sends through the firm's relay and logs one row for
// the first file and one for the second when it exists; messages through
// the dialogs. True when the mail went out.
bool DateiVersenden(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, VersandAuftrag auftrag);

// A dispatch the user cancelled: two log rows "Abbruch", for the first and the second name.
void VersandAbbrechen(const ProgrammStatus& status, storage::TDataModule1& dm, const QString& versandart, const QStringList& dateien);

// The form's "Datei schützen" choice, kept for the next dispatch.
void DateischutzMerken(ProgrammStatus& status, storage::TDataModule1& dm, bool schuetzen);

// The test mail: to the address, subject "Testmail"; not logged. True when sent.
bool TestmailSenden(const ProgrammStatus& status, Dialoge& dialoge, const QString& adresse);

} // namespace kivo
