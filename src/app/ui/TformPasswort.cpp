/*
 * Builds a reusable modal password prompt from a word-wrapping label, a masked line edit and
 * OK/Abbrechen buttons wired to accept and reject. Execute sets the caption and text, clears the
 * field, runs the dialog and hands back the typed text only when OK was pressed.
 */
#include "app/ui/TformPasswort.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformPasswort::TformPasswort(QWidget* eltern) : QDialog(eltern)
{
    auto* layout = new QVBoxLayout(this);
    laText = new QLabel(this);
    laText->setWordWrap(true);
    edPasswort = new QLineEdit(this);
    edPasswort->setEchoMode(QLineEdit::Password);
    auto* knoepfe = new QDialogButtonBox(this);
    // OK is the default button, so Enter in the password field confirms the dialog.
    knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    layout->addWidget(laText);
    layout->addWidget(edPasswort);
    layout->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TformPasswort::Execute(const QString& titel, const QString& text, QString& passwort)
{
    setWindowTitle(titel);
    laText->setText(text);
    // Clearing before each run keeps a password typed in an earlier call out of the field when the
    // same dialog object is used again.
    edPasswort->clear();
    edPasswort->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    // On Abbrechen the out-parameter is set to an empty string, so a caller never gets a
    // half-typed password.
    passwort = ok ? edPasswort->text() : QString();
    return ok;
}

} // namespace kivo
