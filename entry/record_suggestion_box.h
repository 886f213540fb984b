#pragma once

#include <QComboBox>
#include <QStringList>
#include <memory>

class QStringListModel;

namespace ravaru {

class SuggestionSource;

// An editable list whose values come from a SuggestionSource a page at a time instead of being
// loaded whole: typing offers the values that begin with the typed text (letter case aside) in
// a list under the field; the drop-down button, F4, Alt+Down and Down offer the values from
// where the text stands. The combo box's own item list stays empty, so whatever the user types
// or picks is kept as it is.
class SuggestionBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kTypedMatches = 50;
    static constexpr int kDropDownRows = 200;

    explicit SuggestionBox(QWidget* parent = nullptr);
    ~SuggestionBox() override;

    void setSource(std::shared_ptr<SuggestionSource> source);

    // The values offered now, in list order.
    QStringList offered() const;
    bool offering() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void offer(const QStringList& values);
    void typed(const QString& text);

    std::shared_ptr<SuggestionSource> m_source;
    QStringListModel* m_values;
    bool m_reportedFailure = false;
};

} // namespace ravaru
