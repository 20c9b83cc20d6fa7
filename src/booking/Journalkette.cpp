#include "booking/Journalkette.h"

#include "storage/Datenbank.h"

#include <QHash>

#include <sodium.h>

namespace kivo {

namespace {

QString feld(QString wert)
{
    wert.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    wert.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    wert.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    wert.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return wert;
}

QString zeitText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")); }

// The hash an entry must carry for its booking's rows (none for a
// deletion), the text built by the entry's own format version.
QString sollHash(const KettenEintrag& e, const QString& vorher, const QList<ErfassungsZeile>& zeilen)
{
    const QString text = e.Art == KetteLoeschung ? QString() : KettenZeilenText(zeilen, e.Formatversion);
    return KettenHash(vorher, e.Formatversion, KettenInhalt(e.Laufnummer, e.Art, e.Zeitpunkt, e.Benutzer, text));
}

// Collects a period's booked rows booking by booking.
QHash<int, QList<ErfassungsZeile>> buchungenLesen(storage::Datenbank& daten, const QDate& von, const QDate& bis, QList<int>* reihenfolge)
{
    QHash<int, QList<ErfassungsZeile>> buchungen;
    ErfassungenSpeicher(daten).buchungenDurchgehen(von, bis, [&](const ErfassungsZeile& z) {
        auto& liste = buchungen[z.BuchungsID];
        if (liste.isEmpty() && reihenfolge)
            reihenfolge->append(z.BuchungsID);
        liste.append(z);
    });
    return buchungen;
}

void anhaengen(JournalketteSpeicher& kette, KettenEintrag& letzter, int geschaeftsjahr, int buchungsID, int art, const QDateTime& zeitpunkt,
               const QString& benutzer, const QList<ErfassungsZeile>& zeilen)
{
    KettenEintrag e;
    e.Geschaeftsjahr = geschaeftsjahr;
    e.Laufnummer = letzter.Laufnummer + 1;
    e.BuchungsID = buchungsID;
    e.Art = art;
    e.Zeitpunkt = zeitpunkt.addMSecs(-zeitpunkt.time().msec());   // the column keeps seconds
    e.Benutzer = benutzer;
    e.Formatversion = kKettenFormat;
    e.Hash = sollHash(e, letzter.Hash, zeilen);
    kette.anfuegen(e);
    letzter = e;
}

} // namespace

QString KettenZeilenText(const QList<ErfassungsZeile>& zeilen, int formatversion)
{
    QString text;
    for (const ErfassungsZeile& z : zeilen) {
        QStringList felder = {z.Belegdatum.toString(Qt::ISODate), QString::number(z.Konto), QString::number(z.GKonto),
                              QString::number(z.Betrag.cent()), feld(z.Buchungsseite), feld(z.Steuer), feld(z.Belegnummer),
                              feld(z.Rechnungsnummer), feld(z.Buchungstext), feld(z.Bemerkung), feld(z.ErstelltVon)};
        // Version 2 also holds the area (it decides what the side means and
        // which cash book or bank the row belongs to), the time of entry and
        // the text key.
        if (formatversion >= 2) {
            felder.insert(1, QString::number(z.BuchungsBereich));
            felder << (z.ErstelltAm.isValid() ? zeitText(z.ErstelltAm) : QString()) << feld(z.TSName);
        }
        text += felder.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return text;
}

QString KettenInhalt(int laufnummer, int art, const QDateTime& zeitpunkt, const QString& benutzer, const QString& zeilenText)
{
    return QStringLiteral("%1;%2;%3;%4\n").arg(laufnummer).arg(art).arg(zeitText(zeitpunkt), feld(benutzer)) + zeilenText;
}

QString KettenHash(const QString& vorherHex, int formatversion, const QString& inhalt)
{
    static const bool bereit = sodium_init() >= 0;
    Q_UNUSED(bereit);
    QByteArray vorher = QByteArray::fromHex(vorherHex.toLatin1());
    if (vorher.size() != crypto_hash_sha256_BYTES)
        vorher = QByteArray(crypto_hash_sha256_BYTES, '\0');
    const QByteArray eingabe = vorher + QByteArray::number(formatversion) + '\n' + inhalt.toUtf8();
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(eingabe.constData()), quint64(eingabe.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex());
}

int KetteFortschreiben(storage::Datenbank& daten, int geschaeftsjahr, const QDate& von, const QDate& bis, const QDateTime& zeitpunkt,
                       const QString& benutzer)
{
    JournalketteSpeicher kette(daten);
    KettenEintrag letzter;
    kette.letzter(geschaeftsjahr, letzter);
    QList<int> reihenfolge;
    const auto buchungen = buchungenLesen(daten, von, bis, &reihenfolge);
    const QSet<int> schon = kette.buchungen(geschaeftsjahr);
    int neu = 0;
    for (int id : reihenfolge) {
        if (schon.contains(id))
            continue;   // a month closed a second time does not chain its bookings twice
        anhaengen(kette, letzter, geschaeftsjahr, id, KetteAbschluss, zeitpunkt, benutzer, buchungen.value(id));
        ++neu;
    }
    return neu;
}

namespace {

// A chained booking as it stands now against its latest entry.
struct Buchungsstand {
    bool verkettet = false;
    KettenEintrag zuletzt;
    QList<ErfassungsZeile> zeilen;
    bool passt = true;   // the rows (or their absence) are what the latest entry holds
};

Buchungsstand buchungsstand(storage::Datenbank& daten, JournalketteSpeicher& kette, int buchungsID)
{
    Buchungsstand s;
    if (buchungsID <= 0 || !kette.letzterZuBuchung(buchungsID, s.zuletzt))
        return s;
    s.verkettet = true;
    s.zeilen = ErfassungenSpeicher(daten).zeilen(ErfassungenSpeicher::kGebucht, buchungsID);
    s.passt = s.zeilen.isEmpty() == (s.zuletzt.Art == KetteLoeschung)
              && sollHash(s.zuletzt, kette.hashDavor(s.zuletzt.Geschaeftsjahr, s.zuletzt.Laufnummer), s.zeilen) == s.zuletzt.Hash;
    return s;
}

} // namespace

void KetteNachtragen(storage::Datenbank& daten, int buchungsID, const QDateTime& zeitpunkt, const QString& benutzer)
{
    JournalketteSpeicher kette(daten);
    const Buchungsstand s = buchungsstand(daten, kette, buchungsID);
    // Unchanged as far as the journal is concerned (a remark that was already
    // empty, say). An entry of an older format does not hold every value, so
    // a change through the program appends the state in the newest one.
    if (!s.verkettet || (s.passt && s.zuletzt.Formatversion >= kKettenFormat))
        return;
    KettenEintrag letzter;
    kette.letzter(s.zuletzt.Geschaeftsjahr, letzter);
    anhaengen(kette, letzter, s.zuletzt.Geschaeftsjahr, buchungsID, s.zeilen.isEmpty() ? KetteLoeschung : KetteAenderung, zeitpunkt,
              benutzer, s.zeilen);
}

bool KettenstandBestaetigt(storage::Datenbank& daten, int buchungsID)
{
    JournalketteSpeicher kette(daten);
    return buchungsstand(daten, kette, buchungsID).passt;
}

KettenBefund KettePruefen(storage::Datenbank& daten, int geschaeftsjahr, const QDate& von, const QDate& geschlossenBis)
{
    KettenBefund b;
    struct Stand {
        KettenEintrag eintrag;
        QString davor;   // the hash its own was chained to
    };
    QHash<int, Stand> jeBuchung;   // the latest entry of each booking
    QString vorher;
    auto melden = [&b](int nummer, const QString& text) {
        if (b.fehlerNummer == 0 || nummer < b.fehlerNummer) {
            b.fehlerNummer = nummer;
            b.fehler = text;
        }
    };
    JournalketteSpeicher(daten).durchgehen(geschaeftsjahr, [&](const KettenEintrag& e) {
        const int erwartet = b.letzte + 1;
        if (e.Laufnummer != erwartet)
            melden(erwartet, QStringLiteral("Eintrag %1 fehlt (es folgt %2).").arg(erwartet).arg(e.Laufnummer));
        if (b.anzahl == 0)
            b.erste = e.Laufnummer;
        ++b.anzahl;
        b.letzte = e.Laufnummer;
        b.letzterHash = e.Hash;
        jeBuchung.insert(e.BuchungsID, {e, vorher});
        vorher = e.Hash;
    });

    // Each booking's latest entry is recomputed from the booking as it stands.
    // An earlier state of a booking changed later through the program is held
    // by the link alone: a changed hash there breaks the entry after it.
    // Chained bookings lie in closed months, which the program keeps them in;
    // one moved out behind its back is not read and so counts as missing.
    const QDate bisLesen = geschlossenBis.isValid() ? geschlossenBis : b.anzahl > 0 ? von.addYears(1).addDays(-1) : QDate();
    const auto buchungen = bisLesen.isValid() ? buchungenLesen(daten, von, bisLesen, nullptr) : QHash<int, QList<ErfassungsZeile>>();
    for (auto it = jeBuchung.cbegin(); it != jeBuchung.cend(); ++it) {
        const KettenEintrag& e = it.value().eintrag;
        const auto gefunden = buchungen.constFind(it.key());
        if (e.Art == KetteLoeschung && gefunden != buchungen.cend())
            melden(e.Laufnummer, QStringLiteral("Die Buchung %1 ist laut Eintrag %2 gelöscht, steht aber im Journal.").arg(it.key()).arg(e.Laufnummer));
        else if (e.Art != KetteLoeschung && gefunden == buchungen.cend())
            melden(e.Laufnummer, QStringLiteral("Die Buchung %1 des Eintrags %2 fehlt im Journal.").arg(it.key()).arg(e.Laufnummer));
        else if (sollHash(e, it.value().davor, e.Art == KetteLoeschung ? QList<ErfassungsZeile>() : gefunden.value()) != e.Hash)
            melden(e.Laufnummer, QStringLiteral("Die Buchung %1 stimmt nicht mit dem Eintrag %2 überein.").arg(it.key()).arg(e.Laufnummer));
    }
    for (auto it = buchungen.cbegin(); it != buchungen.cend(); ++it)
        if (!jeBuchung.contains(it.key()) && geschlossenBis.isValid() && it.value().first().Belegdatum <= geschlossenBis)
            b.ohneEintrag << it.key();
    std::sort(b.ohneEintrag.begin(), b.ohneEintrag.end());
    return b;
}

QString KettenBefundText(int geschaeftsjahr, const KettenBefund& b)
{
    if (b.anzahl == 0 && b.ohneEintrag.isEmpty())
        return QStringLiteral("Journalkette %1: noch keine Einträge (kein Monat abgeschlossen).").arg(geschaeftsjahr);
    QString text = QStringLiteral("Journalkette %1: Einträge %2 bis %3, letzter Hash %4")
                       .arg(geschaeftsjahr)
                       .arg(b.erste)
                       .arg(b.letzte)
                       .arg(b.letzterHash);
    if (b.fehlerNummer != 0)
        text += QStringLiteral("\nNICHT INTAKT: erster abweichender Eintrag %1. %2").arg(b.fehlerNummer).arg(b.fehler);
    if (!b.ohneEintrag.isEmpty()) {
        QStringList ids;
        for (int id : b.ohneEintrag)
            ids << QString::number(id);
        text += QStringLiteral("\nNICHT INTAKT: Buchungen abgeschlossener Monate ohne Eintrag: %1").arg(ids.join(QStringLiteral(", ")));
    }
    if (b.intakt())
        text += QStringLiteral("\nDie Kette ist intakt.");
    return text;
}

} // namespace kivo
