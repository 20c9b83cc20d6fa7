/*
 * Signs and checks update files with libsodium's Ed25519 detached signatures. AngabeText turns a
 * statement (name, build, size, SHA-256) into the exact bytes that are signed, so
 * SignaturdateiErstellen on the maker's side and DateiSignaturPruefen on the checking side must
 * build identical text from the same fields. A check first parses the ".sig" file, rebuilds the
 * text from the parsed fields and verifies it against the accepted keys. Only then does it hash
 * the file on disk and compare name, size and hash. Every libsodium use goes through bereit first.
 */
#include "update/Signatur.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sodium.h>

namespace kivo {

namespace {

#ifndef KIVO_UPDATE_SCHLUESSEL
#define KIVO_UPDATE_SCHLUESSEL ""
#endif

// sodium_init returns 0 on the first call, 1 when already initialised and -1 on failure, so ">= 0"
// accepts both success cases and repeated calls do no harm.
bool bereit() { return sodium_init() >= 0; }

// The heading of a signed statement; a new form gets a new number.
constexpr char kKopf[] = "KIVO-Update-Angabe 1";

} // namespace

QList<QByteArray> UpdateSchluessel(const QString& zweiterSchluessel)
{
    QList<QByteArray> liste;
    // Each candidate is decoded from base64 and kept only when its length is exactly a public
    // key's length, so a malformed second key is dropped without error.
    for (const QByteArray& s : {QByteArray(KIVO_UPDATE_SCHLUESSEL), zweiterSchluessel.trimmed().toLatin1()}) {
        const QByteArray roh = QByteArray::fromBase64(s);
        if (roh.size() == crypto_sign_PUBLICKEYBYTES)
            liste << roh;
    }
    return liste;
}

bool SignaturGueltig(const QByteArray& daten, const QByteArray& signaturBase64, const QList<QByteArray>& schluessel)
{
    // A signature that does not decode to exactly crypto_sign_BYTES fails before any key is tried.
    const QByteArray signatur = QByteArray::fromBase64(signaturBase64.trimmed());
    if (!bereit() || signatur.size() != crypto_sign_BYTES)
        return false;
    // One matching key is enough; keys of the wrong length are skipped, and an empty list gives
    // false.
    for (const QByteArray& k : schluessel)
        if (k.size() == crypto_sign_PUBLICKEYBYTES
            && crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signatur.constData()),
                                           reinterpret_cast<const unsigned char*>(daten.constData()), quint64(daten.size()),
                                           reinterpret_cast<const unsigned char*>(k.constData()))
                   == 0)
            return true;
    return false;
}

QByteArray AngabeText(const UpdateAngabe& a)
{
    // Fields come in a fixed order with '\n' line ends and the hash as stored, for example
    // "KIVO-Update-Angabe 1\nDatei=a.zip\nVersion=120\nGroesse=5\nSHA256=…\n". A verifier must
    // produce the same bytes, which is why DateiSignaturPruefen lower-cases the parsed hash before
    // rebuilding this text.
    return QByteArray(kKopf) + "\nDatei=" + a.datei.toUtf8() + "\nVersion=" + QByteArray::number(a.version) + "\nGroesse="
        + QByteArray::number(a.groesse) + "\nSHA256=" + a.sha256 + '\n';
}

bool AngabeErmitteln(const QString& datei, int version, UpdateAngabe& a)
{
    QFile f(datei);
    QCryptographicHash h(QCryptographicHash::Sha256);
    // addData streams the whole file through the hash; if opening or reading fails, a is left
    // untouched.
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return false;
    a.datei = QFileInfo(datei).fileName();
    a.version = version;
    a.groesse = f.size();
    a.sha256 = h.result().toHex();
    return true;
}

QByteArray SignaturdateiErstellen(const UpdateAngabe& a, const QByteArray& geheimBase64)
{
    const QByteArray text = AngabeText(a);
    const QByteArray signatur = SignaturErstellen(text, geheimBase64);
    // An unusable secret key gives an empty signature, and then the result is empty rather than an
    // unsigned statement.
    return signatur.isEmpty() ? QByteArray() : text + "Signatur=" + signatur + '\n';
}

bool DateiSignaturPruefen(const QString& datei, const QList<QByteArray>& schluessel, UpdateAngabe& angabe, QString& fehler)
{
    const QString name = QFileInfo(datei).fileName();
    QFile sig(datei + QStringLiteral(".sig"));
    if (!sig.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("Die Datei \"%1\" ist nicht signiert und wird nicht verwendet.").arg(name);
        return false;
    }
    // "Name=Wert" lines after the heading; CR LF line ends are welcome.
    const QList<QByteArray> zeilen = sig.read(64 * 1024).split('\n');
    QHash<QByteArray, QByteArray> werte;
    // The first line is the heading and is checked apart. Lines without '=' or starting with '='
    // are ignored, a repeated name keeps its last value, and trimming drops the CR of CR LF lines.
    for (const QByteArray& z : zeilen.mid(1)) {
        const int gleich = z.indexOf('=');
        if (gleich > 0)
            werte.insert(z.left(gleich).trimmed(), z.mid(gleich + 1).trimmed());
    }
    // Both numbers must parse: a missing or non-numeric value sets ok to false, and zahlen
    // collects both results.
    bool zahlen = true, ok = false;
    angabe = UpdateAngabe();
    angabe.datei = QString::fromUtf8(werte.value("Datei"));
    angabe.version = werte.value("Version").toInt(&ok);
    zahlen = ok;
    angabe.groesse = werte.value("Groesse").toLongLong(&ok);
    zahlen = zahlen && ok;
    angabe.sha256 = werte.value("SHA256").toLower();
    // The signature is checked over text rebuilt from the parsed values, not over the raw lines.
    // Extra or reordered lines therefore do not matter, but any changed value does. An empty key
    // list rejects the file.
    if (zeilen.value(0).trimmed() != kKopf || !zahlen || schluessel.isEmpty()
        || !SignaturGueltig(AngabeText(angabe), werte.value("Signatur"), schluessel)) {
        fehler = QStringLiteral("Die Signatur der Datei \"%1\" ist ungültig; die Datei stammt nicht vom Hersteller oder wurde verändert "
                                "und wird nicht verwendet.")
                     .arg(name);
        return false;
    }
    // Once the signature holds, the statement must name this very file, so a valid ".sig" cannot
    // vouch for a file under another name.
    if (angabe.datei != name) {
        fehler = QStringLiteral("Die Signatur gehört zur Datei \"%1\", nicht zu \"%2\"; die Datei wird nicht verwendet.").arg(angabe.datei, name);
        return false;
    }
    UpdateAngabe wirklich;
    // The stated version is passed through, so only size and hash can differ from the signed
    // statement.
    if (!AngabeErmitteln(datei, angabe.version, wirklich)) {
        fehler = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(name);
        return false;
    }
    if (wirklich.groesse != angabe.groesse || wirklich.sha256 != angabe.sha256) {
        // A size difference is reported with both numbers; the hash difference is named only when
        // the sizes agree.
        const QString was = wirklich.groesse != angabe.groesse
            ? QStringLiteral("ist %1 Bytes groß, signiert sind %2 Bytes").arg(wirklich.groesse).arg(angabe.groesse)
            : QStringLiteral("hat eine andere Prüfsumme (SHA-256) als signiert");
        fehler = QStringLiteral("Die Datei \"%1\" %2; sie wurde verändert oder unvollständig geladen und wird nicht verwendet.").arg(name, was);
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
    // The raw secret bytes on the stack are zeroed once their base64 form exists; the caller owns
    // that form.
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
    // The decoded secret is zeroed right after signing, whatever the data size.
    sodium_memzero(sk.data(), size_t(sk.size()));
    return QByteArray(reinterpret_cast<const char*>(signatur), sizeof signatur).toBase64();
}

} // namespace kivo
