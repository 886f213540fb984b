#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QListWidgetItem;

namespace Ui {
class Tfrm_AdatbazisNyit;
}

namespace ravaru {

// How strictly the chooser checks that the chosen entry's folder exists.
enum class FolderCheck {
    OnOk,  // only "OK" checks; a single entry and a double-click are taken as they are
    Always // every way of choosing checks; a single entry is taken at once only when it exists
};

// The database choice dialog: the names of the Database list in bold, "OK" (Enter) and
// "Mégsem" (Escape). "OK" accepts the selected entry when its folder (field 2) exists, otherwise
// it shows "Nem létező adatbázis mappa" and stays open.
class Tfrm_AdatbazisNyit : public QDialog {
    Q_OBJECT

public:
    Tfrm_AdatbazisNyit(const QStringList& names, const QStringList& entries, const QString& title,
                       FolderCheck check = FolderCheck::OnOk, QWidget* parent = nullptr);
    ~Tfrm_AdatbazisNyit() override;

    // Index of the selected name, or -1 when none is selected.
    int selectedIndex() const;

private:
    void acceptChoice();
    void chooseItem(QListWidgetItem* item);
    void acceptIfExists();

    std::unique_ptr<Ui::Tfrm_AdatbazisNyit> m_ui;
    QStringList m_entries;
    FolderCheck m_check;
};

// True when the folder named by field 2 of a Database list entry exists (a server address counts
// as existing).
bool entryFolderExists(const QString& entry);

// Lets the user choose one of the entries; returns its index (from 0), or -1 when cancelled.
// A single entry is returned at once without showing anything (with FolderCheck::Always only
// when its folder exists).
int chooseDatabase(const QStringList& names, const QStringList& entries, const QString& title,
                   QWidget* parent = nullptr, FolderCheck check = FolderCheck::OnOk);

} // namespace ravaru
