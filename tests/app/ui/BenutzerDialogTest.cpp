// The user dialog offers the read-only administrator and stores it as such.
#include "app/ui/TformBenutzer.h"
#include "AppFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace kivo;

class BenutzerDialogTest : public test::AppFixture {};

TEST_F(BenutzerDialogTest, AdminNurLesenWaehlbar)
{
    oeffnen();
    TformBenutzer dialog(status, *dm, dialoge);
    QStringList angeboten;
    // NeueBenutzer blocks in the dialog's own loop, so the interaction is queued with a zero timer
    // that fires once that loop runs. reject is the fallback that ends the loop if OK left the
    // dialog open.
    QTimer::singleShot(0, &dialog, [&] {
        for (int i = 0; i < dialog.cbStatus->count(); ++i)
            angeboten << dialog.cbStatus->itemText(i);
        dialog.edName->setText(QStringLiteral("Prüferin"));
        dialog.cbStatus->setCurrentIndex(dialog.cbStatus->findText(QStringLiteral("Admin (nur lesen)")));
        dialog.btnOK->click();
        if (dialog.isVisible())
            dialog.reject();
    });
    ASSERT_TRUE(dialog.NeueBenutzer()) << dialoge.texte().join('|').toStdString();
    // The offered choices are compared in order, so the read-only admin must come between the two
    // others.
    EXPECT_EQ(angeboten, (QStringList{QStringLiteral("Admin"), QStringLiteral("Admin (nur lesen)"), QStringLiteral("Benutzer")}));
    const int id = dm->Bereich().einzelwert(QStringLiteral("SELECT ID FROM Benutzer WHERE BenutzerName='Prüferin'")).toInt();
    // The read-only admin is stored with UserStatus 1 and a non-zero NurLesen column.
    EXPECT_EQ(dm->Bereich().einzelwert(QStringLiteral("SELECT UserStatus FROM Benutzer WHERE ID=?"), {id}).toInt(), 1);
    EXPECT_NE(dm->Bereich().einzelwert(QStringLiteral("SELECT NurLesen FROM Benutzer WHERE ID=?"), {id}).toInt(), 0);

    // Opened again, the dialog shows the choice.
    TformBenutzer wieder(status, *dm, dialoge);
    QString gezeigt;
    // Same zero-timer pattern: read the shown choice once BenutzerBearbeiten's dialog is running,
    // then reject it.
    QTimer::singleShot(0, &wieder, [&] {
        gezeigt = wieder.cbStatus->currentText();
        wieder.reject();
    });
    wieder.BenutzerBearbeiten(id);
    EXPECT_EQ(gezeigt, QStringLiteral("Admin (nur lesen)"));
}
