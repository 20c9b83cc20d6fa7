#pragma once
#include <QString>

#include <functional>

namespace kivo {
struct ProgrammStatus;
class Dialoge;

// Uploads a backup file to the advisory firm's FTP server into "/ftp/<MNr>"
// under its own name (overwriting), with the company's FTP settings; the
// steps go to schritt. Messages through the dialogs; true when it arrived.
bool SicherungHochladen(const ProgrammStatus& status, Dialoge& dialoge, const QString& datei,
                        const std::function<void(const QString& schritt, int stand)>& schritt = {});

} // namespace kivo
