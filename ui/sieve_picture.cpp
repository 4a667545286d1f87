/*
 * Keeps the reports of one factoring and draws them live. A factoring thread writes into
 * ProgressTrace through Record and Begin, by way of TracedProgress, and the trace thins its
 * samples under a mutex. SievePicture, on the GUI thread, reads copies through Samples and Stages
 * and repaints every 100 ms until Finished is true. Each run of samples that share a total becomes
 * one line of done over total against time. Samples with total 0 become ticks, and each stage
 * start becomes a dotted line with the stage's name.
 */
#include "ui/sieve_picture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace veltrim {

void ProgressTrace::Record(std::uint64_t done, std::uint64_t total) {
    // Seconds since the trace was constructed, on the steady clock, so the x values of later
    // samples are never smaller.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::lock_guard lock(mutex_);
    // Reports come every few milliseconds: keep one in each interval but
    // every change of total.  A break of hours would still keep too many to
    // draw ten times a second, so at kMaxSamples every other one goes and
    // the interval doubles.
    if (!samples_.empty() && samples_.back().total == total && seconds - samples_.back().seconds < interval_) {
        // Within the interval, the last sample keeps its time but takes the newest done, so the
        // line still reaches the latest count.
        samples_.back().done = done;
        return;
    }
    if (samples_.size() >= kMaxSamples) {
        std::vector<Sample> kept;
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            // Keeps the even indices, the last sample and any sample followed by a different
            // total, so each run keeps its end and no run disappears. Example: 2000 samples of one
            // total keep indices 0, 2, …, 1998 and 1999, which is 1001 samples, and the interval
            // goes from 0.01 to 0.02 s.
            if (i % 2 == 0 || i + 1 == samples_.size() || samples_[i].total != samples_[i + 1].total)
                kept.push_back(samples_[i]);
        }
        samples_ = std::move(kept);
        interval_ *= 2;
    }
    samples_.push_back({seconds, done, total});
}

void ProgressTrace::Begin(factor::FactorStage stage) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::lock_guard lock(mutex_);
    if (!stages_.empty() && stages_.back().stage == stage) return;  // the same method on the next part
    stages_.push_back({seconds, stage});
}

void ProgressTrace::Finish() {
    const std::lock_guard lock(mutex_);
    // This only sets the flag; the picture's timer reads it to stop repainting.
    finished_ = true;
}

bool ProgressTrace::Finished() const {
    const std::lock_guard lock(mutex_);
    return finished_;
}

std::vector<ProgressTrace::Sample> ProgressTrace::Samples() const {
    const std::lock_guard lock(mutex_);
    // Returns a copy, so painting works on it without holding the lock while the thread goes on
    // recording.
    return samples_;
}

std::vector<ProgressTrace::StageMark> ProgressTrace::Stages() const {
    const std::lock_guard lock(mutex_);
    return stages_;
}

SievePicture::SievePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SievePicture"));
    setMinimumSize(360, 160);
    timer_.setInterval(100);
    // update is called before the check, so the final state is drawn once more after the trace
    // finishes or is dropped.
    connect(&timer_, &QTimer::timeout, this, [this] {
        update();
        if (trace_ == nullptr || trace_->Finished()) timer_.stop();
    });
}

void SievePicture::Follow(std::shared_ptr<const ProgressTrace> trace) {
    // Replaces any trace followed before; restarting the timer resumes repainting even if an
    // earlier trace had stopped it.
    trace_ = std::move(trace);
    timer_.start();
    update();
}

void SievePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics(font());
    // The left margin fits the widest label, "100%", plus 10 px; two text rows are kept below the
    // plot, one for the time and one for the report legend.
    const int left = metrics.horizontalAdvance(QStringLiteral("100%")) + 10;
    const QRectF plot(left, 8, width() - left - 12, height() - 16 - 2 * metrics.height());
    painter.setPen(Qt::black);
    painter.drawRect(plot);
    for (int percent : {0, 50, 100}) {
        const double y = plot.bottom() - plot.height() * percent / 100.0;
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, left - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(percent));
    }
    const std::vector<ProgressTrace::Sample> samples = trace_ ? trace_->Samples() : std::vector<ProgressTrace::Sample>{};
    // The x axis runs from 0 to the last sample's time, at least 1 ms so x_of never divides by
    // zero; with no samples it spans 1 s.
    const double span = std::max(samples.empty() ? 1.0 : samples.back().seconds, 0.001);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), metrics.height()), Qt::AlignRight,
                     tr("%1秒").arg(QString::number(span, 'f', span < 10 ? 2 : 0)));
    if (samples.empty()) {
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                         tr("「Break a public key…」で鍵を破っている間、因数分解の進み具合をここに描きます。"));
        return;
    }

    // One line for each run of reports with the same total; reports without
    // a total (rho's steps) as ticks along the bottom.
    const QColor colors[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0x2e, 0x8b, 0x57), QColor(0xc0, 0x30, 0x20),
                             QColor(0x8a, 0x2b, 0xe2)};
    const auto x_of = [&](double seconds) { return plot.left() + plot.width() * seconds / span; };
    QStringList legend;
    std::size_t run = 0;
    for (std::size_t i = 0; i < samples.size();) {
        std::size_t end = i;
        while (end < samples.size() && samples[end].total == samples[i].total) ++end;
        const std::uint64_t total = samples[i].total;
        // Only runs with a total take a color, cycling over the four, so rho's grey ticks do not
        // use one up.
        const QColor color = total == 0 ? QColor(0x80, 0x80, 0x80) : colors[run++ % std::size(colors)];
        painter.setPen(QPen(color, 2));
        if (total == 0) {
            for (std::size_t k = i; k < end; ++k)
                painter.drawLine(QPointF(x_of(samples[k].seconds), plot.bottom()), QPointF(x_of(samples[k].seconds), plot.bottom() - 6));
            // The legend lists each run's last done in order, so it reads as the sequence of the
            // methods' reports.
            legend << tr("%1ステップ（全体の数なし）").arg(samples[end - 1].done);
        } else {
            QPainterPath path;
            for (std::size_t k = i; k < end; ++k) {
                // Clamped at 1 so a done above total stays inside the plot; 30 of 120 draws a
                // point a quarter of the way up.
                const double fraction = std::min(1.0, static_cast<double>(samples[k].done) / static_cast<double>(total));
                const QPointF point(x_of(samples[k].seconds), plot.bottom() - plot.height() * fraction);
                if (k == i) path.moveTo(point); else path.lineTo(point);
            }
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            legend << tr("%1 / %2").arg(samples[end - 1].done).arg(total);
        }
        i = end;
    }
    // Each method's start: a dotted line with its name at the top, a row
    // lower where the name would run into the one before it (the first
    // methods often start within milliseconds of each other).
    std::vector<double> row_ends;
    // This is reached only with samples, and samples come only from a trace, so trace_ is set
    // here.
    for (const ProgressTrace::StageMark& mark : trace_->Stages()) {
        // A stage begun after the last sample is drawn at the right edge rather than outside the
        // plot.
        const double x = x_of(std::min(mark.seconds, span));
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QString name = StageName(mark.stage);
        std::size_t row = 0;
        while (row < row_ends.size() && x + 3 < row_ends[row] + 6) ++row;
        if (row == row_ends.size()) row_ends.push_back(0);
        row_ends[row] = x + 3 + metrics.horizontalAdvance(name);
        painter.setPen(Qt::darkGray);
        painter.drawText(QPointF(x + 3, plot.top() + metrics.ascent() + 2 + row * metrics.height()), name);
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2 + metrics.height(), plot.width(), metrics.height()),
                     Qt::AlignLeft, tr("報告: %1").arg(legend.join(QStringLiteral(" → "))));
}

QString SievePicture::StageName(factor::FactorStage stage) {
    switch (stage) {
        case factor::FactorStage::kTrialDivision: return tr("試し割り");
        case factor::FactorStage::kRho: return tr("ロー法");
        case factor::FactorStage::kEllipticCurves: return tr("楕円曲線法");
        case factor::FactorStage::kQuadraticSieve: return tr("二次ふるい法（そろえば線形代数）");
    }
    // Reached only for a stage value outside the four cases; the mark is then drawn without a
    // name.
    return {};
}

}  // namespace veltrim
