/*
 * Turns the reference file's notices valid on a given day into Hinweis records.
 */
#include "app/Hinweise.h"
#include "storage/StammSpeicher.h"

namespace kivo {

QList<Hinweis> HinweiseLesen(storage::Datenbank& stamm, const QDate& heute)
{
    QList<Hinweis> liste;
    for (const auto& [ueberschrift, text] : storage::StammSpeicher(stamm).hinweise(heute))
        liste << Hinweis{ueberschrift, text};
    return liste;
}

} // namespace kivo
