/*
 * Builds a read-only dialog from a MailEntwurf: the address and subject in single-line fields and
 * the body in a multi-line field, plus buttons that copy everything to the clipboard and close the
 * window. Nothing is sent from here; Schließen simply accepts the dialog.
 */
#include "transfer/ui/TformMailOhneProgramm.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

TformMailOhneProgramm::TformMailOhneProgramm(const MailEntwurf& mail, QWidget* eltern) : QDialog(eltern)
{
    setWindowTitle(QStringLiteral("E-Mail-Benachrichtigung"));
    auto* v = new QVBoxLayout(this);
    laHinweis = new QLabel(QStringLiteral("Auf diesem Rechner ist kein E-Mail-Programm eingerichtet, die Benachrichtigung konnte daher nicht "
                                          "geöffnet werden.\nKopieren Sie Adresse, Betreff und Text in Ihr E-Mail-Programm oder Ihr Webmail "
                                          "und senden Sie die Nachricht selbst."),
                           this);
    laHinweis->setObjectName(QStringLiteral("laHinweis"));
    laHinweis->setWordWrap(true);
    v->addWidget(laHinweis);
    auto* f = new QFormLayout;
    // Builds one read-only row. Its minimum width is 50 average characters or the value's pixel
    // width plus 24, whichever is larger, so a long value shows in full: with a 7-pixel average
    // and a 400-pixel value, max(350, 424) gives 424.
    auto feld = [&](QLineEdit*& e, const char* name, const QString& titel, const QString& wert) {
        e = new QLineEdit(wert, this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setMinimumWidth(qMax(fontMetrics().averageCharWidth() * 50, fontMetrics().horizontalAdvance(wert) + 24));
        f->addRow(titel, e);
    };
    feld(edAn, "edAn", QStringLiteral("An:"), mail.an);
    feld(edBetreff, "edBetreff", QStringLiteral("Betreff:"), mail.betreff);
    memText = new QPlainTextEdit(mail.text, this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setReadOnly(true);
    // Makes the text area at least five lines tall, plus 12 pixels of margin.
    memText->setMinimumHeight(fontMetrics().lineSpacing() * 5 + 12);
    f->addRow(QStringLiteral("Text:"), memText);
    // Stretch factor 1 gives extra dialog height to the form, and so to the text area, rather than
    // to the button row.
    v->addLayout(f, 1);
    auto* unten = new QHBoxLayout;
    btnKopieren = new QPushButton(QStringLiteral("Alles kopieren"), this);
    btnKopieren->setObjectName(QStringLiteral("btnKopieren"));
    btnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    btnSchliessen->setObjectName(QStringLiteral("btnSchliessen"));
    btnSchliessen->setDefault(true);
    unten->addStretch();
    unten->addWidget(btnKopieren);
    unten->addWidget(btnSchliessen);
    v->addLayout(unten);
    // The lambda keeps its own copy of mail, so the clipboard text comes from the draft and not
    // from the fields, and it stays valid after the constructor returns. The result reads "An: …",
    // "Betreff: …", a blank line, then the body.
    connect(btnKopieren, &QPushButton::clicked, this, [mail] {
        QApplication::clipboard()->setText(QStringLiteral("An: %1\nBetreff: %2\n\n%3").arg(mail.an, mail.betreff, mail.text));
    });
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kivo
