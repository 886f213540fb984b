#pragma once

#include <QObject>

namespace ravaru {

class Tfrm_Main;

// The eleven commands of the marking menu. Each sets or clears the print mark of records
// with one statement and refreshes the list.
class PrintMarking : public QObject {
    Q_OBJECT

public:
    explicit PrintMarking(Tfrm_Main* window);

    void toggleCurrent();   // aNyomniJelol
    void clearAll();        // aNyomniMegszuntet
    void byMainNumber();    // aSzurFoszam
    void bySequenceRange(); // aSzurSorszam
    void incoming();        // aSzurBejovo
    void outgoing();        // aSzurKimeno
    void byProject();       // aSzurProjekt
    void byJobNumber();     // aSzurMunkaszam
    void bySender();        // aSzurUgyfel1
    void byAddressee();     // aSzurUgyfel2
    void byPeriod();        // aSzurIdoszak

private:
    int currentSequence() const;
    bool run(const QString& statement, int ravaru);
    void byChosenValue(const QString& field, const QString& title);

    Tfrm_Main* m_window;
};

} // namespace ravaru
