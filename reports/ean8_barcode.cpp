/*
 * Turns a sequence number into the seven-digit EAN-8 payload and draws its bars with the zint
 * library. paintEan8 encodes the payload and reads the bar rectangles zint lays out in its own
 * units. It then redraws each bar snapped to a whole number of device dots, centred in the target
 * rectangle.
 */
#include "reports/ean8_barcode.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace ravaru {

namespace {

// An EAN-8 symbol is 67 modules wide; a scanner wants 7 empty modules on each side.
constexpr int kSymbolModules = 67;
constexpr int kQuietModules = 7;

// Lets unique_ptr free the zint symbol on every return path of paintEan8.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

QString ean8Payload(int sequenceNumber) {
    // Zero-pads to seven digits and keeps the last seven: 42 gives 0000042, and 12345678 gives
    // 2345678.
    return QStringLiteral("%1").arg(sequenceNumber, 7, 10, QLatin1Char('0')).right(7);
}

int ean8CheckDigit(const QString& payload) {
    int sum = 0;
    // Example: 1234567 gives 3+2+9+4+15+6+21 = 60, so the check digit is (10 − 0) mod 10 = 0.
    for (int i = 0; i < payload.size(); ++i)
        sum += payload.at(i).digitValue() * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

void paintEan8(QPainter& painter, const QRectF& rect, const QString& payload) {
    static const QRegularExpression sevenDigits(QStringLiteral("^\\d{7}$"));
    if (!sevenDigits.match(payload).hasMatch() || rect.isEmpty())
        return;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    // With seven digits the EANX symbology produces EAN-8; show_hrt 0 leaves out the
    // human-readable digits.
    symbol->symbology = BARCODE_EANX;
    symbol->show_hrt = 0;
    const QByteArray data = payload.toLatin1();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                        static_cast<int>(data.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return;

    // The bars' extent in zint's units gives the size of one module.
    double first = 1e9;
    double last = -1e9;
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next) {
        first = std::min(first, double(bar->x));
        last = std::max(last, double(bar->x + bar->width));
    }
    if (last <= first)
        return;
    // The bars run from the first guard bar to the last, which spans all 67 modules, so this gives
    // zint's width of one module.
    const double unit = (last - first) / kSymbolModules;
    // Example: a rect 600 dots wide gives floor(600/81) = 7 dots per module, a 469-dot symbol and
    // a left offset of round(65.5) = 66. Below 81 dots a module is still 1 dot, and the quiet
    // zones no longer fit.
    const double module = std::max(1.0, std::floor(rect.width() / (kSymbolModules + 2 * kQuietModules)));
    const double left = rect.left() + std::round((rect.width() - kSymbolModules * module) / 2);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next) {
        // Each bar's start and width are rounded to whole modules, so every bar is a whole
        // multiple of the module in dots.
        const double from = std::round((bar->x - first) / unit);
        const double modules = std::round(bar->width / unit);
        painter.drawRect(QRectF(left + from * module, rect.top(), modules * module, rect.height()));
    }
    painter.restore();
}

} // namespace ravaru
