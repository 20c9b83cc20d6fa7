/*
 * Builds a backup file name by replacing each placeholder in the mask, ignoring case, with parts
 * of the date, the given number or the weekday name, and then appending ".dasi".
 */
#include "backup/Dateimaske.h"
#include "common/Datum.h"

namespace kivo {

QString SicherungsDateiname(const QString& maske, const QString& mnr, const QDate& datum, const QString& bereich)
{
    QString name = maske;
    // The year is padded to four digits, so mid(2, 2) for %JJ% always takes its last two digits.
    const QString jahr = QStringLiteral("%1").arg(datum.year(), 4, 10, QLatin1Char('0'));
    const struct {
        const char* token;
        QString wert;
    } ersetzungen[] = {
        {"%JJJJ%", jahr},
        {"%JJ%", jahr.mid(2, 2)},
        {"%MM%", QStringLiteral("%1").arg(datum.month(), 2, 10, QLatin1Char('0'))},
        {"%M%", QString::number(datum.month())},
        {"%TT%", QStringLiteral("%1").arg(datum.day(), 2, 10, QLatin1Char('0'))},
        {"%T%", QString::number(datum.day())},
        {"%MNR%", mnr},
        {"%WT%", WochentagName(datum)},
    };
    for (const auto& e : ersetzungen)
        name.replace(QString::fromLatin1(e.token), e.wert, Qt::CaseInsensitive);
    // For example, a mask of "..." or of blanks with bereich "X" gives "Sicherung_X_" followed by
    // the date as yyyy_MM_dd; with no area the extra underscore is left out.
    if (name.trimmed().remove(QLatin1Char('.')).trimmed().isEmpty())
        name = QStringLiteral("Sicherung_%1%2").arg(bereich.isEmpty() ? QString() : bereich + QLatin1Char('_'), datum.toString(QStringLiteral("yyyy_MM_dd")));
    return name + QStringLiteral(".dasi");
}

bool ZeichenInMaskeErlaubt(QChar zeichen)
{
    // Rejects the double quote, asterisk, slash, colon, angle brackets, question mark, backslash
    // and vertical bar.
    return !QStringLiteral("\"*/:<>?\\|").contains(zeichen);
}

} // namespace kivo
