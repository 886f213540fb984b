#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;

namespace ravaru {

enum class PrintChoice { Cancelled = -1, Preview = 0, Print = 1, Delimited = 2 };

// The print-choice dialog "Nyomtatás típusa": preview, print, or export to delimited text,
// with a picture beside the choice that shows what it does. The delimited export is offered only
// when the caller can carry it out.
class Tfrm_NyomValaszt : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_NyomValaszt(QWidget* parent = nullptr, bool offerDelimited = false);

    // The chosen item's index after OK, -1 otherwise.
    int choice() const;

private:
    void showPicture(int index);

    QButtonGroup* m_items;
    QLabel* m_picture;
};

// Shows the dialog modally and returns its choice.
PrintChoice choosePrintOutput(QWidget* parent = nullptr, bool offerDelimited = false);

} // namespace ravaru
