#pragma once

#include "reports/owner.h"
#include "reports/report_definition.h"

#include <QString>

namespace ravaru {

// The three envelope sizes, in the order of the envelope-size dialog.
enum class EnvelopeSize { C6 = 0, DL = 1, LC5 = 2 };

// The statement that yields the one client an envelope or slip is addressed to.
QString envelopeClientStatement(int client);

// An envelope addressed to the client row of the report's source, with the owner as the
// sender and the logo picture `logoPath` (none when empty or missing) under the sender.
ReportDefinition envelopeReport(EnvelopeSize size, const Owner& owner, const QString& logoPath = {});
// The registered-mail slip: data only, placed onto the preprinted postal form.
ReportDefinition registeredSlipReport(const Owner& owner);

// The file "Logo.bmp" beside the program's executable; empty when there is none.
QString envelopeLogoPath();

// Prints the envelope of the size, or the slip, for the client straight to the current printer.
void printEnvelope(int client, EnvelopeSize size);
void printRegisteredSlip(int client);

} // namespace ravaru
