#include "booking/ui/TfrmErfassungsliste.h"

#include "booking/Belegnummern.h"
#include "common/Betrag.h"
#include "booking/ui/TformErfassungsSpalten.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kivo {

namespace {

constexpr int kZeilenIndex = Qt::UserRole;
constexpr int kSortWert = Qt::UserRole + 1;

// Sorts by the value behind the text: numbers and dates as such, receipt
// numbers by their trailing number; ties by booking, main row, row number.
class ListenEintrag : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int spalte = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(spalte, kSortWert);
        const QVariant b = other.data(spalte, kSortWert);
        if (a != b) {
            if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
                return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        }
        const auto schluessel = [](const QTreeWidgetItem& i) {
            return std::tuple(i.data(TfrmErfassungsliste::ErfassungsID, kSortWert).toLongLong(),
                              -i.data(TfrmErfassungsliste::Haupterfassung, kSortWert).toInt(),
                              i.data(TfrmErfassungsliste::ID, kSortWert).toLongLong());
        };
        return schluessel(*this) < schluessel(other);
    }
};

const char16_t* const kKoepfe[] = {u"lfd. Nr.", u"ID", u"Erfassungsbereich", u"Erfassungs-ID", u"Haupterfassung", u"Klären",
                                   u"Bemerkung vorhanden", u"Belegdatum", u"TS", u"Konto", u"GKonto", u"Rechnung", u"Einnahme",
                                   u"Ausgabe", u"Buchungsseite", u"Erfassungstext", u"Steuer", u"Belegnummer", u"Rechnungsnummer",
                                   u"Bemerkung", u"Erstellt von", u"Erstellt am", u"Änderung von", u"Letzte Änderung",
                                   u"Erfassungskennzeichen", u"Anzahl Änderungen", u"Änderung steuerrelevant"};

QString betrag(Betrag b) { return !b.istNull() ? b.text() : QString(); }
QString zeit(const QDateTime& z) { return z.isValid() ? z.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString(); }

void fuellen(QTreeWidgetItem* item, const ErfassungsZeile& z, int bereichsart, int index)
{
    using S = TfrmErfassungsliste;
    const bool haupt = z.Hauptbuchung;
    const auto setzen = [&](int spalte, const QString& text, const QVariant& sortWert) {
        item->setText(spalte, text);
        item->setData(spalte, kSortWert, sortWert);
    };
    setzen(S::LfdNr, QString::number(z.ID), z.ID);
    setzen(S::ID, QString::number(z.ID), z.ID);
    setzen(S::Erfassungsbereich, z.Bereichsname.isEmpty() ? QString::number(z.BuchungsBereich) : z.Bereichsname, z.Bereichsname);
    setzen(S::ErfassungsID, QString::number(z.BuchungsID), z.BuchungsID);
    setzen(S::Haupterfassung, haupt ? QStringLiteral("Ja") : QStringLiteral("Nein"), haupt ? 1 : 0);
    setzen(S::Klaeren, z.BuchungKlaeren ? QStringLiteral("Ja") : QString(), z.BuchungKlaeren ? 1 : 0);
    setzen(S::BemerkungVorhanden, z.Bemerkung.isEmpty() ? QString() : QStringLiteral("Ja"), z.Bemerkung.isEmpty() ? 0 : 1);
    // Date and text key belong to the booking, shown on its main row only.
    setzen(S::Belegdatum, haupt ? z.Belegdatum.toString(QStringLiteral("dd.MM.yyyy")) : QString(), z.Belegdatum);
    setzen(S::TS, haupt ? z.TSName : QString(), z.TSName);
    setzen(S::Konto, QString::number(z.Konto), z.Konto);
    setzen(S::GKonto, QString::number(z.GKonto), z.GKonto);
    setzen(S::Rechnung, z.Rechnung(bereichsart).text(), z.Rechnung(bereichsart).cent());
    setzen(S::Einnahme, betrag(z.Einnahme()), z.Einnahme().cent());
    setzen(S::Ausgabe, betrag(z.Ausgabe()), z.Ausgabe().cent());
    setzen(S::Buchungsseite, z.Buchungsseite, z.Buchungsseite);
    setzen(S::Erfassungstext, z.Buchungstext, z.Buchungstext);
    setzen(S::Steuer, z.Steuer, z.Steuer);
    setzen(S::Belegnummer, z.Belegnummer, BelegnummerAusText(z.Belegnummer));
    setzen(S::Rechnungsnummer, z.Rechnungsnummer, z.Rechnungsnummer);
    setzen(S::Bemerkung, z.Bemerkung, z.Bemerkung);
    setzen(S::ErstelltVon, z.ErstelltVon, z.ErstelltVon);
    setzen(S::ErstelltAm, zeit(z.ErstelltAm), z.ErstelltAm);
    setzen(S::AenderungVon, z.AenderungVon, z.AenderungVon);
    setzen(S::LetzteAenderung, zeit(z.LetzteAenderung), z.LetzteAenderung);
    setzen(S::Erfassungskennzeichen, QString::number(z.Erfassungskennzeichen), z.Erfassungskennzeichen);
    setzen(S::AnzahlAenderungen, QString::number(z.AnzahlAenderungen), z.AnzahlAenderungen);
    setzen(S::AenderungSteuerrelevant, z.AenderungSteuerRelevant ? QStringLiteral("Ja") : QString(), z.AenderungSteuerRelevant ? 1 : 0);
    for (int s : {S::Konto, S::GKonto, S::Rechnung, S::Einnahme, S::Ausgabe, S::AnzahlAenderungen, S::LfdNr})
        item->setTextAlignment(s, Qt::AlignRight | Qt::AlignVCenter);
    if (z.BuchungKlaeren)
        for (int s = 0; s < S::Anzahl; ++s)
            item->setForeground(s, QColor(192, 0, 0));
    item->setData(0, kZeilenIndex, index);
}

} // namespace

TfrmErfassungsliste::TfrmErfassungsliste(QWidget* eltern) : QWidget(eltern)
{
    setObjectName(QStringLiteral("TfrmErfassungsliste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    twErfassungen = new QTreeWidget(this);
    twErfassungen->setObjectName(QStringLiteral("cxGrid_ErfassungenDBTableView1"));
    QStringList koepfe;
    for (const char16_t* k : kKoepfe)
        koepfe << QString::fromUtf16(k);
    twErfassungen->setHeaderLabels(koepfe);
    twErfassungen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    twErfassungen->setSortingEnabled(true);
    twErfassungen->setContextMenuPolicy(Qt::CustomContextMenu);
    twErfassungen->setUniformRowHeights(true);
    twErfassungen->setAllColumnsShowFocus(true);
    for (int s = 0; s < Anzahl; ++s)
        twErfassungen->setColumnHidden(s, !standardSpalten().contains(s));
    twErfassungen->setColumnWidth(LfdNr, 50);
    twErfassungen->setColumnWidth(Erfassungstext, 220);
    twErfassungen->header()->setSectionsMovable(true);
    // The header's menu opens the column form as well.
    twErfassungen->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(twErfassungen->header(), &QHeaderView::customContextMenuRequested, this, &TfrmErfassungsliste::spaltenVerwalten);
    connect(twErfassungen, &QTreeWidget::itemDoubleClicked, this, [this] { emit bearbeitenAngefordert(); });
    connect(twErfassungen, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { emit menueAngefordert(twErfassungen->viewport()->mapToGlobal(p)); });
    l->addWidget(twErfassungen);
    twErfassungen->sortByColumn(ErstelltAm, Qt::DescendingOrder);
}

void TfrmErfassungsliste::zeilenSetzen(const QList<ErfassungsZeile>& zeilen, int bereichsart, bool aufteilungenZeigen)
{
    const ErfassungsZeile* alt = ersteAuswahl();
    const int gewaehlt = alt ? alt->BuchungsID : -1;
    m_zeilen = zeilen;
    // Invoice areas show the signed invoice amount, the others income and expense.
    if (bereichsart != m_bereichsart) {
        m_bereichsart = bereichsart;
        const bool rechnung = bereichsart >= 3 && bereichsart <= 5;
        twErfassungen->setColumnHidden(Rechnung, !rechnung);
        twErfassungen->setColumnHidden(Einnahme, rechnung);
        twErfassungen->setColumnHidden(Ausgabe, rechnung);
    }
    twErfassungen->setSortingEnabled(false);
    twErfassungen->clear();
    QHash<int, QTreeWidgetItem*> haupt;
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const auto& z = m_zeilen[i];
        if (!z.Hauptbuchung)
            continue;
        auto* item = new ListenEintrag(twErfassungen);
        fuellen(item, z, bereichsart, i);
        haupt.insert(z.BuchungsID, item);
    }
    if (aufteilungenZeigen)
        for (int i = 0; i < m_zeilen.size(); ++i) {
            const auto& z = m_zeilen[i];
            if (z.Hauptbuchung || !haupt.contains(z.BuchungsID))
                continue;
            fuellen(new ListenEintrag(haupt.value(z.BuchungsID)), z, bereichsart, i);
        }
    twErfassungen->setSortingEnabled(true);
    if (m_aufgeklappt)
        twErfassungen->expandAll();
    if (gewaehlt >= 0)
        buchungAuswaehlen(gewaehlt);
}

QList<ListenAuswahl> TfrmErfassungsliste::auswahl() const
{
    QList<ListenAuswahl> liste;
    for (const auto* item : twErfassungen->selectedItems()) {
        const int i = item->data(0, kZeilenIndex).toInt();
        if (i >= 0 && i < m_zeilen.size())
            liste.append({m_zeilen[i].BuchungsID, m_zeilen[i].Hauptbuchung});
    }
    return liste;
}

const ErfassungsZeile* TfrmErfassungsliste::ersteAuswahl() const
{
    const auto items = twErfassungen->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int i = items.first()->data(0, kZeilenIndex).toInt();
    return i >= 0 && i < m_zeilen.size() ? &m_zeilen[i] : nullptr;
}

void TfrmErfassungsliste::buchungAuswaehlen(int buchungsID)
{
    twErfassungen->clearSelection();
    for (int i = 0; i < twErfassungen->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = twErfassungen->topLevelItem(i);
        const int z = item->data(0, kZeilenIndex).toInt();
        if (z < m_zeilen.size() && m_zeilen[z].BuchungsID == buchungsID) {
            item->setSelected(true);
            twErfassungen->setCurrentItem(item);
            twErfassungen->scrollToItem(item);
            return;
        }
    }
}

int TfrmErfassungsliste::zeilenAnzahl() const { return twErfassungen->topLevelItemCount(); }

void TfrmErfassungsliste::aufteilungenUmschalten()
{
    m_aufgeklappt = !m_aufgeklappt;
    if (m_aufgeklappt)
        twErfassungen->expandAll();
    else
        twErfassungen->collapseAll();
}

QList<int> TfrmErfassungsliste::standardSpalten()
{
    // The technical columns stay out of the default layout.
    QList<int> spalten;
    for (int s = 0; s < Anzahl; ++s)
        if (s != ID && s != Erfassungsbereich && s != ErfassungsID && s != Haupterfassung && s != Buchungsseite && s != Erfassungskennzeichen)
            spalten << s;
    return spalten;
}

void TfrmErfassungsliste::spaltenVerwalten()
{
    TformErfassungsSpalten form(twErfassungen, standardSpalten(), this);
    form.exec();
}

QByteArray TfrmErfassungsliste::layout() const { return twErfassungen->header()->saveState(); }

void TfrmErfassungsliste::layoutSetzen(const QByteArray& layout)
{
    if (!layout.isEmpty())
        twErfassungen->header()->restoreState(layout);
    twErfassungen->setColumnWidth(LfdNr, 50);
}

} // namespace kivo
