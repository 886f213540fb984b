#pragma once

#include "common/connection.h"

#include <QDialog>
#include <QRect>
#include <memory>
#include <optional>

namespace Ui {
class Tfrm_Keres;
}

namespace ravaru {

class DetailedSearchResults;

// "Dokumentum keresése": finds records of every year and direction by a piece of text in nine
// of their fields. Page "Keresés" takes the text ("Keres", Enter); page "Eredmény" lists the
// hits ("Megvan", Enter or a double-click accepts the current one). "Bezár" and Escape close.
class Tfrm_Keres : public QDialog {
    Q_OBJECT

public:
    // `mainWindowFrame`: the main window's frame; the dialog opens at its lower right.
    explicit Tfrm_Keres(const QRect& mainWindowFrame, QWidget* parent = nullptr,
                        const QString& connection = kRavaruConnection);
    ~Tfrm_Keres() override;

    // The sequence number of the current hit; nothing when there is none.
    std::optional<int> currentHit() const;

    // Runs the search of the typed text; true when it found something.
    bool search();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pageChanged(int page);

    std::unique_ptr<Ui::Tfrm_Keres> m_ui;
    DetailedSearchResults* m_results;
    QRect m_mainWindowFrame;
    QString m_connection;
};

// Shows the dialog; the sequence number of the hit the user accepted, nothing when the dialog
// was closed or no hit was current. The caller moves its list to the first row with that number.
std::optional<int> detailedSearch(const QRect& mainWindowFrame, QWidget* parent = nullptr,
                                  const QString& connection = kRavaruConnection);

} // namespace ravaru
