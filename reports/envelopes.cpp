/*
 * Builds the envelope and registered-mail slip reports for one client row and prints them. Each
 * report places the sender from the Owner and the addressee from the client query's fields. The
 * owner's data reaches each record through the report's calculate hook as calculated fields. The
 * envelope's positions come from a per-size geometry, with the addressee lines given as offsets
 * from the first addressee line.
 */
#include "reports/envelopes.h"

#include "common/app_paths.h"
#include "data/query_row_source.h"
#include "reports/report_output.h"

#include <QDir>
#include <QFileInfo>

namespace ravaru {

namespace {

// The owner's fields as calculated fields of every record: the client query has its own
// "irsz", so the sender's fields go by names of their own.
const QString kOwnerName = QStringLiteral("tul_nev");
const QString kOwnerCityAddress = QStringLiteral("tul_varoscim");
const QString kOwnerPostcode = QStringLiteral("tul_irsz");

// Paper and detail band sizes, and the addressee column, in millimetres; the paper is given long
// side first.
struct EnvelopeGeometry {
    QSizeF paperMm;
    QSizeF detailMm;
    double addresseeLeft;
    double addresseeWidth;
    double addresseeTop; // of the first addressee line
};

// C6 is also the fallback: a value outside the switch leaves it and gets the C6 geometry.
EnvelopeGeometry geometry(EnvelopeSize size) {
    switch (size) {
    case EnvelopeSize::DL:
        return {{220, 110}, {200.1, 92.3}, 104.5, 91.6, 43.7};
    case EnvelopeSize::LC5:
        return {{229, 162}, {209.0, 141.2}, 104.5, 91.6, 88.6};
    case EnvelopeSize::C6:
        break;
    }
    return {{160, 113}, {140.2, 92.3}, 60.9, 74.4, 43.7};
}

ReportFont font(const QString& family, double size, bool bold = false, bool underline = false) {
    ReportFont f;
    f.family = family;
    f.pointSize = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

// Overwrites any height the printable had, so a caller that needs a fixed height, as the postcode
// does, sets it afterwards.
Printable wrapped(Printable printable, double heightMm = 0) {
    printable.wordWrap = true;
    printable.heightMm = heightMm;
    return printable;
}

// Fills the owner's fields, and the contact person line `ui2` of envelopes.
std::function<void(RecordView&)> ownerFields(const Owner& owner, bool contactLine) {
    // The owner is captured by value, so the hook stays usable after the caller's Owner is gone.
    return [owner, contactLine](RecordView& record) {
        record.setCalculated(kOwnerName, owner.tulajdonos);
        record.setCalculated(kOwnerCityAddress, owner.varoscim());
        record.setCalculated(kOwnerPostcode, owner.irsz);
        if (contactLine) {
            const QString name = record.value(QStringLiteral("ugyfel_nev")).toString().trimmed();
            const QString contact = record.value(QStringLiteral("ui")).toString().trimmed();
            // ui2 is blank when the contact equals the client's name after trimming, so the name
            // is not printed twice.
            record.setCalculated(QStringLiteral("ui2"), contact == name ? QString() : contact);
        }
    };
}

PageSetup page(QSizeF paperMm) {
    PageSetup setup;
    setup.paperMm = paperMm;
    return setup;
}

} // namespace

QString envelopeClientStatement(int client) {
    return QStringLiteral("SELECT * FROM ugyfel WHERE ugyfel=%1;").arg(client);
}

ReportDefinition envelopeReport(EnvelopeSize size, const Owner& owner, const QString& logoPath) {
    const EnvelopeGeometry g = geometry(size);
    const QString arial = QStringLiteral("Arial");
    const QString courier = QStringLiteral("Courier New");
    ReportFont senderName = font(arial, 9, true, true);
    senderName.color = QColor(0, 0, 128); // navy blue

    ReportDefinition report;
    report.title = QStringLiteral("Boríték nyomtatás");
    report.page = page(g.paperMm);
    report.summaryEnabled = false;
    report.detail.heightMm = g.detailMm.height();

    Printable logo;
    logo.kind = PrintableKind::Picture;
    logo.text = logoPath;
    logo.leftMm = 1.3;
    logo.topMm = 20.5;
    logo.widthMm = 67.8;
    logo.heightMm = 13.6;

    // Offsets are written as DL/C6 absolute tops minus 43.7. On LC5, whose first line is at 88.6,
    // every line therefore moves down by 44.9 mm: the postcode lands at 79.4 mm on DL and at 124.3
    // mm on LC5.
    const auto addressee = [&g](double offset, const QString& field, const ReportFont& f,
                                PrintableKind kind = PrintableKind::FieldText) {
        return wrapped(textAt(kind, g.addresseeLeft, g.addresseeTop + offset, g.addresseeWidth, f, field,
                              TextAlign::Center));
    };
    Printable postcode = addressee(79.4 - 43.7, QStringLiteral("irsz"),
                                   font(QStringLiteral("Arial Rounded MT Bold"), 16, true));
    postcode.heightMm = 6.6;

    report.detail.printables = {
        wrapped(fieldText(1.3, 1.3, 74.4, kOwnerName, senderName)),
        wrapped(fieldText(1.3, 7.9, 74.4, kOwnerCityAddress, font(courier, 9))),
        wrapped(fieldText(1.3, 13.2, 74.4, kOwnerPostcode, font(courier, 9, true))),
        addressee(0, QStringLiteral("ugyfel_nev"), font(arial, 11, true)),
        addressee(48.9 - 43.7, QStringLiteral("ui2"), font(arial, 10)),
        addressee(54.2 - 43.7, QStringLiteral("részére"), font(arial, 9), PrintableKind::FixedText),
        addressee(62.2 - 43.7, QStringLiteral("varos"), font(arial, 10, false, true)),
        addressee(68.8 - 43.7, QStringLiteral("cim"), font(arial, 10)),
        postcode,
    };
    // The logo is added only for a non-empty path, below the three sender lines at 1.3, 7.9 and
    // 13.2 mm.
    if (!logoPath.isEmpty())
        report.detail.printables.append(logo);
    // true adds the ui2 contact line that the second addressee line shows.
    report.calculate = ownerFields(owner, true);
    return report;
}

ReportDefinition registeredSlipReport(const Owner& owner) {
    ReportDefinition report;
    report.title = QStringLiteral("Boríték nyomtatás");
    // The slip uses 160 × 113 mm paper with a 12 mm top margin whatever the envelope size, since
    // its fields target the preprinted form.
    report.page = page({160, 113});
    report.page.topMm = 12;
    report.summaryEnabled = false;
    report.detail.heightMm = 92.3;
    const ReportFont arial9 = font(QStringLiteral("Arial"), 9);
    report.detail.printables = {
        wrapped(fieldText(25.1, 16.5, 74.4, kOwnerName, arial9)),
        wrapped(fieldText(25.1, 21.2, 74.4, kOwnerCityAddress, arial9)),
        wrapped(fieldText(25.1, 25.1, 74.4, kOwnerPostcode, arial9)),
        wrapped(fieldText(30.1, 43.0, 74.4, QStringLiteral("ugyfel_nev"), arial9)),
        wrapped(fieldText(30.4, 47.6, 17.5, QStringLiteral("irsz"), arial9)),
        wrapped(fieldText(48.9, 47.6, 55.9, QStringLiteral("varos"), arial9)),
        wrapped(fieldText(30.4, 52.3, 74.4, QStringLiteral("cim"), arial9)),
    };
    report.calculate = ownerFields(owner, false);
    return report;
}

QString envelopeLogoPath() {
    const QString path = QDir(programFolder()).filePath(QStringLiteral("Logo.bmp"));
    // A directory or a missing file gives an empty path, which envelopeReport treats as no logo.
    return QFileInfo(path).isFile() ? path : QString();
}

void printEnvelope(int client, EnvelopeSize size) {
    // The owner is read on each print, so a changed owner record shows on the next envelope.
    const Owner owner = readOwner();
    QueryRowSource source(envelopeClientStatement(client));
    runReport(envelopeReport(size, owner, envelopeLogoPath()), source, OutputMode::Print);
}

void printRegisteredSlip(int client) {
    const Owner owner = readOwner();
    QueryRowSource source(envelopeClientStatement(client));
    runReport(registeredSlipReport(owner), source, OutputMode::Print);
}

} // namespace ravaru
