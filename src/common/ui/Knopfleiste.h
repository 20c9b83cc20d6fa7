#pragma once
#include <QString>

class QDialog;
class QDialogButtonBox;

namespace kivo {

// The two buttons a dialog closes with: the first accepts, "Abbrechen"
// rejects. Without pruefen the first closes at once; with it the dialog
// closes only when pruefen says yes.
QDialogButtonBox* OkAbbrechenKnoepfe(QDialog* dialog, const QString& okText = QStringLiteral("OK"),
                                     bool (*pruefen)(QDialog*) = nullptr);

} // namespace kivo
