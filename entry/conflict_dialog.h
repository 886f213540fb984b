#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class QButtonGroup;
class QPushButton;

namespace ravaru {

// One line of the conflict dialog: a thing that this user and another workstation both changed.
struct ConflictLine {
    // Names the line's widgets: lblMezo_<name> (the caption), lblMasike_<name> and
    // lblEnyem_<name> (the two values), rbEnyem_<name> and rbMasike_<name> (the choice).
    QString name;
    QString caption;
    QString theirs;
    QString mine;
};

enum class ConflictChoice { KeepMine, TakeTheirs };

// "Ütköző módosítás": a line per conflicting thing with its caption, the value another
// workstation saved meanwhile and the value this user typed, and a choice on each line
// ("Az enyém marad" / "A másikét veszem át"), also for every line at once. "OK" is enabled once
// every line has a choice; "Mégsem" (also Escape) decides nothing.
class Tfrm_Utkozes : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_Utkozes(const QList<ConflictLine>& lines, QWidget* parent = nullptr);

    // The choice of every line in the order of the lines; nothing while a line has none.
    std::optional<QList<ConflictChoice>> choices() const;

private:
    void chooseAll(ConflictChoice choice);
    void updateOk();

    QList<QButtonGroup*> m_choices;
    QPushButton* m_ok = nullptr;
};

// Shows the conflict dialog modally; the choices, or nothing when the user cancelled.
std::optional<QList<ConflictChoice>> askConflicts(const QList<ConflictLine>& lines,
                                                  QWidget* parent = nullptr);

} // namespace ravaru
