#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ravaru {

struct TBeall;

// The barcode dialog "Vonalkód nyomtatás dokumentumra": the print mode (document, label
// sheet, DYMO label printer), the corner on the document, the label sheet's measures and
// start position, and the DYMO printer and label file. Preset from the settings.
class Tfrm_VKodNyom : public QDialog {
    Q_OBJECT

public:
    explicit Tfrm_VKodNyom(QWidget* parent = nullptr);

    int mode() const;
    int corner() const;
    QString printer() const;
    QString labelFile() const;

    // Converts the entry fields into the settings, one after the other, with the two choices;
    // throws AppError with the conversion error at a field that holds no number (the fields
    // before it are stored).
    void storeSettings(TBeall& settings) const;

private:
    void pressPrint();
    void browseLabelFile();
    void showCorner(int corner);

    QButtonGroup* m_mode;
    QButtonGroup* m_corner;
    QLabel* m_page;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_indent;
    QLineEdit* m_columns;
    QLineEdit* m_height;
    QLineEdit* m_position;
    QComboBox* m_printer;
    QLineEdit* m_file;
};

} // namespace ravaru
