#pragma once

#include "common/connection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace ravaru {

// Reads the whole value lists of columns of table ravaru that have no index (a full pass over
// the table) in a worker thread, on a connection of its own to the same store, so that the
// window stays responsive. Records marked deleted are left out, as are empty values; each list
// is in the store's order and is handed over in the window's thread.
//
// On SQLite a long read would hold back every writer of the store (this workstation's save as
// well as the others'), so the table is read in short slices of its rows, one pass for all the
// columns; on PostgreSQL readers do not hold back writers and each list is one query. Destroying
// the loader stops the reading after the current slice or list; it then receives nothing.
class SuggestionLoader : public QObject {
    Q_OBJECT

public:
    explicit SuggestionLoader(QObject* parent = nullptr);
    ~SuggestionLoader() override;

    // Rows of one slice on SQLite: about 30 ms of reading.
    static constexpr int kSliceRows = 25000;

    void start(const QStringList& columns, const QString& connection = kRavaruConnection,
               int sliceRows = kSliceRows);

    // What the worker shares with the loader (defined where the worker is).
    struct Link;

Q_SIGNALS:
    void loaded(const QString& column, const QStringList& values);
    // Reading failed (the engine's text); the lists not yet read stay empty.
    void failed(const QString& message);

private:
    std::shared_ptr<Link> m_link;
};

} // namespace ravaru
