#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace kivo {

// Downloaded update files carry, in a file beside them named like them plus
// ".sig", a statement of what they are (name, build, size, SHA-256) with the
// maker's Ed25519 signature over that statement. A file counts only when the
// signature is good and the file is the one the statement names; which build
// is acceptable the caller decides. The program holds the public keys.

// What a signature vouches for.
struct UpdateAngabe {
    QString datei;          // bare file name
    int version = 0;        // the build (VersionsID); for the update information the newest build it offers
    qint64 groesse = -1;
    QByteArray sha256;      // hex, lower case
};

// The bytes the maker signs: a heading line and one "Name=Wert" line per field.
QByteArray AngabeText(const UpdateAngabe& angabe);
// The statement for a file on disk and a build; false when it cannot be read.
bool AngabeErmitteln(const QString& datei, int version, UpdateAngabe& angabe);
// The content of the ".sig" file: the statement and its signature (empty when the key is unusable).
QByteArray SignaturdateiErstellen(const UpdateAngabe& angabe, const QByteArray& geheimBase64);

// The public keys the program accepts: the one built in and, for a change of
// keys, a second one from the setting beside the program (base64, may be empty).
QList<QByteArray> UpdateSchluessel(const QString& zweiterSchluessel);

// Whether the signature (base64) is one of these keys' signatures over the data.
bool SignaturGueltig(const QByteArray& daten, const QByteArray& signaturBase64, const QList<QByteArray>& oeffentlicheSchluessel);

// Checks "<datei>.sig": signed with one of the keys, and the file has the
// name, size and SHA-256 it states. angabe: what was signed (its build for
// the caller to check). False with the German reason otherwise.
bool DateiSignaturPruefen(const QString& datei, const QList<QByteArray>& oeffentlicheSchluessel, UpdateAngabe& angabe, QString& fehler);

// For the maker's release process: a new key pair (both base64) and a detached signature.
bool SchluesselpaarErzeugen(QByteArray& oeffentlich, QByteArray& geheim);
QByteArray SignaturErstellen(const QByteArray& daten, const QByteArray& geheimBase64);

} // namespace kivo
