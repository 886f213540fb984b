#pragma once

#include "master/master_table.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace ravaru {

// What a click on a column title of a list does.
enum class HeaderClick {
    Resort,      // the column's field becomes the sort field and the search field
    FocusSearch, // only moves the focus to the search box
    Nothing,
};

// What the rows of a list window are, which decides how the commands act on an empty list
// and after a deletion.
enum class ListRowsKind {
    // The whole table: on an empty list "Szerkeszt" starts a new row, "Sor törlése" asks and
    // then reports that there is nothing to delete, and "Elfogad" returns key 0 with an empty
    // name; after a deletion the following row becomes current.
    Table,
    // The result of a search: on an empty list "Szerkeszt", "Sor törlése" and "Elfogad" do
    // nothing; after a deletion the first row becomes current.
    SearchResult,
};

struct ListColumn {
    QString field;
    QString title;
    double widthShare = 1.0; // part of the grid's width less 40 pixels
};

struct EditField {
    QString field;
    QString label;
    bool large = false; // large bold type
};

// Everything that tells one list window and its edit dialog apart from the others of the
// family. Field widths and types come from the schema.
struct ListDescription {
    QString formName; // object name of the list window, also its settings section
    QString title;
    QString caption; // in the title strip
    QString table;
    QString keyField;
    bool keyAssigned = true; // by the table when a row is stored; otherwise typed by the user
    QString nameField;       // returned with the key
    QString initialOrder;
    QString baseCondition;    // rows shown while the search box is empty; empty: every row
    QStringList searchFields; // the search text filters on these; empty: it only moves
    QVector<ListColumn> columns;
    HeaderClick headerClick = HeaderClick::Nothing;
    QString deleteText;
    QString deleteHint;
    QStringList contextMenu; // action names in order, "" for a separator
    ListRowsKind rowsKind = ListRowsKind::Table;

    QString dialogName;
    QString dialogTitle;
    QVector<EditField> dialogFields;
};

const ListDescription& masterDescription(MasterTable table);
const ListDescription& clientDescription();

} // namespace ravaru
