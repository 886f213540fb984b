#include "common/database_chooser.h"

#include "ui_database_chooser.h"

#include "common/db_location.h"
#include "common/text_routines.h"
#include "common/user_interaction.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QScreen>
#include <QStyle>

namespace ravaru {

bool entryFolderExists(const QString& entry) {
    return DbLocation::parse(field(QStringLiteral(";"), entry, 2)).exists();
}

Tfrm_AdatbazisNyit::Tfrm_AdatbazisNyit(const QStringList& names, const QStringList& entries,
                                       const QString& title, FolderCheck check, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::Tfrm_AdatbazisNyit>()), m_entries(entries), m_check(check) {
    m_ui->setupUi(this);
    setWindowTitle(title);
    const QIcon picture =
        QIcon::fromTheme(QStringLiteral("drive-harddisk"), style()->standardIcon(QStyle::SP_DriveHDIcon));
    m_ui->imgKep->setPixmap(picture.pixmap(48, 48));
    m_ui->lbNevek->addItems(names);
    if (m_ui->lbNevek->count() > 0)
        m_ui->lbNevek->setCurrentRow(0);
    m_ui->lbNevek->setFocus();

    connect(m_ui->btnOK, &QPushButton::clicked, this, &Tfrm_AdatbazisNyit::acceptChoice);
    connect(m_ui->btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->lbNevek, &QListWidget::itemDoubleClicked, this, &Tfrm_AdatbazisNyit::chooseItem);

    ensurePolished();
    layout()->activate();
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tfrm_AdatbazisNyit::~Tfrm_AdatbazisNyit() = default;

int Tfrm_AdatbazisNyit::selectedIndex() const {
    const QListWidgetItem* item = m_ui->lbNevek->currentItem();
    return item && item->isSelected() ? m_ui->lbNevek->row(item) : -1;
}

void Tfrm_AdatbazisNyit::acceptChoice() {
    acceptIfExists();
}

void Tfrm_AdatbazisNyit::chooseItem(QListWidgetItem* item) {
    if (!item)
        return;
    m_ui->lbNevek->setCurrentItem(item);
    if (m_check == FolderCheck::Always)
        acceptIfExists();
    else
        accept();
}

void Tfrm_AdatbazisNyit::acceptIfExists() {
    const int index = selectedIndex();
    if (index < 0)
        return;
    if (!entryFolderExists(m_entries.value(index))) {
        ui().showError(QStringLiteral("Nem létező adatbázis mappa"));
        return;
    }
    accept();
}

int chooseDatabase(const QStringList& names, const QStringList& entries, const QString& title,
                   QWidget* parent, FolderCheck check) {
    if (entries.size() == 1 && (check == FolderCheck::OnOk || entryFolderExists(entries.first())))
        return 0;
    Tfrm_AdatbazisNyit dialog(names, entries, title, check, parent);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.selectedIndex();
}

} // namespace ravaru
