#pragma once

#include <QPlainTextEdit>

namespace ravaru {

// The statement editor of the SQL window: fixed-pitch text, line numbers in the left margin,
// comments green, numbers blue and string literals red, the caret's line tinted light blue.
class SqlEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SqlEditor(QWidget* parent = nullptr);

    int lineNumberWidth() const;
    void paintLineNumbers(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMargin();
    void tintCaretLine();

    QWidget* m_numbers;
};

} // namespace ravaru
