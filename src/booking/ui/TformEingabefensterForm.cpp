/*
 * A modal dialog that asks for one line of text and shows the current booking text as context.
 * eingabe clears the field, runs the dialog and returns the typed text when confirmed.
 */
#include "booking/ui/TformEingabefensterForm.h"

#include "common/ui/Knopfleiste.h"

#include <QDialogButtonBox>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformEingabefensterForm::TformEingabefensterForm(QWidget* eltern) : QDialog(eltern)
{
    setWindowTitle(QStringLiteral("Eingabe"));
    auto* l = new QVBoxLayout(this);
    laText = new QLabel(this);
    laText->setWordWrap(true);
    l->addWidget(laText);
    l->addWidget(new QLabel(QStringLiteral("Eingabe:"), this));
    edEingabe = new QLineEdit(this);
    l->addWidget(edEingabe);
    l->addWidget(OkAbbrechenKnoepfe(this));
    resize(380, 140);
}

QString TformEingabefensterForm::eingabe(const QString& bisherigerText)
{
    laText->setText(QStringLiteral("Erfassungstext: ") + bisherigerText);
    // The dialog may be reused, so clearing it stops the previous answer from appearing again.
    edEingabe->clear();
    // An empty result means either cancel or confirming an empty field; the caller cannot tell the
    // two apart.
    return exec() == QDialog::Accepted ? edEingabe->text() : QString();
}

} // namespace kivo
