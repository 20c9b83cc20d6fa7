#include "common/ui/MessageBoxDialoge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kivo {

namespace {

QMessageBox::Icon symbol(MeldungsArt art)
{
    switch (art) {
    case MeldungsArt::Fehler: return QMessageBox::Critical;
    case MeldungsArt::Warnung: return QMessageBox::Warning;
    case MeldungsArt::Bestaetigung: return QMessageBox::Question;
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

int zeigen(QWidget* eltern, MeldungsArt art, const QString& text, QMessageBox::StandardButtons knoepfe)
{
    // The texts use CR as line break.
    QString anzeige = text;
    anzeige.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(symbol(art), titel(art), anzeige, knoepfe, eltern);
    if (box.button(QMessageBox::Yes))
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    if (box.button(QMessageBox::No))
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    if (box.button(QMessageBox::Cancel))
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    return box.exec();
}

} // namespace

void MessageBoxDialoge::meldung(MeldungsArt art, const QString& text)
{
    zeigen(m_eltern, art, text, QMessageBox::Ok);
}

Antwort MessageBoxDialoge::frageJaNein(const QString& text, MeldungsArt art)
{
    return zeigen(m_eltern, art, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes ? Antwort::Ja : Antwort::Nein;
}

Antwort MessageBoxDialoge::frageJaNeinAbbrechen(const QString& text, MeldungsArt art)
{
    switch (zeigen(m_eltern, art, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Antwort::Ja;
    case QMessageBox::No: return Antwort::Nein;
    default: return Antwort::Abbrechen;
    }
}

Antwort MessageBoxDialoge::frageJaNeinMitHaken(const QString& ueberschrift, const QString& text, const QString& hakenText, bool& haken)
{
    QString anzeige = text;
    anzeige.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Question, ueberschrift, anzeige, QMessageBox::Yes | QMessageBox::No, m_eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    auto* kasten = new QCheckBox(hakenText, &box);
    kasten->setChecked(haken);
    box.setCheckBox(kasten);
    const int ergebnis = box.exec();
    haken = kasten->isChecked();
    return ergebnis == QMessageBox::Yes ? Antwort::Ja : Antwort::Nein;
}

bool MessageBoxDialoge::passwortAbfragen(const QString& ueberschrift, const QString& text, QString& passwort)
{
    QInputDialog dialog(m_eltern);
    dialog.setWindowTitle(ueberschrift);
    dialog.setLabelText(text);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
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
