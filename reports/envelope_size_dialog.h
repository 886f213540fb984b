#pragma once

#include "reports/envelopes.h"

#include <QDialog>
#include <optional>

class QButtonGroup;

namespace ravaru {

// The envelope-size dialog "Boríték méret választás": C6, DL or LC5, C6 preselected.
class Tfrm_BoritekValaszt : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_BoritekValaszt(QWidget* parent = nullptr);

    // The chosen item's index after OK, -1 otherwise.
    int choice() const;

private:
    QButtonGroup* m_items;
};

// Shows the dialog modally: the chosen size, or nothing when it was cancelled.
std::optional<EnvelopeSize> chooseEnvelopeSize(QWidget* parent = nullptr);

} // namespace ravaru
