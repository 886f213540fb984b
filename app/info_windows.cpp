/*
 * Shows two fixed rich-text windows through one helper. The helper builds a modal dialog on the
 * stack, waits for OK and lets the dialog be destroyed when it returns.
 */
#include "app/info_windows.h"

#include "app/pictures.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// Lays out an optional logo, the text and an OK button, then blocks in exec until the dialog
// closes. Every widget is a child of the dialog, so all of them are destroyed with it.
void showTextWindow(QWidget* parent, const char* objectName, const QString& title, const QString& html,
                    bool withLogo) {
    QDialog dialog(parent);
    dialog.setObjectName(QString::fromLatin1(objectName));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    if (withLogo) {
        auto* logo = new QLabel(&dialog);
        logo->setPixmap(pictures::logo());
        logo->setAlignment(Qt::AlignCenter);
        layout->addWidget(logo);
    }
    auto* text = new QLabel(html, &dialog);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    // Links in the text are opened by the system's handler instead of emitting a signal.
    text->setOpenExternalLinks(true);
    // Keeps the wrapped text from being squeezed into a narrow column.
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(&dialog);
    // OK is the default button, so Enter closes the window. Escape rejects, which also just closes
    // it.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

} // namespace

void showImportantInformation(QWidget* parent) {
    showTextWindow(
        parent, "frm_Fontos", QStringLiteral("Fontos információk"),
        QStringLiteral(
            "<h3>Fontos információk</h3>"
            "<p>Az adatbázist rendszeresen archiválja (Rendszer / Adatbázis archiválása). A program "
            "kilépéskor figyelmeztet, ha az utolsó archiválás 5 napnál régebbi.</p>"
            "<p>Több munkaállomás ugyanazt az iktatókönyvet egy közös PostgreSQL kiszolgálón "
            "használhatja; az adatbázis-lista bejegyzése ilyenkor egy postgresql:// cím.</p>"
            "<p>A karbantartó programot (Karbantarto) csak akkor futtassa, amikor egyetlen "
            "munkaállomáson sem fut a Ravaru program.</p>"),
        false);
}

// %1 is the Qt version the program runs with, as reported by qVersion at run time.
void showAbout(QWidget* parent) {
    showTextWindow(parent, "frm_Nevjegy", QStringLiteral("Névjegy"),
                   QStringLiteral("<p><b>Ravaru – elektronikus iktatókönyv</b></p>"
                                  "<p>Verzió: 17.0.0</p>"
                                  "<p>Qt %1 alapú program Linuxra.</p>")
                       .arg(QString::fromLatin1(qVersion())),
                   true);
}

} // namespace ravaru
