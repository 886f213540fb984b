/*
 * Builds the SQL editor from a plain-text edit, a line-number strip and a regex highlighter.
 * LineNumbers is a child widget that asks the editor for its width and hands its painting back to
 * paintLineNumbers. The editor reserves a left viewport margin of that width, widens it when the
 * block count changes and moves the strip over it on each resize. updateRequest scrolls or
 * repaints the strip in step with the text, and every caret move replaces the extra selections
 * with one full-width tinted line.
 */
#include "tools/dialogs/sql_editor.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace ravaru {

namespace {

class LineNumbers : public QWidget {
public:
    explicit LineNumbers(SqlEditor* editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return {m_editor->lineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor->paintLineNumbers(event); }

private:
    SqlEditor* m_editor;
};

class SqlHighlighter : public QSyntaxHighlighter {
public:
    explicit SqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

protected:
    // This runs once per block, that is per line, so a literal or comment is matched only within
    // one line, and the optional closing quote lets an unclosed literal colour up to the line's
    // end. Later paints override earlier ones: digits inside a literal turn red, and anything
    // after -- turns green.
    void highlightBlock(const QString& text) override {
        static const QRegularExpression number(QStringLiteral("\\b\\d+(\\.\\d+)?\\b"));
        static const QRegularExpression literal(QStringLiteral("'[^']*'?|\"[^\"]*\"?"));
        static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
        const auto paint = [&](const QRegularExpression& pattern, const QColor& colour) {
            for (auto it = pattern.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()),
                          colour);
            }
        };
        paint(number, Qt::blue);
        paint(literal, Qt::red);
        paint(comment, Qt::darkGreen);
    }
};

} // namespace

// m_numbers is created in the initializer list, so it exists before any of the connected slots
// below can use it.
SqlEditor::SqlEditor(QWidget* parent) : QPlainTextEdit(parent), m_numbers(new LineNumbers(this)) {
    setObjectName(QStringLiteral("edSQL"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, QColor(192, 192, 192));
    colours.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(colours);
    // The highlighter gets the document as its QObject parent, which owns it, so no pointer to it
    // is kept.
    new SqlHighlighter(document());
    connect(this, &QPlainTextEdit::blockCountChanged, this, &SqlEditor::updateMargin);
    // dy is non-zero when the text scrolled vertically, and the strip is scrolled by the same
    // number of pixels. Otherwise only the band of the changed rect is repainted in the strip.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy)
            m_numbers->scroll(0, dy);
        else
            m_numbers->update(0, rect.y(), m_numbers->width(), rect.height());
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &SqlEditor::tintCaretLine);
    // These two calls set the margin and the tint for the new, empty document before any signal
    // has fired.
    updateMargin();
    tintCaretLine();
}

int SqlEditor::lineNumberWidth() const {
    // This counts the digits of the highest line number, with at least one: 9 lines give 1 digit
    // and 1234 lines give 4. With a '9' 8 pixels wide and 120 lines, the width is 6 + 8 * 3 = 30
    // pixels.
    const int digits = QString::number(std::max(1, blockCount())).size();
    return 6 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void SqlEditor::updateMargin() {
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

void SqlEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The strip is placed inside contentsRect, so it stays within the frame, covers the reserved
    // margin and spans the editor's full height.
    m_numbers->setGeometry(area.left(), area.top(), lineNumberWidth(), area.height());
}

void SqlEditor::tintCaretLine() {
    QTextEdit::ExtraSelection line;
    line.format.setBackground(QColor(225, 240, 255));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    // Clearing the copy's selection leaves only the caret position, so FullWidthSelection tints
    // the caret's line and not the selected text.
    line.cursor.clearSelection();
    setExtraSelections({line});
}

void SqlEditor::paintLineNumbers(QPaintEvent* event) {
    QPainter painter(m_numbers);
    painter.fillRect(event->rect(), QColor(240, 240, 240));
    painter.setPen(Qt::gray);
    QTextBlock block = firstVisibleBlock();
    // top is the first visible block's top in viewport coordinates, which the strip shares because
    // it lies beside the viewport at the same height. Each block's height is added to it to walk
    // down the page.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    // The loop stops at the last block or at the first block that starts below the area being
    // repainted.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible())
            painter.drawText(0, top, m_numbers->width() - 3, height, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        top += height;
        block = block.next();
    }
}

} // namespace ravaru
