/*
 * Builds the barcode dialog and gives its choices back through getters and storeSettings. The
 * constructor presets every control from the shared settings and the ini file. Each radio group is
 * a QButtonGroup whose ids are the button positions, so the chosen mode and corner are plain
 * numbers. The corner group redraws a small page preview whenever its choice changes. "Nyomtat"
 * checks the DYMO inputs before accepting the dialog. The caller then reads the choices and calls
 * storeSettings, which turns the entry texts into numbers.
 */
#include "reports/barcode_dialog.h"

#include "common/app_error.h"
#include "common/app_paths.h"
#include "common/beall.h"
#include "common/form_conventions.h"
#include "common/ini_file.h"
#include "common/user_interaction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravaru {

namespace {

// Builds a titled group with one radio button per item, where each button's id is its index in
// items and its object name is name followed by that index.
QGroupBox* radioGroup(const QString& title, const QString& name, const QStringList& items,
                      QButtonGroup* buttons, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), group);
        button->setObjectName(name + QString::number(i));
        // Because id equals position, checkedId() gives 0 for the first item, which is the number
        // stored in vkTipus and vkHova.
        buttons->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

QLineEdit* entry(const QString& name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

// Uses the current locale with one decimal, so toDecimal reads the text back with the same decimal
// separator.
QString decimal(double value) {
    return QLocale().toString(value, 'f', 1);
}

// Surrounding spaces are ignored; any other text that does not parse throws AppError quoting the
// field's text.
double toDecimal(const QLineEdit* edit) {
    bool ok = false;
    const double value = QLocale().toDouble(edit->text().trimmed(), &ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' nem érvényes szám.").arg(edit->text()));
    return value;
}

// Same as toDecimal but for whole numbers, so "2.5" or an empty field throws.
int toWhole(const QLineEdit* edit) {
    bool ok = false;
    const int value = QLocale().toInt(edit->text().trimmed(), &ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' nem érvényes egész szám.").arg(edit->text()));
    return value;
}

const QString kDymoSection = QStringLiteral("Dymo");

} // namespace

Tfrm_VKodNyom::Tfrm_VKodNyom(QWidget* parent)
    : QDialog(parent), m_mode(new QButtonGroup(this)), m_corner(new QButtonGroup(this)),
      m_page(new QLabel(this)) {
    setObjectName(QStringLiteral("frm_VKodNyom"));
    setWindowTitle(QStringLiteral("Vonalkód nyomtatás dokumentumra"));
    const TBeall& settings = beall();

    QGroupBox* modes = radioGroup(QStringLiteral("Nyomtatás módja"), QStringLiteral("rgMod"),
                                  {QStringLiteral("Dokumentumra"), QStringLiteral("Címkére (etikett)"),
                                   QStringLiteral("Dymo címke nyomtató")},
                                  m_mode, this);
    // A stored mode with no matching button, such as 5 or -1, falls back to the first mode.
    if (QAbstractButton* preset = m_mode->button(settings.vkTipus))
        preset->setChecked(true);
    else
        m_mode->button(0)->setChecked(true);

    auto* document = new QGroupBox(QStringLiteral("Dokumentumra"), this);
    document->setObjectName(QStringLiteral("gbDokumentum"));
    QGroupBox* corners = radioGroup(QStringLiteral("Vonalkód helye"), QStringLiteral("rgHova"),
                                    {QStringLiteral("Bal felül"), QStringLiteral("Jobb felül"),
                                     QStringLiteral("Bal alul"), QStringLiteral("Jobb alul")},
                                    m_corner, document);
    m_page->setObjectName(QStringLiteral("imgLap"));
    m_page->setFixedSize(42, 58);
    auto* documentLayout = new QHBoxLayout(document);
    documentLayout->addWidget(m_page);
    documentLayout->addWidget(corners);
    // Connected before the preset is checked, so checking the preset corner already draws the
    // preview.
    connect(m_corner, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            showCorner(id);
    });
    QAbstractButton* presetCorner = m_corner->button(settings.vkHova);
    (presetCorner ? presetCorner : m_corner->button(0))->setChecked(true);
    // Draws the preview for whichever corner ended up checked.
    showCorner(m_corner->checkedId());

    auto* labels = new QGroupBox(QStringLiteral("Címkére (etikett)"), this);
    labels->setObjectName(QStringLiteral("gbEtikett"));
    m_left = entry(QStringLiteral("edBalMargo"), decimal(settings.vkLeft), labels);
    m_top = entry(QStringLiteral("edFelsoMargo"), decimal(settings.vkTop), labels);
    m_indent = entry(QStringLiteral("edBehuzas"), decimal(settings.vkBcLeft), labels);
    m_columns = entry(QStringLiteral("edOszlopszam"), QString::number(settings.vkColumn), labels);
    m_height = entry(QStringLiteral("edMagassag"), decimal(settings.vkHeight), labels);
    m_position = entry(QStringLiteral("edHanyadik"), QString::number(settings.vkHanyadik), labels);
    auto* labelLayout = new QGridLayout(labels);
    const QList<QPair<QString, QLineEdit*>> fields{
        {QStringLiteral("Bal margó"), m_left},  {QStringLiteral("Felső margó"), m_top},
        {QStringLiteral("Behúzás"), m_indent},  {QStringLiteral("Oszlopszám"), m_columns},
        {QStringLiteral("Magasság"), m_height}, {QStringLiteral("Hányadik?"), m_position},
    };
    for (int i = 0; i < fields.size(); ++i) {
        auto* caption = new QLabel(fields.at(i).first, labels);
        caption->setBuddy(fields.at(i).second);
        // Three fields per row, each with its caption above it: field i has its caption in row
        // (i/3)*2 and its entry in the row below, in column i%3, so field 4 ("Magasság") has its
        // caption at row 2, column 1 and its entry at row 3, column 1.
        labelLayout->addWidget(caption, (i / 3) * 2, i % 3);
        labelLayout->addWidget(fields.at(i).second, (i / 3) * 2 + 1, i % 3);
        // The tab order follows the list, across and then down.
        if (i > 0)
            setTabOrder(fields.at(i - 1).second, fields.at(i).second);
    }

    auto* dymo = new QGroupBox(QStringLiteral("Dymo nyomtató"), this);
    dymo->setObjectName(QStringLiteral("gbDymo"));
    const IniFile ini(appPaths().settingsFile);
    m_printer = new QComboBox(dymo);
    m_printer->setObjectName(QStringLiteral("cbNyomtato"));
    m_printer->setEditable(true);
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    // The combo box is editable, so a saved name shows even when it is not among the installed
    // printers.
    m_printer->setCurrentText(ini.readString(kDymoSection, QStringLiteral("Printer")));
    const QString savedFile = ini.readString(kDymoSection, QStringLiteral("VKodFile"));
    // A saved label file that no longer exists as a file is not offered.
    m_file =
        entry(QStringLiteral("edCimkeFile"), QFileInfo(savedFile).isFile() ? savedFile : QString(), dymo);
    auto* browse = new QToolButton(dymo);
    browse->setObjectName(QStringLiteral("btnCimkeFile"));
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &Tfrm_VKodNyom::browseLabelFile);
    auto* dymoLayout = new QGridLayout(dymo);
    auto* printerCaption = new QLabel(QStringLiteral("Nyomtató"), dymo);
    printerCaption->setBuddy(m_printer);
    auto* fileCaption = new QLabel(QStringLiteral("Cimke file"), dymo);
    fileCaption->setBuddy(m_file);
    dymoLayout->addWidget(printerCaption, 0, 0);
    dymoLayout->addWidget(m_printer, 0, 1, 1, 2);
    dymoLayout->addWidget(fileCaption, 1, 0);
    dymoLayout->addWidget(m_file, 1, 1);
    dymoLayout->addWidget(browse, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("Nyomtat"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("btnNyomtat"));
    print->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    connect(print, &QPushButton::clicked, this, &Tfrm_VKodNyom::pressPrint);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modes);
    layout->addWidget(document);
    layout->addWidget(labels);
    layout->addWidget(dymo);
    layout->addWidget(buttons);
    new FormConventions(this);
}

// Always one mode is checked, because the constructor checks one and the group is exclusive.
int Tfrm_VKodNyom::mode() const {
    return m_mode->checkedId();
}

int Tfrm_VKodNyom::corner() const {
    return m_corner->checkedId();
}

QString Tfrm_VKodNyom::printer() const {
    return m_printer->currentText().trimmed();
}

QString Tfrm_VKodNyom::labelFile() const {
    return m_file->text().trimmed();
}

void Tfrm_VKodNyom::pressPrint() {
    // Only the DYMO mode needs a printer and an existing label file; the other modes accept at
    // once.
    if (mode() == 2) {
        if (printer().isEmpty()) {
            ui().showError(QStringLiteral("Válassz nyomtatót!"));
            m_printer->setFocus();
            return;
        }
        if (labelFile().isEmpty() || !QFileInfo(labelFile()).isFile()) {
            ui().showError(QStringLiteral("Válassz címke file-t!"));
            m_file->setFocus();
            return;
        }
    }
    // Makes exec() return Accepted, which is what the caller checks before reading the choices.
    accept();
}

// An empty result from the file dialog, as when it is cancelled, keeps the current text.
void Tfrm_VKodNyom::browseLabelFile() {
    const QString chosen = ui().openFileName(QStringLiteral("Cimke file megnyitás"),
                                             QStringLiteral("Cimke file-ok (*.lwl)"), m_file->text());
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

// Draws a white page with a black mark of 14×6 pixels, 3 pixels in from the chosen corner: on the
// 42×58 label, corner 3 (bottom right) puts the mark at x=42-14-3=25 and y=58-6-3=49. Corners 1
// and 3 take the right edge, and corners 2 and 3 take the bottom edge.
void Tfrm_VKodNyom::showCorner(int corner) {
    QPixmap page(m_page->size());
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(page.rect().adjusted(0, 0, -1, -1));
    const QSize mark(14, 6);
    const int x = (corner == 1 || corner == 3) ? page.width() - mark.width() - 3 : 3;
    const int y = (corner == 2 || corner == 3) ? page.height() - mark.height() - 3 : 3;
    painter.fillRect(QRect(QPoint(x, y), mark), Qt::black);
    painter.end();
    m_page->setPixmap(page);
    // The chosen corner is also kept as a property on the preview label.
    m_page->setProperty("corner", corner);
}

// Converts the fields in order and writes each one as soon as it is converted, so a bad field
// stops the rest while the fields before it stay stored.
void Tfrm_VKodNyom::storeSettings(TBeall& settings) const {
    settings.vkLeft = toDecimal(m_left);
    settings.vkTop = toDecimal(m_top);
    settings.vkBcLeft = toDecimal(m_indent);
    settings.vkColumn = toWhole(m_columns);
    settings.vkHeight = toDecimal(m_height);
    settings.vkHanyadik = toWhole(m_position);
    settings.vkTipus = mode();
    settings.vkHova = corner();
}

} // namespace ravaru
