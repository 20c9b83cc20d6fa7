#pragma once
#include <QString>
#include <QStringList>

namespace kivo::storage {

// Builds the reference file zhk_stamm.mdb from the shipped sources (a
// structure definition and one CSV file per table). The new file is built
// beside the target and replaces it only when complete.
void StammdatenAufbauen(const QString& zielDatei, const QString& passwort);

// Reads a semicolon-separated UTF-8 text (first line: column names; double
// quotes group a field and "" stands for a quote). Used for shipped data.
QList<QStringList> SemikolonTextLesen(const QString& text);

} // namespace kivo::storage
