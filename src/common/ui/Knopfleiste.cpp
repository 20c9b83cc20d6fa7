/*
 * Builds the standard button box for a dialog: the first button is the default, and accepting can
 * be made to depend on an optional check function.
 */
#include "common/ui/Knopfleiste.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kivo {

QDialogButtonBox* OkAbbrechenKnoepfe(QDialog* dialog, const QString& okText, bool (*pruefen)(QDialog*))
{
    auto* knoepfe = new QDialogButtonBox(dialog);
    knoepfe->addButton(okText, QDialogButtonBox::AcceptRole)->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    // The check runs on each click of the first button; a false result leaves the dialog open so
    // the input can be corrected.
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, dialog, [dialog, pruefen] {
        if (!pruefen || pruefen(dialog))
            dialog->accept();
    });
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return knoepfe;
}

} // namespace kivo
