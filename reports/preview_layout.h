#pragma once

#include "reports/preview_pages.h"
#include "reports/report_layout.h"

#include <QObject>
#include <QTimer>

namespace ravaru {

// Lays a report out for the preview window in short slices from the event loop, so that the
// window shows the first page at once and stays usable while the later pages follow. Each
// complete page is added to `pages`. An error of the data source is shown to the user and ends
// the layout with the pages made so far.
class PreviewLayout : public QObject {
    Q_OBJECT

public:
    PreviewLayout(const ReportDefinition& definition, RowSource& source, PreviewPages& pages,
                  QObject* parent = nullptr);

    // Starts laying out; the slices run whenever the event loop is free.
    void start();
    bool isFinished() const { return m_finished; }
    // Lays out at once, without waiting for the event loop, until the report has `pages`
    // pages or is complete.
    void layOutUntil(int pages);

Q_SIGNALS:
    void pagesAdded(int count);
    void finished(int count);

private:
    void slice();
    // One step of the layout; false once it is complete or failed.
    bool step();
    void finish();

    ReportLayouter m_layouter;
    PreviewPages& m_pages;
    QTimer m_timer;
    bool m_finished = false;
};

} // namespace ravaru
