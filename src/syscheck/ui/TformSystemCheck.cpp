/*
 * Shows the five check rows in grey until the user starts the check, then fills in text and a
 * coloured state for each row. pruefen gets the facts through the replaceable fakten function,
 * rates them with SystemPruefen, updates the rows by position and writes the result file. The
 * button that launches the main program is enabled only after a passing check, and only if the
 * program file in the same folder is executable. Launching starts it detached and closes the
 * window.
 */
#include "syscheck/ui/TformSystemCheck.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {

// Same order as SystemPruefen's rows, because pruefen matches them by index.
const char16_t* const kZeilen[] = {u"Betriebssystem", u"Arbeitsspeicher", u"CPU-Takt", u"Festplatte", u"Datenbank-Zugriff"};

// A traffic-light picture: green met, amber tolerated, red not met, grey not yet checked.
QIcon zustandsbild(int zustand)
{
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Any state other than 1, 2 or 3, including the initial 0, draws grey.
    const QColor farbe = zustand == 1 ? QColor(0x2e, 0xa0, 0x43) : zustand == 2 ? QColor(0xe0, 0xa0, 0x10) : zustand == 3 ? QColor(0xd0, 0x20, 0x20)
                                                                                                                          : QColor(0xb0, 0xb0, 0xb0);
    p.setBrush(farbe);
    p.setPen(farbe.darker(130));
    p.drawEllipse(2, 2, 12, 12);
    return QIcon(bild);
}

} // namespace

TformSystemCheck::TformSystemCheck(const QString& programmVerzeichnis, bool autostart, QWidget* eltern)
    : QWidget(eltern), m_verzeichnis(programmVerzeichnis)
{
    setWindowTitle(QStringLiteral("zhk.KIVO-Online System-Check"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Bevor Sie KIVO-Online auf diesem PC das erste Mal starten, müssen Sie einen System-Check durchführen. "
                                       "Hierbei werden die für die problemlose Ausführung von KIVO-Online benötigten Komponenten geprüft."),
                        this);
    Label1->setWordWrap(true);
    QFont fett = Label1->font();
    fett.setBold(true);
    Label1->setFont(fett);
    l->addWidget(Label1);
    ListView1 = new QTreeWidget(this);
    ListView1->setColumnCount(2);
    ListView1->setHeaderHidden(true);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::NoSelection);
    ListView1->setFocusPolicy(Qt::NoFocus);
    ListView1->setFrameShape(QFrame::NoFrame);
    ListView1->setColumnWidth(0, 150);
    ListView1->setColumnWidth(1, 330);
    // Each row starts grey with "noch nicht geprüft" until a check runs.
    for (const char16_t* name : kZeilen) {
        auto* item = new QTreeWidgetItem(ListView1, {QString::fromUtf16(name), QStringLiteral("noch nicht geprüft")});
        item->setIcon(0, zustandsbild(0));
    }
    l->addWidget(ListView1);
    ergLabel = new QLabel(this);
    ergLabel->setWordWrap(true);
    ergLabel->setFont(fett);
    l->addWidget(ergLabel);
    auto* knoepfe = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("System-Check starten"), this);
    Button2->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("KIVO-Online starten"), this);
    // Enabled only by a passing check, and hidden when the window was started with autostart.
    Button3->setEnabled(false);
    Button3->setVisible(!autostart);
    Button1 = new QPushButton(QStringLiteral("Schließen"), this);
    knoepfe->addWidget(Button2);
    knoepfe->addWidget(Button3);
    knoepfe->addStretch();
    knoepfe->addWidget(Button1);
    l->addLayout(knoepfe);
    // Tab order runs start check, then close, then launch.
    setTabOrder(Button2, Button1);
    setTabOrder(Button1, Button3);
    connect(Button2, &QPushButton::clicked, this, &TformSystemCheck::pruefen);
    connect(Button3, &QPushButton::clicked, this, &TformSystemCheck::kivoStarten);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    // Captures this, so the folder is read when the check runs. Tests replace the whole function.
    fakten = [this] { return SystemfaktenErmitteln(m_verzeichnis); };
    resize(540, 360);
}

QString TformSystemCheck::hauptprogramm() const { return QDir(m_verzeichnis).filePath(QStringLiteral("zhk.KIVO_Online")); }

void TformSystemCheck::pruefen()
{
    // Nothing in this class enables the button again, so a window runs its check only once.
    Button2->setEnabled(false);
    // A wait cursor covers the fact gathering, which can block for half a second or more.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Systemfakten f = fakten();
    QApplication::restoreOverrideCursor();
    const Pruefergebnis e = SystemPruefen(f);
    // Bounded by both counts, so a result with more or fewer rows than the list cannot index past
    // either.
    for (int i = 0; i < e.zeilen.size() && i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        item->setText(1, e.zeilen[i].text);
        item->setIcon(0, zustandsbild(e.zeilen[i].zustand));
        // Keeps the state number on the row so it can be read without looking at the icon.
        item->setData(0, Qt::UserRole, e.zeilen[i].zustand);
    }
    // A program folder the user may not write to leaves the file unwritten, as before.
    ErgebnisSchreiben(ErgebnisdateiName(m_verzeichnis), f.rechnername, e);
    ergLabel->setText(e.text);
    QPalette pal = ergLabel->palette();
    pal.setColor(QPalette::WindowText, e.systemOk ? Qt::black : Qt::red);
    ergLabel->setPalette(pal);
    // A passing check is not enough: the main program file must also exist and be executable.
    Button3->setEnabled(e.systemOk && QFileInfo(hauptprogramm()).isExecutable());
}

void TformSystemCheck::kivoStarten()
{
    // Started with the program folder as its working directory. The window closes whether or not
    // the start succeeded.
    QProcess::startDetached(hauptprogramm(), {}, m_verzeichnis);
    close();
}

} // namespace kivo
