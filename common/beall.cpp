/*
 * Holds the one settings record as a static built on the first call.
 */
#include "common/beall.h"

namespace ravaru {

TBeall& beall() {
    static TBeall record;
    return record;
}

} // namespace ravaru
