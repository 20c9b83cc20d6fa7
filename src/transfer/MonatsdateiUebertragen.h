#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

namespace kivo {
struct ProgrammStatus;
struct AbschlussEintrag;
class Dialoge;
namespace storage { class TDataModule1; }

inline constexpr char16_t kVersandMonatsdatei[] = u"Monatsdatei (Online-Übertragung)";
inline constexpr char16_t kVersandBenachrichtigung[] = u"Monatsdatei (Benachrichtigung)";

// Uploads the month file of a listed closed month: rights, the clerk's
// address, the build, then "/ftp/<MNr>" on the firm's server over FTPS
// (plain FTP only when the installation says so), the directory compared
// with what the server reports, the file stored under its own name; the
// month counts as transferred and the log gets its row either way. Steps
// (text, 0..3) go to schritt. True when the file arrived.
bool MonatsdateiUebertragen(ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const AbschlussEintrag* eintrag,
                            const std::function<void(const QString& text, int stand)>& schritt = {});

// The notification of the clerk after an upload.
QString BenachrichtigungBetreff(const ProgrammStatus& status, int monat, int jahr);   // "Betreff: Monatsdaten 3/2026 ..."
QString BenachrichtigungFesterText(const QDateTime& zeitpunkt);                         // three lines
// The whole text: the fixed lines, an empty line, "Text des Mandanten:" and the user's lines.
QString BenachrichtigungText(const QString& festerText, const QString& zusatztext);
// Sends it through the relay and logs it; messages through the dialogs. True when sent.
bool BenachrichtigungSenden(const ProgrammStatus& status, storage::TDataModule1& dm, Dialoge& dialoge, const QString& adresse,
                            const QString& betreff, const QString& text);
// The mail program's address for the notification outside the hosted
// installation; address, subject and body percent-encoded.
QString BenachrichtigungMailto(const ProgrammStatus& status, int monat, int jahr, const QDateTime& zeitpunkt);
// The same notification as plain values, for a user without a mail program to copy.
struct MailEntwurf {
    QString an, betreff, text;
};
MailEntwurf BenachrichtigungEntwurf(const ProgrammStatus& status, int monat, int jahr, const QDateTime& zeitpunkt);

} // namespace kivo
