#pragma once
#include "reports/Auswertungen.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace kivo {

// Receipts and payments of the listed period as bars per month.
class Statistikdiagramm : public QWidget {
    Q_OBJECT
public:
    explicit Statistikdiagramm(QWidget* parent = nullptr);
    void zeigen(const Statistik& statistik);
    int balkenAnzahl() const { return m_balken; }

private:
    QChartView* m_ansicht = nullptr;
    int m_balken = 0;
};

} // namespace kivo
