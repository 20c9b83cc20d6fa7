#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace kivo {

// Downloaded update files carry a detached Ed25519 signature made with the
// maker's private key, in a file beside them named like them plus ".sig"
// (the 64 signature bytes in base64). The program holds the public keys.

// The public keys the program accepts: the one built in and, for a change of
// keys, a second one from the setting beside the program (base64, may be empty).
QList<QByteArray> UpdateSchluessel(const QString& zweiterSchluessel);

// Whether the signature (base64) is one of these keys' signatures over the data.
bool SignaturGueltig(const QByteArray& daten, const QByteArray& signaturBase64, const QList<QByteArray>& oeffentlicheSchluessel);

// The file's signature from "<datei>.sig"; false with the German reason when it is missing or wrong.
bool DateiSignaturPruefen(const QString& datei, const QList<QByteArray>& oeffentlicheSchluessel, QString& fehler);

// For the maker's release process: a new key pair (both base64) and the signature of a file.
bool SchluesselpaarErzeugen(QByteArray& oeffentlich, QByteArray& geheim);
QByteArray SignaturErstellen(const QByteArray& daten, const QByteArray& geheimBase64);

} // namespace kivo
