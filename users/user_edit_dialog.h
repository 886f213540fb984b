#pragma once

#include "users/user_record.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class Tfrm_FelhasznaloSzerkeszt;
}

namespace ravaru {

class UserTable;

// The edit dialog of one user. "OK" (also Ctrl+Enter) stores the user in the table and accepts;
// a refused input keeps the dialog open with nothing stored. Closing it any other way stores
// nothing. The confirmation box starts with the stored password, so an existing user can be
// changed without retyping it.
class Tfrm_FelhasznaloSzerkeszt : public QDialog {
    Q_OBJECT

public:
    // `originalCode` names the row being edited; without it the dialog adds a new user.
    Tfrm_FelhasznaloSzerkeszt(const UserTable& table, const UserRecord& user,
                              std::optional<QString> originalCode, QWidget* parent = nullptr);
    ~Tfrm_FelhasznaloSzerkeszt() override;

    // The user as the boxes hold it.
    UserRecord editedUser() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeUser();

    std::unique_ptr<Ui::Tfrm_FelhasznaloSzerkeszt> m_ui;
    const UserTable& m_table;
    std::optional<QString> m_originalCode;
};

} // namespace ravaru
