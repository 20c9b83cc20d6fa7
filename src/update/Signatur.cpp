#include "update/Signatur.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace kivo {

namespace {

#ifndef KIVO_UPDATE_SCHLUESSEL
#define KIVO_UPDATE_SCHLUESSEL ""
#endif

bool bereit() { return sodium_init() >= 0; }

} // namespace

QList<QByteArray> UpdateSchluessel(const QString& zweiterSchluessel)
{
    QList<QByteArray> liste;
    for (const QByteArray& s : {QByteArray(KIVO_UPDATE_SCHLUESSEL), zweiterSchluessel.trimmed().toLatin1()}) {
        const QByteArray roh = QByteArray::fromBase64(s);
        if (roh.size() == crypto_sign_PUBLICKEYBYTES)
            liste << roh;
    }
    return liste;
}

bool SignaturGueltig(const QByteArray& daten, const QByteArray& signaturBase64, const QList<QByteArray>& schluessel)
{
    const QByteArray signatur = QByteArray::fromBase64(signaturBase64.trimmed());
    if (!bereit() || signatur.size() != crypto_sign_BYTES)
        return false;
    for (const QByteArray& k : schluessel)
        if (k.size() == crypto_sign_PUBLICKEYBYTES
            && crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signatur.constData()),
                                           reinterpret_cast<const unsigned char*>(daten.constData()), quint64(daten.size()),
                                           reinterpret_cast<const unsigned char*>(k.constData()))
                   == 0)
            return true;
    return false;
}

bool DateiSignaturPruefen(const QString& datei, const QList<QByteArray>& schluessel, QString& fehler)
{
    const QString name = QFileInfo(datei).fileName();
    QFile sig(datei + QStringLiteral(".sig"));
    if (!sig.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Die Datei \"%1\" ist nicht signiert und wird nicht verwendet.").arg(name);
        return false;
    }
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(name);
        return false;
    }
    if (schluessel.isEmpty() || !SignaturGueltig(f.readAll(), sig.readAll(), schluessel)) {
        fehler = QStringLiteral("Die Signatur der Datei \"%1\" ist ungültig; die Datei stammt nicht vom Hersteller oder wurde verändert "
                                "und wird nicht verwendet.")
                     .arg(name);
        return false;
    }
    return true;
}

bool SchluesselpaarErzeugen(QByteArray& oeffentlich, QByteArray& geheim)
{
    if (!bereit())
        return false;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    oeffentlich = QByteArray(reinterpret_cast<const char*>(pk), sizeof pk).toBase64();
    geheim = QByteArray(reinterpret_cast<const char*>(sk), sizeof sk).toBase64();
    sodium_memzero(sk, sizeof sk);
    return true;
}

QByteArray SignaturErstellen(const QByteArray& daten, const QByteArray& geheimBase64)
{
    QByteArray sk = QByteArray::fromBase64(geheimBase64.trimmed());
    if (!bereit() || sk.size() != crypto_sign_SECRETKEYBYTES)
        return QByteArray();
    unsigned char signatur[crypto_sign_BYTES];
    crypto_sign_detached(signatur, nullptr, reinterpret_cast<const unsigned char*>(daten.constData()), quint64(daten.size()),
                         reinterpret_cast<const unsigned char*>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return QByteArray(reinterpret_cast<const char*>(signatur), sizeof signatur).toBase64();
}

} // namespace kivo
