#include "entry/record_suggestion_box.h"

#include "common/app_error.h"
#include "common/user_interaction.h"
#include "entry/record_suggestions.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

namespace ravaru {

SuggestionBox::SuggestionBox(QWidget* parent) : QComboBox(parent), m_values(new QStringListModel(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(m_values, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setModelSorting(QCompleter::UnsortedModel);
    completer->setMaxVisibleItems(12);
    // The line edit announces an edit before it asks its completer, so the values for the new
    // text are in place when the completer filters them.
    connect(lineEdit(), &QLineEdit::textEdited, this, &SuggestionBox::typed);
    lineEdit()->setCompleter(completer);
    completer->popup()->installEventFilter(this);
}

SuggestionBox::~SuggestionBox() = default;

void SuggestionBox::setSource(std::shared_ptr<SuggestionSource> source) {
    m_source = std::move(source);
}

QStringList SuggestionBox::offered() const {
    return m_values->stringList();
}

bool SuggestionBox::offering() const {
    const QCompleter* completer = lineEdit()->completer();
    return completer && completer->popup() && completer->popup()->isVisible();
}

void SuggestionBox::offer(const QStringList& values) {
    if (m_values->stringList() != values)
        m_values->setStringList(values);
}

void SuggestionBox::typed(const QString& text) {
    if (!m_source || text.isEmpty()) {
        offer({});
        return;
    }
    try {
        offer(m_source->startingWith(text, kTypedMatches));
    } catch (const AppError& error) {
        offer({});
        // Once per list: the field still takes whatever is typed.
        if (!m_reportedFailure) {
            m_reportedFailure = true;
            ui().showError(error.message());
        }
    }
}

void SuggestionBox::showPopup() {
    if (!m_source)
        return;
    try {
        offer(m_source->from(currentText(), kDropDownRows));
    } catch (const AppError& error) {
        ui().showError(error.message());
        return;
    }
    QCompleter* completer = lineEdit()->completer();
    completer->setCompletionPrefix(QString());
    completer->complete();
}

void SuggestionBox::hidePopup() {
    if (QCompleter* completer = lineEdit()->completer(); completer && completer->popup())
        completer->popup()->hide();
    QComboBox::hidePopup();
}

bool SuggestionBox::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Enter is the form's (it saves), also while the list is open: the list closes and the
    // keys go on to the field, as if the list had never been there.
    const QCompleter* completer = lineEdit() ? lineEdit()->completer() : nullptr;
    if (completer && watched == completer->popup() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            hidePopup();
            QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(lineEdit(), &forwarded);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void SuggestionBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace ravaru
