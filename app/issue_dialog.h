#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class Tfrm_Kiad;
}

namespace ravaru {

// "Dokumentum kiadás": the day a document is handed out and to whom. The names offered are
// those of the documents handed out now. Enter moves to the next field, Ctrl+Enter accepts.
class Tfrm_Kiad : public QDialog {
    Q_OBJECT

public:
    Tfrm_Kiad(const QDate& date, QWidget* parent = nullptr);
    ~Tfrm_Kiad() override;

    QDate date() const;
    QString name() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::Tfrm_Kiad> m_ui;
};

struct Issue {
    QDate date;
    QString name;
};

// Shows the dialog preset with `date`; nothing when cancelled.
std::optional<Issue> askIssue(const QDate& date, QWidget* parent = nullptr);

} // namespace ravaru
