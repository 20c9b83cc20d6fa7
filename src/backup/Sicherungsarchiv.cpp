/*
 * Opens backup archives with libzip for reading and checks or lists them. The password is encoded
 * as windows-1252 bytes before it becomes the default password for every entry. ArchivJeFaden
 * keeps one handle per thread: slot 0 is the caller's, the rest open on first use, and all are
 * discarded together.
 */
#include "backup/Sicherungsarchiv.h"
#include "backup/Parallel.h"
#include "backup/ZipLesen.h"

#include <QFile>
#include <QStringEncoder>

namespace kivo {

namespace {

QString zipFehler(zip_t* za) { return QString::fromLocal8Bit(zip_strerror(za)); }

} // namespace

QByteArray ZipPasswort(const QString& passwort)
{
    QStringEncoder kodierer("windows-1252");
    return kodierer.encode(passwort);
}

zip_t* ArchivZumLesen(const QString& datei, const QString& passwort)
{
    int fehlercode = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency on open; a failure gives null,
    // which callers report as a damaged file.
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &fehlercode);
    if (za)
        zip_set_default_password(za, ZipPasswort(passwort).constData());
    return za;
}

ArchivJeFaden::ArchivJeFaden(const QString& datei, const QString& passwort, zip_t* erster)
    : m_datei(datei), m_passwort(passwort), m_handles(size_t(FadenAnzahl()), nullptr)
{
    // The caller's open handle goes into slot 0 and is from now on discarded by this object.
    m_handles[0] = erster;
}

ArchivJeFaden::~ArchivJeFaden()
{
    for (zip_t* za : m_handles)
        if (za)
            zip_discard(za);
}

zip_t* ArchivJeFaden::fuer(int faden)
{
    zip_t*& za = m_handles[size_t(faden)];
    // A handle that fails to open stays null, so the next call for that thread tries again.
    if (!za)
        za = ArchivZumLesen(m_datei, m_passwort);
    return za;
}

bool SicherungsarchivPruefen(const QString& datei, const QString& passwort, QString& fehler)
{
    zip_t* za = ArchivZumLesen(datei, passwort);
    if (!za) {
        fehler = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
        return false;
    }
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        // The callback takes and drops every piece, so only whether the entry reads through to its
        // end counts.
        if (!EintragLesen(za, zip_uint64_t(i), [](const char*, qint64) { return true; }, ZipPasswort(passwort))) {
            fehler = QStringLiteral("Die Sicherungsdatei ist beschädigt (Eintrag %1: %2).")
                         .arg(QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0)), zipFehler(za));
            zip_discard(za);
            return false;
        }
    }
    zip_discard(za);
    return true;
}

QStringList SicherungsarchivEintraege(const QString& datei, QString& fehler)
{
    int fehlercode = 0;
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY, &fehlercode);
    if (!za) {
        fehler = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
        return {};
    }
    QStringList namen;
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i)
        namen << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    zip_discard(za);
    return namen;
}

} // namespace kivo
