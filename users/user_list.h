#pragma once

#include "users/user_table.h"

#include <QDialog>

class QLabel;

#include <memory>
#include <optional>

namespace Ui {
class Tfrm_Felhasznalo;
}

namespace ravaru {

class UserListModel;

// The list of users in code order, with the commands new (Insert), edit (F2, Enter,
// double-click), delete (Ctrl+Delete, after a question) and close (Escape). A letter or digit
// typed in the list starts a search by the beginning of the code.
class Tfrm_Felhasznalo : public QDialog {
    Q_OBJECT

public:
    // Reads the users; throws DbError with the engine's text when table felhasznalo cannot be read.
    explicit Tfrm_Felhasznalo(QWidget* parent = nullptr);
    ~Tfrm_Felhasznalo() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addUser();
    void editCurrentUser();
    void deleteCurrentUser();
    void searchFor(const QString& text);

    // Reads the users again and makes current the row with `code`, or else row `fallbackRow`
    // (kept within the list).
    void reload(const std::optional<QString>& code, int fallbackRow);
    // The same, showing an error of the engine instead of throwing it.
    void reloadReported(const std::optional<QString>& code, int fallbackRow);
    int currentRow() const;
    void setCurrentRow(int row);
    void updateCounter();
    bool handleGridKey(const QKeyEvent* key);

    std::unique_ptr<Ui::Tfrm_Felhasznalo> m_ui;
    UserTable m_table;
    UserListModel* m_model = nullptr;
    QLabel* m_counter = nullptr;
};

// "Felhasználók": shows the user list modally. An error of the engine while reading the users
// is shown with its text, and the list is not opened.
void showUsers(QWidget* parent = nullptr);

} // namespace ravaru
