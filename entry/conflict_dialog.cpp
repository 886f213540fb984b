/*
 * Builds the dialog that settles fields changed both here and on another workstation. Each
 * conflict line gets one grid row showing the other value, the user's value and a pair of radio
 * buttons. The button groups are kept in m_choices in the order of the lines, so choices() returns
 * one answer per line at the same index. OK stays disabled until every group has a checked button.
 * askConflicts runs the dialog and gives no answer on cancel.
 */
#include "entry/conflict_dialog.h"

#include "common/dialog_parent.h"
#include "common/form_conventions.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

namespace ravaru {

namespace {

// Button ids of a line's choice.
constexpr int kMine = 0;
// These ids map each radio pair back to a choice in choices() and chooseAll.
constexpr int kTheirs = 1;

// The same captions label each line's radio buttons and the buttons that apply a choice to all
// lines.
const QString kKeepMine = QStringLiteral("Az enyém marad");
const QString kTakeTheirs = QStringLiteral("A másikét veszem át");

QLabel* label(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A value as the line shows it: wrapped when long, selectable so that it can be copied.
QLabel* valueLabel(const QString& value, const QString& name, QWidget* parent) {
    // An empty value shows a placeholder. It is disabled so that it looks greyed and is not taken
    // for stored text.
    QLabel* shown = label(value.isEmpty() ? QStringLiteral("(üres)") : value, name, parent);
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setMinimumWidth(180);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (value.isEmpty())
        shown->setEnabled(false);
    return shown;
}

QLabel* heading(const QString& text, const QString& name, QWidget* parent) {
    QLabel* shown = label(text, name, parent);
    QFont font = shown->font();
    font.setBold(true);
    shown->setFont(font);
    return shown;
}

} // namespace

Tfrm_Utkozes::Tfrm_Utkozes(const QList<ConflictLine>& lines, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_Utkozes"));
    setWindowTitle(QStringLiteral("Ütköző módosítás"));
    auto* layout = new QVBoxLayout(this);
    QLabel* explanation =
        label(QStringLiteral("Amióta a tételt megnyitotta, egy másik munkaállomáson is módosították azokat a "
                             "mezőit, amelyeket Ön is megváltoztatott. Mezőnként válassza ki, melyik érték "
                             "kerüljön a tételbe."),
              QStringLiteral("lblMagyarazat"), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(16);
    grid->addWidget(heading(QStringLiteral("Mező"), QStringLiteral("lblFejMezo"), this), 0, 0);
    grid->addWidget(
        heading(QStringLiteral("A másik munkaállomás értéke"), QStringLiteral("lblFejMasike"), this), 0, 1);
    grid->addWidget(heading(QStringLiteral("Az Ön értéke"), QStringLiteral("lblFejEnyem"), this), 0, 2);
    int row = 1;
    for (const ConflictLine& line : lines) {
        // Object names are built from line.name, so each widget of a line can be found by the
        // field's name.
        grid->addWidget(label(line.caption, QStringLiteral("lblMezo_") + line.name, this), row, 0,
                        Qt::AlignTop);
        grid->addWidget(valueLabel(line.theirs, QStringLiteral("lblMasike_") + line.name, this), row, 1,
                        Qt::AlignTop);
        grid->addWidget(valueLabel(line.mine, QStringLiteral("lblEnyem_") + line.name, this), row, 2,
                        Qt::AlignTop);
        auto* mine = new QRadioButton(kKeepMine, this);
        mine->setObjectName(QStringLiteral("rbEnyem_") + line.name);
        auto* theirs = new QRadioButton(kTakeTheirs, this);
        theirs->setObjectName(QStringLiteral("rbMasike_") + line.name);
        // Neither button starts checked, so every line needs a decision; the group keeps its two
        // buttons exclusive.
        auto* choice = new QButtonGroup(this);
        choice->addButton(mine, kMine);
        choice->addButton(theirs, kTheirs);
        // idToggled fires for the button losing its check as well as for the one gaining it;
        // updateOk recomputes from all groups.
        connect(choice, &QButtonGroup::idToggled, this, &Tfrm_Utkozes::updateOk);
        m_choices.append(choice);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(mine);
        buttons->addWidget(theirs);
        grid->addLayout(buttons, row, 3, Qt::AlignTop);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    // A choice for all fields only helps when there is more than one line.
    if (lines.size() > 1) {
        auto* all = new QHBoxLayout;
        all->addWidget(label(QStringLiteral("Minden mezőnél:"), QStringLiteral("lblMind"), this));
        for (const auto& [caption, name, choice] :
             {std::tuple{kKeepMine, "btnMindEnyem", ConflictChoice::KeepMine},
              std::tuple{kTakeTheirs, "btnMindMasike", ConflictChoice::TakeTheirs}}) {
            auto* button = new QPushButton(caption, this);
            button->setObjectName(QString::fromLatin1(name));
            // This keeps the button from becoming the default under focus and taking the Enter
            // key.
            button->setAutoDefault(false);
            // The binding is copied because a lambda cannot capture a structured binding before
            // C++20.
            const ConflictChoice chosen = choice;
            connect(button, &QPushButton::clicked, this, [this, chosen] { chooseAll(chosen); });
            all->addWidget(button);
        }
        all->addStretch();
        layout->addLayout(all);
    }

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Sets the starting state once m_ok exists. With no lines, choices() holds an empty list, so
    // OK starts enabled.
    updateOk();

    // A question of the moment, placed over the form like a message box.
    new FormConventions(this, FormConventions::Placement::None);
}

std::optional<QList<ConflictChoice>> Tfrm_Utkozes::choices() const {
    QList<ConflictChoice> chosen;
    for (const QButtonGroup* choice : m_choices) {
        // One unanswered line makes the whole result empty rather than partial.
        if (choice->checkedId() < 0)
            return std::nullopt;
        chosen.append(choice->checkedId() == kMine ? ConflictChoice::KeepMine : ConflictChoice::TakeTheirs);
    }
    return chosen;
}

void Tfrm_Utkozes::chooseAll(ConflictChoice choice) {
    // Each setChecked emits idToggled, so OK is re-enabled through updateOk.
    for (QButtonGroup* group : m_choices)
        group->button(choice == ConflictChoice::KeepMine ? kMine : kTheirs)->setChecked(true);
}

void Tfrm_Utkozes::updateOk() {
    m_ok->setEnabled(choices().has_value());
}

std::optional<QList<ConflictChoice>> askConflicts(const QList<ConflictLine>& lines, QWidget* parent) {
    Tfrm_Utkozes dialog(lines, dialogParent(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choices();
}

} // namespace ravaru
