/*
 * Measures how the export dialog and the SQL window respond, on the connection the caller has
 * already opened. timeStop runs a delimited export through its dialog. It presses the stop button
 * either on a timer or once the progress bar reaches a record, and returns the time from that
 * press until startExport returns. timeSqlWindowSelect runs a statement in the SQL window and
 * times it until the result grid has been repainted.
 */
#include "bench/export_responsiveness.h"

#include "common/connection.h"
#include "common/user_interaction.h"
#include "data/query_row_source.h"
#include "tools/dialogs/delimited_export_dialog.h"
#include "tools/dialogs/sql_editor.h"
#include "tools/dialogs/sql_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace ravaru::bench {

StopTiming timeStop(const QString& statement, const QString& fileName, int after, int atRow) {
    // The shared user interaction is put into scripted mode before the dialog starts, and its log
    // is taken and dropped once the export returns.
    ui().setScripted(true);
    QueryRowSource rows(statement);
    DelimitedExportDialog dialog(rows, fileName);
    dialog.show();
    auto* stop = dialog.findChild<QPushButton*>(QStringLiteral("btnMegallit"));
    QElapsedTimer clock;
    clock.start();
    qint64 pressedAt = -1;
    // The press is queued at its moment like a user's click and reaches the button when the
    // export next lets input through; its moment is when it was due.
    if (atRow > 0) {
        auto* progress = dialog.findChild<QProgressBar*>(QStringLiteral("pbExport"));
        // The pressedAt guard queues only one click: the first time the value reaches atRow. With
        // atRow 20000, a value of 19800 is ignored, and 20100 records the moment and queues the
        // click.
        QObject::connect(progress, &QProgressBar::valueChanged, &dialog, [&, stop, atRow](int value) {
            if (value >= atRow && pressedAt < 0) {
                pressedAt = clock.nsecsElapsed();
                QMetaObject::invokeMethod(stop, &QPushButton::click, Qt::QueuedConnection);
            }
        });
    } else {
        QTimer::singleShot(after, Qt::PreciseTimer, &dialog, [&] {
            // The press counts from when it was due, not from when the timer fired. If the button
            // is disabled by then, no click happens but pressedAt is still set, and the
            // leftover-row test below decides the outcome.
            pressedAt = after * 1000000LL;
            if (stop->isEnabled())
                stop->click();
        });
    }
    dialog.startExport();
    // The export has ended once startExport returns, so this reading is the end time.
    const qint64 endedAt = clock.nsecsElapsed();
    ui().takeLog();
    StopTiming timing;
    // A completed export has consumed every row, so next() is false and the result counts as not
    // stopped.
    timing.stopped = pressedAt >= 0 && rows.next(); // a stopped export leaves rows behind
    timing.milliseconds = timing.stopped ? (endedAt - pressedAt) / 1e6 : 0;
    return timing;
}

double timeSqlWindowSelect(const QString& statement, int* rowsShown) {
    SqlWindow window(kRavaruConnection);
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    window.editor()->setPlainText(statement);
    QElapsedTimer clock;
    clock.start();
    window.run();
    // repaint paints at once instead of queuing a paint event, so the measured time includes
    // drawing the first rows.
    window.resultGrid()->viewport()->repaint();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (rowsShown)
        *rowsShown = window.resultGrid()->model() ? window.resultGrid()->model()->rowCount() : 0;
    return seconds;
}

} // namespace ravaru::bench
