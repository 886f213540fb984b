#pragma once

#include "common/connection.h"

#include <QString>
#include <optional>

namespace ravaru {

// The city of the first row of the postcode directory (table irsz, in the order of its key)
// whose postcode equals the text exactly; nothing when no row does or the row names no city.
// Throws DbError with the engine's text.
std::optional<QString> cityForPostcode(const QString& postcode,
                                       const QString& connection = kRavaruConnection);

// Adds to the postcode directory the postcodes of Budapest's districts (one main postcode each)
// and of the county seats that it lacks; a postcode already present, with whatever city, is
// left alone, so running it again adds nothing. Returns the number of rows added. Throws
// DbError with the engine's text; nothing is added then.
int ensurePostcodes(const QString& connection = kRavaruConnection);

} // namespace ravaru
