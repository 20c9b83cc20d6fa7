#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace kivo {
struct ProgrammStatus;
class Dialoge;

// One file of the company's import folder as the online-data window lists it.
struct ImportDateiEintrag {
    QString name;
    QDateTime datum;
    qint64 groesse = 0;
    QString pfad;
};

// Fetches the import packages ("*.import") the firm left in
// "/ftp/<MNr>/import" (FTPS unless the installation says plain FTP),
// unpacks each with the database password into the company's import folder
// (no entry may write outside it) and removes it on the server once
// unpacked. Messages through the dialogs; false when the server's folder
// could not be reached. fortschritt: (done, all).
bool OnlineDatenHolen(const ProgrammStatus& status, Dialoge& dialoge, const std::function<void(int stand, int gesamt)>& fortschritt = {});

// The files of the import folder, packages and hidden files left out.
QList<ImportDateiEintrag> ImportVerzeichnisLaden(const ProgrammStatus& status);

// "12,34 KB"
QString GroesseInKB(qint64 bytes);

} // namespace kivo
