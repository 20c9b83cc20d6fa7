/*
 * Shows the program's messages and questions as modal Qt message boxes with German button texts,
 * and maps the pressed button back to an Antwort. The plain message and the yes/no questions all
 * go through zeigen, which pauses progress windows, turns CR line breaks into newlines, picks icon
 * and title from the MeldungsArt and makes the default answer's button the default. The check box
 * question, the password query and the plain window each build their own dialog on m_eltern.
 */
#include "common/ui/MessageBoxDialoge.h"
#include "common/ui/Fortschrittsfenster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace kivo {

namespace {

QMessageBox::Icon symbol(MeldungsArt art)
{
    switch (art) {
    case MeldungsArt::Fehler: return QMessageBox::Critical;
    case MeldungsArt::Warnung: return QMessageBox::Warning;
    case MeldungsArt::Bestaetigung: return QMessageBox::Question;
    // Every other kind, Information included, gets the information icon.
    default: return QMessageBox::Information;
    }
}

QString titel(MeldungsArt art)
{
    switch (art) {
    case MeldungsArt::Fehler: return QStringLiteral("Fehler");
    case MeldungsArt::Warnung: return QStringLiteral("Warnung");
    case MeldungsArt::Bestaetigung: return QStringLiteral("Bestätigung");
    default: return QStringLiteral("Information");
    }
}

// Antwort::Ja and any value not listed map to Yes.
QMessageBox::StandardButton knopf(Antwort a)
{
    switch (a) {
    case Antwort::Nein: return QMessageBox::No;
    case Antwort::Abbrechen: return QMessageBox::Cancel;
    case Antwort::OK: return QMessageBox::Ok;
    default: return QMessageBox::Yes;
    }
}

// Returns exec's result, the StandardButton pressed, which the callers compare with Yes and No.
int zeigen(QWidget* eltern, MeldungsArt art, const QString& text, QMessageBox::StandardButtons knoepfe, Antwort vorgabe)
{
    // No progress window may cover the box or take its input.
    FortschrittPause pause;
    // The texts use CR as line break.
    QString anzeige = text;
    // CRLF is replaced first so it gives one newline: "a\r\nb" becomes "a\nb", where replacing CR
    // first would give "a\n\nb".
    anzeige.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(symbol(art), titel(art), anzeige, knoepfe, eltern);
    if (box.button(QMessageBox::Yes))
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    if (box.button(QMessageBox::No))
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    if (box.button(QMessageBox::Cancel))
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // When the default answer's button is not in the box, for example Abbrechen with only Yes and
    // No, button returns null and no default is set.
    if (QAbstractButton* standard = box.button(knopf(vorgabe)))
        box.setDefaultButton(qobject_cast<QPushButton*>(standard));
    return box.exec();
}

} // namespace

void MessageBoxDialoge::meldung(MeldungsArt art, const QString& text)
{
    zeigen(m_eltern, art, text, QMessageBox::Ok, Antwort::OK);
}

Antwort MessageBoxDialoge::frageJaNein(const QString& text, MeldungsArt art, Antwort vorgabe)
{
    // Every result other than Yes counts as Nein.
    return zeigen(m_eltern, art, text, QMessageBox::Yes | QMessageBox::No, vorgabe) == QMessageBox::Yes ? Antwort::Ja : Antwort::Nein;
}

Antwort MessageBoxDialoge::frageJaNeinAbbrechen(const QString& text, MeldungsArt art, Antwort vorgabe)
{
    switch (zeigen(m_eltern, art, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, vorgabe)) {
    case QMessageBox::Yes: return Antwort::Ja;
    case QMessageBox::No: return Antwort::Nein;
    // Any result that is neither Yes nor No counts as Abbrechen.
    default: return Antwort::Abbrechen;
    }
}

Antwort MessageBoxDialoge::frageJaNeinMitHaken(const QString& ueberschrift, const QString& text, const QString& hakenText, bool& haken,
                                               Antwort vorgabe)
{
    FortschrittPause pause;
    QString anzeige = text;
    anzeige.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Question, ueberschrift, anzeige, QMessageBox::Yes | QMessageBox::No, m_eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    // The box owns the check box, so its state must be read before the box goes out of scope.
    auto* kasten = new QCheckBox(hakenText, &box);
    kasten->setChecked(haken);
    box.setCheckBox(kasten);
    // Only Nein makes No the default; every other answer makes Yes the default.
    box.setDefaultButton(vorgabe == Antwort::Nein ? QMessageBox::No : QMessageBox::Yes);
    const int ergebnis = box.exec();
    // The check box state goes back to the caller whichever button was pressed.
    haken = kasten->isChecked();
    return ergebnis == QMessageBox::Yes ? Antwort::Ja : Antwort::Nein;
}

bool MessageBoxDialoge::passwortAbfragen(const QString& ueberschrift, const QString& text, QString& passwort)
{
    FortschrittPause pause;
    QInputDialog dialog(m_eltern);
    dialog.setWindowTitle(ueberschrift);
    dialog.setLabelText(text);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // On cancel, passwort keeps its old value.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    passwort = dialog.textValue();
    return true;
}

void MessageBoxDialoge::meldungsFenster(const QString& ueberschrift, const QString& text)
{
    QString anzeige = text;
    anzeige.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Information, ueberschrift, anzeige, QMessageBox::Ok, m_eltern);
    box.exec();
}

} // namespace kivo
