/*
 * A modal dialog that edits a booking remark in a plain text box. The text is edited in place in
 * the caller's string and is changed only when the user confirms.
 */
#include "booking/ui/TformBemerkung.h"

#include "common/ui/Knopfleiste.h"

#include <QDialogButtonBox>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformBemerkung::TformBemerkung(QWidget* eltern) : QDialog(eltern)
{
    setWindowTitle(QStringLiteral("Bemerkung"));
    auto* l = new QVBoxLayout(this);
    memBemerkung = new QPlainTextEdit(this);
    l->addWidget(memBemerkung);
    l->addWidget(OkAbbrechenKnoepfe(this));
    resize(420, 220);
}

bool TformBemerkung::BemerkungBearbeiten(QString& bemerkung)
{
    memBemerkung->setPlainText(bemerkung);
    // On cancel the caller's string is left as it was.
    if (exec() != QDialog::Accepted)
        return false;
    // The column holds 255 characters; more would be refused when saving.
    bemerkung = memBemerkung->toPlainText().left(255);
    return true;
}

} // namespace kivo
