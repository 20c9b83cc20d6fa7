/*
 * Builds the weekday-named path of the automatic backup and holds the one backup function the
 * program registers, calling it on demand. Registering again replaces the earlier function. With
 * none registered, creating a backup reports success without writing anything.
 */
#include "app/Programmende.h"
#include "common/Datum.h"
#include "common/ProgrammStatus.h"
#include "common/Texte.h"
#include "storage/Pfade.h"

namespace kivo {

namespace {
AutoSicherungsFunktion& registrierte()
{
    // The function-local static means the slot exists before any registration, whatever order
    // static initialisation runs in.
    static AutoSicherungsFunktion funktion;
    return funktion;
}
} // namespace

QString AutoSicherungsDatei(const ProgrammStatus& status, const QDate& heute)
{
    QString verzeichnis = status.Optionen.DaSiVerzeichnisAuto;
    if (verzeichnis.isEmpty())
        verzeichnis = storage::SicherungsVerzeichnis(status.KivoVerzeichnis, status.Bereich);
    return MitTrenner(verzeichnis) + QStringLiteral("AutoSicherung_") + status.Bereich + QLatin1Char('_')
        + WochentagKurz(heute) + QStringLiteral(".dasi");
}

void AutoSicherungRegistrieren(AutoSicherungsFunktion funktion)
{
    registrierte() = std::move(funktion);
}

bool AutoSicherungVerfuegbar()
{
    return static_cast<bool>(registrierte());
}

bool AutoSicherungErstellen(ProgrammStatus& status, storage::TDataModule1& dm, const QString& datei)
{
    if (!registrierte())
        return true;   // no backup module in this build: nothing to do
    return registrierte()(status, dm, datei);
}

} // namespace kivo
