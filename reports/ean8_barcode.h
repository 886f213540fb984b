#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace ravaru {

// The seven payload digits of a registry record's barcode: the sequence number, zero-padded.
QString ean8Payload(int sequenceNumber);
// The EAN-8 check digit of seven digits: weights 3, 1, 3, 1, 3, 1, 3 from the left, then
// (10 - sum mod 10) mod 10.
int ean8CheckDigit(const QString& payload);

// Draws the EAN-8 bars of the seven digits `payload` (zint adds the check digit) into the
// rectangle, in device units, without digits of their own. The narrowest bar is a whole number
// of device dots as wide as the frame allows with the quiet zones inside it, so that the bars
// keep their exact ratios on any printer; nothing is drawn for an empty or faulty payload.
void paintEan8(QPainter& painter, const QRectF& rect, const QString& payload);

} // namespace ravaru
