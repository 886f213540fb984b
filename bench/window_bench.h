#pragma once

#include "data/list_query.h"

#include <QObject>
#include <QString>
#include <memory>

class QLineEdit;

namespace ravaru {
class Tfrm_Main;
}

namespace ravaru::bench {

// Processor time of this process so far, in milliseconds.
double processCpuMs();

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QObject* parent = nullptr) : QObject(parent) {}
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_paints = 0;
};

// The registry program's real main window, started offscreen on the store that the active
// program folder names, and driven as the clerk drives it. Every timed step ends when the
// list has painted its new content: the posted events are processed (which paints when the
// platform paints at once), and the list's viewport is repainted if it has not been.
class WindowBench {
public:
    WindowBench();
    ~WindowBench();
    WindowBench(const WindowBench&) = delete;
    WindowBench& operator=(const WindowBench&) = delete;

    bool started() const;
    Tfrm_Main& window() { return *m_window; }
    int rows() const;

    // Shows the tab of the direction (not timed).
    void showDirection(Direction direction);
    // Reopens the list of the shown year and direction with its record counter; milliseconds.
    double openList();
    // Types one more letter into the quick-search field; milliseconds until the list shows its
    // first page (the count may still run beside the window).
    double type(const QString& letter);
    // Milliseconds from the last keystroke until the record counter had its count.
    double lastCountedMs() const { return m_lastCountedMs; }
    // Types the text letter by letter at 10 characters per second, as a clerk does, until the list
    // has applied the last letter and counted its rows; the longest time in milliseconds in which
    // the window's event loop did not run.
    double longestStallTyping(const QString& text);
    // Empties the quick-search field (not timed).
    void clearSearch();
    // Sorts by the list column, as a click on its title does (not timed).
    void sortByColumn(int column);

    // Processor time of this process in the last timed step (wall time includes waiting for
    // a busy machine and, on PostgreSQL, for the server).
    double lastCpuMs() const { return m_lastCpuMs; }

    // How many timed steps painted while processing events, and how many needed a repaint.
    int paintedByEvents() const { return m_paintedByEvents; }
    int paintedByRepaint() const { return m_paintedByRepaint; }

private:
    void settle();
    void waitForCount();

    std::unique_ptr<Tfrm_Main> m_window;
    QLineEdit* m_search = nullptr;
    PaintCounter m_paints;
    double m_lastCpuMs = 0;
    double m_lastCountedMs = 0;
    int m_paintedByEvents = 0;
    int m_paintedByRepaint = 0;
};

} // namespace ravaru::bench
