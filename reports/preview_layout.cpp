#include "reports/preview_layout.h"

#include "common/app_error.h"
#include "common/clock.h"
#include "common/user_interaction.h"

#include <QElapsedTimer>

namespace ravaru {

namespace {

// A slice short enough that the window answers keys and redraws without a noticeable delay.
constexpr int kSliceMs = 30;

} // namespace

PreviewLayout::PreviewLayout(const ReportDefinition& definition, RowSource& source, PreviewPages& pages,
                             QObject* parent)
    : QObject(parent), m_layouter(definition, source, Clock::now()), m_pages(pages) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &PreviewLayout::slice);
}

void PreviewLayout::start() {
    try {
        m_layouter.begin();
    } catch (const AppError& error) {
        finish();
        ui().showError(error.message());
        return;
    }
    m_timer.start();
}

bool PreviewLayout::step() {
    if (m_finished)
        return false;
    const int before = m_pages.count();
    bool more = false;
    try {
        more = m_layouter.step([this](const LaidOutPage& page) { m_pages.append(page); });
    } catch (const AppError& error) {
        // Stopped before the message box, whose event loop would run the next slice.
        finish();
        ui().showError(error.message());
        return false;
    }
    if (m_pages.count() != before)
        Q_EMIT pagesAdded(m_pages.count());
    if (!more)
        finish();
    return more;
}

void PreviewLayout::slice() {
    QElapsedTimer elapsed;
    elapsed.start();
    // The first page is shown as soon as it is complete; later slices take their full time.
    const int firstSlicePages = m_pages.count() == 0 ? 1 : -1;
    while (step()) {
        if (m_pages.count() == firstSlicePages || elapsed.elapsed() >= kSliceMs)
            return;
    }
}

void PreviewLayout::layOutUntil(int pages) {
    while (m_pages.count() < pages && step()) {
    }
}

void PreviewLayout::finish() {
    m_timer.stop();
    m_finished = true;
    Q_EMIT finished(m_pages.count());
}

} // namespace ravaru
