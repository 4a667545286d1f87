// "Why size matters": the time Veltrim takes to break a key against the
// modulus's digits, drawn with QPainter.  The measured points, the curve
// fitted through them (factor/break_time_fit.h) and its extension to the
// moduli of 120, 155, 309 and 617 digits are drawn differently: filled
// dots and a solid line where there are measurements, hollow squares and a
// dashed line where there are none.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "factor/break_time_fit.h"

namespace veltrim {

class PageServices;

class SizeChart : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SizeChart)

public:
    explicit SizeChart(QWidget* parent = nullptr);

    // The measured points; the fit and its extension follow from them.
    void SetPoints(std::vector<factor::BreakTimePoint> points);
    const std::vector<factor::BreakTimePoint>& Points() const { return points_; }
    const factor::BreakTimeFit& Fit() const { return fit_; }
    bool HasFit() const { return points_.size() >= 2 && fit_.problem == factor::FitProblem::kNone; }

    // The fitted formula, or why there is none, in words.
    QString FormulaText() const;

    // A span of seconds as a reader takes it in: seconds, minutes, hours,
    // days or years.
    static QString Duration(double seconds);

    QSize sizeHint() const override { return {560, 360}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<factor::BreakTimePoint> points_;
    factor::BreakTimeFit fit_;
};

// Breaks keys of growing size, one each, timing each break, until about
// `budget_seconds` have passed: the points for the chart.  Runs under the
// long-work dialog; nullopt when the user cancelled.
std::optional<std::vector<factor::BreakTimePoint>> MeasureBreakTimes(PageServices& services, double budget_seconds);

}  // namespace veltrim
