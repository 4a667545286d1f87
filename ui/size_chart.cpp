/*
 * Measures how long this machine takes to break keys of growing size, and draws those times
 * against the modulus's digit count on a logarithmic seconds axis. MeasureBreakTimes factors one
 * fixed key per size under the long-work dialog and returns the points. SetPoints stores the
 * points and refits them, and both paintEvent and FormulaText read points_ and fit_. The fitted
 * curve and the extrapolated squares are drawn only when HasFit holds; the measured dots are
 * always drawn.
 */
#include "ui/size_chart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <utility>

#include "arith/digit_string.h"
#include "factor/factorize.h"
#include "keys/prime_search.h"
#include "keys/random_source.h"
#include "ui/page_services.h"

namespace veltrim {
namespace {

constexpr double kMaxDigits = 650;
// The y axis runs from 10^-4 s to 10^32 s, so 36 powers share the plot height.
constexpr double kLowPower = -4;  // the chart's seconds, as powers of ten
constexpr double kHighPower = 32;

constexpr double kMinute = 60, kHour = 3600, kDay = 86400, kYear = 365.25 * 86400;

// A prime of `digits` digits from the generator, its leading digit not 0.
DigitString RandomPrime(RandomSource& random, int digits, Progress& progress) {
    DigitString start = random.RandomDigits(digits);
    // Digit strings hold the ones digit first, so back() is the leading digit; a 0 there becomes 1
    // so the start has the full count of digits.
    if (start.back() == '0') start.back() = '1';
    // An empty string stands for no prime, and the caller takes it as cancellation.
    return NextProbablePrime(start, random, &progress).value_or(DigitString());
}

}  // namespace

SizeChart::SizeChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SizeChart"));
    setMinimumSize(420, 280);
    // Fitting the empty list means fit_ comes from FitBreakTime even before any measurement.
    SetPoints({});
}

void SizeChart::SetPoints(std::vector<factor::BreakTimePoint> points) {
    points_ = std::move(points);
    // The fit is recomputed on every change of points, so Fit, HasFit and the drawing always
    // follow Points.
    fit_ = factor::FitBreakTime(points_);
    update();
}

QString SizeChart::Duration(double seconds) {
    const auto number = [](double value) {
        // Three significant digits below a million, otherwise a mantissa and exponent: 5400 s
        // gives "1.5時間", and 3e14 years gives "3.0e+14年".
        return value < 1e6 ? QString::number(value, 'g', 3) : QString::number(value, 'e', 1);
    };
    if (seconds < kMinute) return tr("%1秒").arg(number(seconds));
    if (seconds < kHour) return tr("%1分").arg(number(seconds / kMinute));
    if (seconds < kDay) return tr("%1時間").arg(number(seconds / kHour));
    if (seconds < kYear) return tr("%1日").arg(number(seconds / kDay));
    return tr("%1年").arg(number(seconds / kYear));
}

QString SizeChart::FormulaText() const {
    // Fewer than two points, or a fit that reports too few points, gets the prompt to measure; any
    // other problem asks the user to measure again.
    if (points_.size() < 2 || fit_.problem == factor::FitProblem::kTooFewPoints)
        return tr("「測る」を押すと、この計算機で鍵を破る時間を大きさを変えて測り、曲線を当てはめます。");
    if (fit_.problem != factor::FitProblem::kNone)
        return tr("測った時間が鍵の大きさとともに増えていないので、曲線を当てはめられません。もう一度測ってください。");
    QString text = tr("当てはめた式: t = %1秒 × exp(%2 × √(ln n · ln ln n))　（測った点からのずれ 平均約%3%）")
                       .arg(QString::number(fit_.a, 'g', 3), QString::number(fit_.c, 'f', 3))
                       .arg(std::lround((std::exp(fit_.log_error) - 1) * 100));
    // The bits of the largest number of each size (the first, the largest the
    // factoring takes), or of the key size it stands for.
    const char* bits[] = {"399", "512", "1024", "2048"};
    int i = 0;
    for (const factor::BreakTimePoint& p : factor::Extrapolate(fit_)) {
        // Pairs the bit labels with Extrapolate's points by position.
        text += u'\n' + tr("%1桁（%2ビット）: 約%3").arg(p.digits).arg(QString::fromLatin1(bits[i++]), Duration(p.seconds));
    }
    return text;
}

void SizeChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics(font());
    // The left margin fits the label "10^-4" plus 14 px; below the plot, two text rows hold the
    // digit counts and the axis title.
    const int left = metrics.horizontalAdvance(QStringLiteral("10^-4")) + 14;
    const QRectF plot(left, 12, width() - left - 16, height() - 12 - 2 * metrics.height() - 10);
    const auto x_of = [&](double digits) { return plot.left() + plot.width() * digits / kMaxDigits; };
    const auto y_of = [&](double seconds) {
        // Times at or below zero are lifted to 1e-30 so log10 is defined, then clamped to the axis
        // range. For example, 1 s gives power 0, drawn 4/36, one ninth of the height, above the
        // bottom.
        const double power = std::clamp(std::log10(std::max(seconds, 1e-30)), kLowPower, kHighPower);
        return plot.bottom() - plot.height() * (power - kLowPower) / (kHighPower - kLowPower);
    };

    // Axes, with the powers of ten and the digit counts.
    painter.setPen(QColor(0xdd, 0xdd, 0xdd));
    // Light grid lines fall on every third power from 10^-4 (−4, −1, …, 32) and labels on every
    // sixth (−4, 2, …, 32), so each label sits on a grid line.
    for (double power = kLowPower; power <= kHighPower; power += 3) painter.drawLine(QPointF(plot.left(), y_of(std::pow(10, power))), QPointF(plot.right(), y_of(std::pow(10, power))));
    painter.setPen(Qt::black);
    painter.drawRect(plot);
    for (double power = kLowPower; power <= kHighPower; power += 6) {
        const QString label = QStringLiteral("10^%1").arg(power);
        painter.drawText(QRectF(0, y_of(std::pow(10, power)) - metrics.height() / 2.0, left - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    for (int digits = 0; digits <= 600; digits += 100) {
        painter.drawText(QRectF(x_of(digits) - 30, plot.bottom() + 2, 60, metrics.height()), Qt::AlignCenter,
                         QString::number(digits));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2 + metrics.height(), plot.width(), metrics.height()),
                     Qt::AlignCenter, tr("法 n の桁数（縦軸は秒、対数目盛り）"));

    // Spans a reader knows, for scale.
    const std::pair<double, QString> marks[] = {{kMinute, tr("1分")}, {kDay, tr("1日")}, {kYear, tr("1年")},
                                                {4.35e17, tr("宇宙の年齢")}};
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
    // Reference spans are drawn as dotted lines, each with its name right-aligned just above it.
    for (const auto& [seconds, name] : marks) {
        painter.drawLine(QPointF(plot.left(), y_of(seconds)), QPointF(plot.right(), y_of(seconds)));
        painter.drawText(QRectF(plot.right() - 200, y_of(seconds) - metrics.height(), 196, metrics.height()),
                         Qt::AlignRight | Qt::AlignBottom, name);
    }

    const QColor measured(0x1f, 0x5f, 0xbf), extrapolated(0xc0, 0x30, 0x20);
    if (HasFit()) {
        double last_measured = 0;
        // The solid curve ends at the largest measured size and the dashed one starts there, so
        // the two meet without a gap.
        for (const factor::BreakTimePoint& p : points_) last_measured = std::max(last_measured, p.digits);
        const auto curve = [&](double from, double to) {
            QPainterPath path;
            // Steps of 2 digits; the added 0.01 admits the end point when it falls on the step.
            for (double d = from; d <= to + 0.01; d += 2) {
                const QPointF point(x_of(d), y_of(factor::PredictSeconds(fit_, d)));
                if (path.elementCount() == 0) path.moveTo(point); else path.lineTo(point);
            }
            return path;
        };
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(measured, 2));
        painter.drawPath(curve(4, last_measured));
        painter.setPen(QPen(extrapolated, 2, Qt::DashLine));
        painter.drawPath(curve(last_measured, std::end(factor::kExtrapolatedDigits)[-1]));
        painter.setPen(QPen(extrapolated, 2));
        for (const factor::BreakTimePoint& p : factor::Extrapolate(fit_)) {
            const QPointF at(x_of(p.digits), y_of(p.seconds));
            painter.drawRect(QRectF(at - QPointF(4, 4), QSizeF(8, 8)));
            // Below and right of its square, away from the rising curve,
            // unless that leaves the chart.
            const QString label = Duration(p.seconds);
            const int width = metrics.horizontalAdvance(label) + 4;
            // The label goes right of the square when the text ends before the plot's right edge;
            // otherwise it is mirrored to the left and right-aligned.
            const bool fits = at.x() + 8 + width < plot.right();
            painter.drawText(QRectF(fits ? at.x() + 8 : at.x() - 8 - width, at.y() + 4, width, metrics.height()),
                             fits ? Qt::AlignLeft : Qt::AlignRight, label);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(measured);
    // The measured dots are drawn after the curves so they sit on top.
    for (const factor::BreakTimePoint& p : points_) painter.drawEllipse(QPointF(x_of(p.digits), y_of(p.seconds)), 4, 4);

    // The legend.
    const QPointF legend(plot.left() + 10, plot.top() + 8);
    painter.setBrush(measured);
    painter.drawEllipse(legend + QPointF(4, metrics.height() / 2.0), 4, 4);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(legend + QPointF(14, 0), QSizeF(plot.width() - 30, metrics.height())), Qt::AlignLeft,
                     tr("この計算機で測った時間"));
    painter.setPen(QPen(extrapolated, 2));
    painter.setBrush(Qt::NoBrush);
    // The hollow square is centred on the second legend row, matching the marks of the
    // extrapolated points.
    painter.drawRect(QRectF(legend + QPointF(0, metrics.height() * 1.5 - 4), QSizeF(8, 8)));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(legend + QPointF(14, metrics.height()), QSizeF(plot.width() - 30, metrics.height())),
                     Qt::AlignLeft, tr("当てはめた曲線から延ばした予想"));
}

std::optional<std::vector<factor::BreakTimePoint>> MeasureBreakTimes(PageServices& services, double budget_seconds) {
    std::vector<factor::BreakTimePoint> points;
    Platform& platform = services.platform();
    // done is what RunLongWork reports, and false gives nullopt. A return from the work lambda (a
    // cancel, a failed factoring or the budget) ends the series with the points gathered so far.
    const bool done = services.RunLongWork(
        SizeChart::tr("鍵を破る時間を測っています。"), WorkUnit::kNone, [&](Progress& progress) {
            const auto seconds_since = [&](std::chrono::steady_clock::time_point start) {
                return std::chrono::duration<double>(platform.SteadyNow() - start).count();
            };
            const auto series_start = platform.SteadyNow();
            RandomSource random;
            // Sizes 16, 20, …, 88 digits, at most 19, each split into primes of half its digits.
            for (int digits = 16; digits <= 90; digits += 4) {
                // Each size its own fixed key, so that a series can be repeated.
                random.SeedRandom(static_cast<std::uint32_t>(digits));
                const DigitString p = RandomPrime(random, digits / 2, progress);
                const DigitString q = RandomPrime(random, digits - digits / 2, progress);
                if (p.empty() || q.empty()) return;  // cancelled
                const DigitString n = MultiplyDigits(p, q);
                const auto start = platform.SteadyNow();
                factor::FactorOptions options;
                options.progress = &progress;
                if (factor::Factorize(n, options).status != factor::FactorStatus::kFactored) return;
                // Floored at 10^-4 s, the chart's lowest power, so the point never falls below the
                // chart.
                const double taken = std::max(seconds_since(start), 1e-4);
                // The x value is the product's actual digit count, which can be one below the
                // target size: two 8-digit primes can give 15 digits.
                points.push_back({static_cast<double>(n.size()), taken});
                // The next size takes about twice as long: stop before it would
                // go well past the time set.
                if (seconds_since(series_start) + 2.5 * taken > budget_seconds) return;
            }
        });
    if (!done) return std::nullopt;
    return points;
}

}  // namespace veltrim
