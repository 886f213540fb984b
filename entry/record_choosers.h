#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace ravaru {

// The key and name a master list returns when the user chose a row.
struct Choice {
    int key = 0;
    QString name;
};

// The key a chooser shows as current when there is none.
inline constexpr int kNoCurrentKey = -1;

// The master lists the record edit form opens in choose mode. Each is given the key to show as
// current (kNoCurrentKey for none) and returns the chosen row, or nothing when the user closed
// the list without choosing. The main window fills them from the master-data windows; a chooser
// left empty disables its button.
struct RecordChoosers {
    using Chooser = std::function<std::optional<Choice>(int currentKey)>;

    Chooser client; // sender and addressee: the client's name
    Chooser group;
    Chooser project;
    Chooser jobNumber;
    Chooser type;
    Chooser status;
};

} // namespace ravaru
