/*
 * Builds the panel under the registry list and fills it from one record at a time. The constructor
 * lays out an attachment box, holding a clickable picture and three file-name links, followed by
 * three columns of labels. show keeps a copy of the record, writes its fields into the labels and
 * chooses between the open and attach pictures; clear does the same with an empty record. The
 * stored copy is what eventFilter reads when a picture or link is clicked, turning left-button
 * releases into openRequested or attachRequested.
 */
#include "app/detail_panel.h"

#include "app/pictures.h"
#include "data/record_rules.h"

#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ravaru {

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setEnabled(false); // the greyed look of the captions
    return label;
}

// A null value gives an empty text. Anything else is converted to a date and written in the
// current locale's short format.
QString dateText(const QVariant& v) {
    return v.isNull() ? QString() : QLocale().toString(v.toDate(), QLocale::ShortFormat);
}

} // namespace

// Creates a value label owned by the panel, named as given, whose text the user can select with
// the mouse.
QLabel* DetailPanel::value(const char* objectName) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long value is cut at the panel's edge: the record shown never widens the main window.
    label->setMinimumWidth(1);
    return label;
}

DetailPanel::DetailPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlReszletek"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);

    // Left part is the attachment box. QLabel has no click signal, so the picture and the three
    // names get this panel as event filter, and their clicks reach eventFilter.
    auto* files = new QGroupBox(QStringLiteral("Elektronikus formában"), this);
    files->setObjectName(QStringLiteral("gbElektronikus"));
    auto* filesLayout = new QVBoxLayout(files);
    m_picture = new QLabel(files);
    m_picture->setObjectName(QStringLiteral("imgCsatol"));
    m_picture->setCursor(Qt::PointingHandCursor);
    m_picture->installEventFilter(this);
    filesLayout->addWidget(m_picture);
    // Names the links lblFilenev1 to lblFilenev3. A minimum width of 1 lets a long file name be
    // cut instead of widening the box.
    for (int i = 0; i < 3; ++i) {
        m_files[i] = new QLabel(files);
        m_files[i]->setObjectName(QStringLiteral("lblFilenev%1").arg(i + 1));
        m_files[i]->setCursor(Qt::PointingHandCursor);
        m_files[i]->setStyleSheet(QStringLiteral("color: #1a4f9c; text-decoration: underline;"));
        m_files[i]->installEventFilter(this);
        m_files[i]->setMinimumWidth(1);
        filesLayout->addWidget(m_files[i]);
    }
    filesLayout->addStretch();
    row->addWidget(files);

    // Adds one form column to the row and returns it so rows can be appended later. The stretches
    // used are 2, 4 and 2, so the middle column with the subject takes half of the spare width.
    auto column = [this, row](std::initializer_list<std::pair<const char*, QLabel*>> items, int stretch) {
        auto* form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight);
        form->setVerticalSpacing(1);
        for (const auto& [text, label] : items)
            form->addRow(caption(QString::fromUtf8(text), this), label);
        row->addLayout(form, stretch);
        return form;
    };
    m_iktatoaz = value("lblIktatoaz");
    m_csoport = value("lblCsoport");
    m_kiadva = value("lblKiadva");
    m_kinek = value("lblKiadvaKinek");
    m_datKiadva = value("lblDatKiadva");
    column({{"azonosító", m_iktatoaz},
            {"csoport", m_csoport},
            {"kiadva", m_kiadva},
            {"kinek", m_kinek},
            {"kiadás dátum", m_datKiadva}},
           2);
    m_targy = value("lblTargy");
    // The subject and the reminder text wrap onto more lines instead of being cut like the other
    // values.
    m_targy->setWordWrap(true);
    m_datErk = value("lblDatErk");
    m_datHatid = value("lblDatHatid");
    m_datMegorzes = value("lblDatMegorzes");
    m_projekt = value("lblProjekt");
    column({{"tárgy", m_targy},
            {"beérk", m_datErk},
            {"hatid.", m_datHatid},
            {"megőrzés", m_datMegorzes},
            {"projekt", m_projekt}},
           4);
    m_hivszam = value("lblHivszam");
    m_tetelszam = value("lblTetelszam");
    m_datFigy = value("lblDatFigy");
    m_figySzoveg = value("lblFigySzoveg");
    m_figySzoveg->setWordWrap(true);
    auto* fourth = column({{"hiv.szám", m_hivszam}, {"tételszám", m_tetelszam}, {"figy.", m_datFigy}}, 2);
    // The reminder text goes under the reminder date, in a row whose caption is empty.
    fourth->addRow(QString(), m_figySzoveg);
    // The panel starts with blank record fields and the attach picture.
    clear();
}

// Also makes the identifier bold. The main window passes a size two points above the program's
// font size.
void DetailPanel::setIdentifierPointSize(int size) {
    QFont f = m_iktatoaz->font();
    f.setPointSize(size);
    f.setBold(true);
    m_iktatoaz->setFont(f);
}

// An empty record blanks every record field. The remaining texts come from a default
// DisplayFields, and with no first file name the attach picture is shown.
void DetailPanel::clear() {
    show(QSqlRecord(), DisplayFields());
}

void DetailPanel::show(const QSqlRecord& record, const DisplayFields& display) {
    // Kept so that a later click acts on the record that is displayed, not on whatever the list
    // holds by then.
    m_record = record;
    const auto text = [&record](const char* name) {
        return record.value(QString::fromLatin1(name)).toString();
    };
    const auto date = [&record](const char* name) {
        return dateText(record.value(QString::fromLatin1(name)));
    };
    m_iktatoaz->setText(display.iktatoaz);
    m_csoport->setText(text("csoport_nev"));
    // The issue text comes from the display fields, but only for a real record, so clearing always
    // blanks it.
    m_kiadva->setText(record.isEmpty() ? QString() : display.kiadvaNev);
    m_kinek->setText(text("kiadva_kinek"));
    m_datKiadva->setText(date("dat_kiadva"));
    m_targy->setText(text("targy"));
    m_datErk->setText(date("dat_erk"));
    m_datHatid->setText(date("dat_hatid"));
    m_datMegorzes->setText(date("dat_megorzes"));
    m_projekt->setText(text("projekt_nev"));
    m_hivszam->setText(text("hivszam"));
    m_tetelszam->setText(text("tetelszam"));
    m_datFigy->setText(date("dat_figy"));
    m_figySzoveg->setText(text("figy_szoveg"));
    // The links show the display form of each name. Their tooltips hold the full value from the
    // record, which is the same value a click opens.
    m_files[0]->setText(display.filenevr);
    m_files[1]->setText(display.filenev2r);
    m_files[2]->setText(display.filenev3r);
    for (int i = 0; i < 3; ++i)
        m_files[i]->setToolTip(text(i == 0 ? "filenev" : i == 1 ? "filenev2" : "filenev3"));
    const QString first = text("filenev");
    // The open picture needs a non-empty first file name that exists on disk at the moment show
    // runs. A name pointing to a removed file falls back to the attach picture, and nothing
    // re-checks at click time.
    m_openShown = !first.isEmpty() && QFileInfo::exists(first);
    m_picture->setPixmap(m_openShown ? pictures::open() : pictures::attach());
    m_picture->setToolTip(m_openShown ? QStringLiteral("Megnyitás") : QStringLiteral("File csatolása"));
}

bool DetailPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release counts as a click. Presses, other buttons and all other events go
    // on to the default handling.
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    if (watched == m_picture) {
        if (m_openShown)
            Q_EMIT openRequested(m_record.value(QStringLiteral("filenev")).toString());
        else if (!m_record.isEmpty())
            Q_EMIT attachRequested();
        // The click is consumed even when nothing is emitted, which happens on the attach picture
        // while no record is shown.
        return true;
    }
    // Field names in the same order as m_files, so link i opens the record's i-th file field. An
    // empty field makes the click do nothing.
    static const char* const fields[] = {"filenev", "filenev2", "filenev3"};
    for (int i = 0; i < 3; ++i) {
        if (watched == m_files[i]) {
            const QString path = m_record.value(QString::fromLatin1(fields[i])).toString();
            if (!path.isEmpty())
                Q_EMIT openRequested(path);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ravaru
