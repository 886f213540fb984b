#pragma once

#include <QObject>

namespace ravaru {

class Tfrm_Main;

// The commands on the record of the current row: delete, hand out, take back, reminder,
// status and the first attachment. Each is one statement on that record, followed by
// "refresh and reposition".
class RecordCommands : public QObject {
    Q_OBJECT

public:
    explicit RecordCommands(Tfrm_Main* window);

    void remove();
    void handOut();
    void takeBack();
    void reminder();
    void attach();

private:
    // Runs the statement and repositions on `ravaru`; a refused statement is reported and
    // the list is left as it was.
    void run(const QString& statement, int ravaru);

    Tfrm_Main* m_window;
};

// " WHERE ravaru=<n> AND (ev=<year>);" — the condition that names exactly one record.
QString recordCondition(int ravaru, int year);

} // namespace ravaru
