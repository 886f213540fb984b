#pragma once

#include "common/connection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace ravaru {

// Reads the whole value lists of columns without an index (a full pass over table ravaru each)
// in a worker thread, on a connection of its own to the same store, so that the window stays
// responsive. Each list is handed over in the window's thread as soon as it is read; a loader
// destroyed before that simply receives nothing. The statements are translated at start, in
// the caller's thread.
class SuggestionLoader : public QObject {
    Q_OBJECT

public:
    struct Column {
        QString name;
        QString localSql;
    };

    explicit SuggestionLoader(QObject* parent = nullptr);
    ~SuggestionLoader() override;

    void start(const QList<Column>& columns, const QString& connection = kRavaruConnection);

Q_SIGNALS:
    void loaded(const QString& column, const QStringList& values);
    // Reading failed (the engine's text); the lists not yet read stay empty.
    void failed(const QString& message);

private:
    struct Link;
    std::shared_ptr<Link> m_link;
};

} // namespace ravaru
