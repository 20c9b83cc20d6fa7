/*
 * Draws a bar chart from a Statistik with two bar sets per month, receipts and payments. Each
 * zeigen call builds a completely new chart and swaps it into the view. The constructor shows an
 * empty chart so the view is never blank. balkenAnzahl reports how many months the last call
 * showed.
 */
#include "reports/ui/Statistikdiagramm.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace kivo {

Statistikdiagramm::Statistikdiagramm(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_ansicht = new QChartView(this);
    m_ansicht->setRenderHint(QPainter::Antialiasing);
    m_ansicht->setMinimumHeight(180);
    l->addWidget(m_ansicht);
    // An empty Statistik gives a chart with no categories and a y range of 0 to 1.
    zeigen({});
}

void Statistikdiagramm::zeigen(const Statistik& s)
{
    auto* chart = new QChart;
    auto* einnahmen = new QBarSet(QStringLiteral("Einnahmen"));
    auto* ausgaben = new QBarSet(QStringLiteral("Ausgaben"));
    QStringList monate;
    double hoechster = 0;
    // Each month pairs a date with two amounts, receipts first and payments second. hoechster
    // tracks the larger of the two across all months.
    for (const auto& m : s.monate) {
        monate << m.first.toString(QStringLiteral("MM/yyyy"));
        *einnahmen << m.second.first.alsDouble();
        *ausgaben << m.second.second.alsDouble();
        hoechster = qMax(hoechster, qMax(m.second.first.alsDouble(), m.second.second.alsDouble()));
    }
    auto* reihe = new QBarSeries;
    reihe->append(einnahmen);
    reihe->append(ausgaben);
    chart->addSeries(reihe);
    auto* x = new QBarCategoryAxis;
    x->append(monate);
    chart->addAxis(x, Qt::AlignBottom);
    reihe->attachAxis(x);
    auto* y = new QValueAxis;
    // Adds 10 % headroom above the tallest bar, so a peak of 5000 gives an axis up to 5500. With
    // no positive value the range is 0 to 1, so the axis never has zero width.
    y->setRange(0, hoechster > 0 ? hoechster * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    reihe->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(QStringLiteral("Summen je Monat"));
    // setChart releases the previous chart without deleting it, so the old chart is deleted
    // explicitly after the swap.
    QChart* alt = m_ansicht->chart();
    m_ansicht->setChart(chart);
    delete alt;
    m_balken = int(s.monate.size());
}

} // namespace kivo
