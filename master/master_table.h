#pragma once

#include <QString>

namespace ravaru {

// The five small code tables that give names to values of a registry record.
enum class MasterTable { Statusz, Csoport, Tipus, Munkaszam, Projekt };

// A row picked in a list window: its key and its name (empty when the row has none).
struct MasterChoice {
    int key = -1;
    QString name;

    friend bool operator==(const MasterChoice&, const MasterChoice&) = default;
};

} // namespace ravaru
