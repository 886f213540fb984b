#pragma once

#include "common/connection.h"
#include "data/record_key.h"

#include <QWidget>

class QTableWidget;

namespace ravaru {

// The edit form's page "Előzmények": the history of the record, newest first, one line per
// changed field: time, user, kind, field, old → new. Read when the page is first shown.
class RecordHistoryPage : public QWidget {
    Q_OBJECT

public:
    RecordHistoryPage(const RecordKey& key, QString connection, QWidget* parent = nullptr);

    // Reads the history unless it has been read; throws DbError when the store refuses.
    void load();
    QTableWidget* grid() const { return m_grid; }

private:
    RecordKey m_key;
    QString m_connection;
    QTableWidget* m_grid = nullptr;
    bool m_loaded = false;
};

} // namespace ravaru
