/*
 * Drives the registry program's real main window inside the benchmark process. The constructor
 * creates the window, counts the list viewport's paints, shows the window, processes events and
 * waits for the record counter. Each step then triggers a user action and calls settle so the list
 * has painted. Where the step includes the count, it also waits for the record counter, and
 * processCpuMs gives the processor time of timed steps. The destructor closes the window and the
 * connection and resets beall() to a default TBeall.
 */
#include "bench/window_bench.h"

#include "app/main_window.h"
#include "app/registry_list_model.h"
#include "common/beall.h"
#include "common/connection.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <ctime>
#include <stdexcept>

namespace ravaru::bench {

namespace {

double elapsedMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

const char* actionOf(Direction direction) {
    switch (direction) {
    case Direction::Incoming:
        return "aBejovo";
    case Direction::Outgoing:
        return "aKimeno";
    case Direction::Other:
        return "aEgyeb";
    case Direction::All:
        return "aOsszes";
    }
    // An unhandled value falls back to the incoming tab's action.
    return "aBejovo";
}

} // namespace

double processCpuMs() {
    timespec t{};
    // CLOCK_PROCESS_CPUTIME_ID sums the processor time of all the process's threads.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++m_paints;
    return QObject::eventFilter(watched, event);
}

WindowBench::WindowBench() : m_window(std::make_unique<Tfrm_Main>()) {
    // Throwing here keeps a benchmark from running on a window whose start was abandoned.
    if (m_window->startAbandoned())
        throw std::runtime_error("the registry program did not start on the store");
    m_search = m_window->findChild<QLineEdit*>(QStringLiteral("edtKeres"));
    m_window->list()->viewport()->installEventFilter(&m_paints);
    m_window->show();
    // Five rounds of events, then a forced repaint, so the first paint has happened before
    // anything is timed.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    m_window->list()->viewport()->repaint();
    waitForCount();
}

WindowBench::~WindowBench() {
    m_window->list()->viewport()->removeEventFilter(&m_paints);
    m_window->close();
    m_window.reset();
    Connection::close(kRavaruConnection);
    beall() = TBeall();
}

bool WindowBench::started() const {
    return m_window->listModel()->isOpen();
}

int WindowBench::rows() const {
    return m_window->listModel()->rowCount();
}

// If processing the posted events painted the list, the step counts as painted by events;
// otherwise a synchronous repaint forces the paint. The two counters show which path each step
// took.
void WindowBench::settle() {
    const int before = m_paints.paints();
    QApplication::processEvents();
    if (m_paints.paints() != before) {
        ++m_paintedByEvents;
        return;
    }
    m_window->list()->viewport()->repaint();
    ++m_paintedByRepaint;
}

void WindowBench::showDirection(Direction direction) {
    m_window->action(QString::fromLatin1(actionOf(direction)))->trigger();
    settle();
    waitForCount();
}

void WindowBench::waitForCount() {
    // WaitForMoreEvents blocks until something arrives, so the wait for the counter does not spin.
    while (m_window->listModel()->isCounting())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double WindowBench::openList() {
    const double cpu = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    m_window->refresh();
    settle();
    waitForCount(); // the counter is part of opening the list
    // The processor time covers the refresh, the paint and the count.
    m_lastCpuMs = processCpuMs() - cpu;
    return elapsedMs(clock);
}

double WindowBench::type(const QString& letter) {
    const double cpu = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    m_search->insert(letter);
    // The search is applied only after it stops being pending, so events are processed until then.
    while (m_window->searchPending())
        QApplication::processEvents();
    settle();
    // The processor time and the returned time stop before the count; m_lastCountedMs also
    // includes the wait for the count.
    m_lastCpuMs = processCpuMs() - cpu;
    const double shown = elapsedMs(clock);
    waitForCount();
    m_lastCountedMs = elapsedMs(clock);
    return shown;
}

double WindowBench::longestStallTyping(const QString& text) {
    clearSearch();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    // The probe ticks every 2 ms. The longest gap between ticks, starting from the clock's start,
    // is the longest time the event loop did not run.
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(2);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    int typed = 0;
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    keys.setInterval(100);
    // Every 100 ms the next character is inserted, and typed moves on by one.
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (typed < text.size())
            m_search->insert(text.mid(typed++, 1));
    });
    probe.start();
    keys.start();
    // Ends once the last letter is typed and the list is no longer busy; both timers stop when
    // they are destroyed on return.
    while (typed < text.size() || m_window->listBusy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(longest) / 1e6;
}

void WindowBench::clearSearch() {
    m_search->clear();
    while (m_window->searchPending())
        QApplication::processEvents();
    settle();
    waitForCount();
}

void WindowBench::sortByColumn(int column) {
    // Emitting sectionClicked directly gives the same reaction as a click on the header, without
    // mouse events.
    emit m_window->list()->horizontalHeader()->sectionClicked(column);
    settle();
    waitForCount();
}

} // namespace ravaru::bench
