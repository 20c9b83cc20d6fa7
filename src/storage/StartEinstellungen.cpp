/*
 * Locates and reads the start settings file that sits beside the program. The file is parsed once
 * with IniDatei. The System and Kanzlei keys are copied into a StartEinstellungen, with defaults
 * and normalising applied along the way. KivoVerzeichnisErmitteln repeats the full read just to
 * return the data root.
 */
#include "storage/StartEinstellungen.h"
#include "common/IniDatei.h"
#include "common/Texte.h"

#include <QDir>

namespace kivo::storage {

QString StartDateiName(const QString& programmVerzeichnis)
{
    return MitTrenner(programmVerzeichnis) + QLatin1String(kProgrammName) + QStringLiteral(".ini");
}

StartEinstellungen StartEinstellungenLesen(const QString& programmVerzeichnis)
{
    StartEinstellungen e;
    e.startDatei = StartDateiName(programmVerzeichnis);
    const IniDatei ini = IniDatei::lesen(e.startDatei);
    QString verzeichnis = ini.wert(QStringLiteral("System"), QLatin1String(kSchluesselVerzeichnis));
    if (verzeichnis.isEmpty())
        verzeichnis = programmVerzeichnis;
    // Backslashes become slashes before the relative check, so a Windows-style value is
    // recognised. A relative value is resolved against the program directory, and cleanPath folds
    // "." and "..". For example, "daten\2" under "/opt/kivo" becomes "/opt/kivo/daten/2/".
    verzeichnis.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(verzeichnis))
        verzeichnis = QDir(programmVerzeichnis).absoluteFilePath(verzeichnis);
    e.kivoVerzeichnis = MitTrenner(QDir::cleanPath(verzeichnis));
    // The default covers a missing key. The check below also covers a key that is present but
    // empty.
    e.datenbankPasswort = ini.wert(QStringLiteral("System"), QLatin1String(kSchluesselPasswort),
                                   QLatin1String(kStandardPasswort));
    if (e.datenbankPasswort.isEmpty())
        e.datenbankPasswort = QLatin1String(kStandardPasswort);
    e.opLoeschCode = ini.wert(QStringLiteral("System"), QLatin1String(kSchluesselOPLoeschCode));
    e.serviceGeheimnis = ini.wert(QStringLiteral("System"), QStringLiteral("ServiceGeheimnis"));
    const QString k = QStringLiteral("Kanzlei");
    e.endpunkte.FirmenFtpHost = ini.wert(k, QStringLiteral("FirmenFtpHost"));
    e.endpunkte.FirmenFtpBenutzer = ini.wert(k, QStringLiteral("FirmenFtpBenutzer"));
    e.endpunkte.FirmenFtpPasswort = ini.wert(k, QStringLiteral("FirmenFtpPasswort"));
    e.endpunkte.HotlineAdresse = ini.wert(k, QStringLiteral("HotlineAdresse"));
    e.endpunkte.WebAdresse = ini.wert(k, QStringLiteral("WebAdresse"));
    e.endpunkte.FernwartungAdresse = ini.wert(k, QStringLiteral("FernwartungAdresse"));
    e.endpunkte.UpdateInfoAdresse = ini.wert(k, QStringLiteral("UpdateInfoAdresse"));
    e.endpunkte.MailRelayHost = ini.wert(k, QStringLiteral("MailRelayHost"));
    e.endpunkte.MailAbsender = ini.wert(k, QStringLiteral("MailAbsender"));
    e.endpunkte.Kanzleiname = ini.wert(k, QStringLiteral("Name"), QStringLiteral("Kanzlei"));
    // Only "ja" turns this on, ignoring case and surrounding spaces. Any other value leaves it
    // off.
    e.endpunkte.FirmenFtpOhneTls = ini.wert(k, QStringLiteral("FirmenFtpOhneTLS")).trimmed().toLower() == QStringLiteral("ja");
    e.endpunkte.FirmenFtpZertifikat = ini.wert(k, QStringLiteral("FirmenFtpZertifikat"));
    bool ok = false;
    const int port = ini.wert(k, QStringLiteral("MailPort")).toInt(&ok);
    // Text that is not a number, or a number outside 1 to 65535, falls back to 25. So "587" stays
    // 587, while "0" and "abc" give 25.
    e.endpunkte.MailPort = ok && port > 0 && port < 65536 ? port : 25;
    const QString tls = ini.wert(k, QStringLiteral("MailStartTLS")).trimmed().toLower();
    // Only "pflicht" and "aus" are recognised. Anything else, including an empty value, gives
    // WennAngeboten.
    e.endpunkte.MailStartTls = tls == QStringLiteral("pflicht") ? tEndpunkte::StartTls::Pflicht
        : tls == QStringLiteral("aus")                          ? tEndpunkte::StartTls::Aus
                                                                : tEndpunkte::StartTls::WennAngeboten;
    e.endpunkte.MailBenutzer = ini.wert(k, QStringLiteral("MailBenutzer"));
    e.endpunkte.MailPasswort = ini.wert(k, QStringLiteral("MailPasswort"));
    e.endpunkte.MailZertifikat = ini.wert(k, QStringLiteral("MailZertifikat"));
    e.endpunkte.UpdateZertifikat = ini.wert(k, QStringLiteral("UpdateZertifikat"));
    e.endpunkte.UpdateSchluessel = ini.wert(k, QStringLiteral("UpdateSchluessel"));
    return e;
}

QString KivoVerzeichnisErmitteln(const QString& programmVerzeichnis)
{
    // Reads and parses the whole file just to return one field.
    return StartEinstellungenLesen(programmVerzeichnis).kivoVerzeichnis;
}

} // namespace kivo::storage
