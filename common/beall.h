#pragma once

#include <QDate>
#include <QString>

namespace ravaru {

// The process-wide settings record: settings read from the settings file, the values of
// table beallit and the state of the run. Every form reads it; the persisted fields are
// written back when the main window closes.
struct TBeall {
    QString mezok;          // visible-fields mask, exactly 17 characters "I"/"N" (space = hidden)
    bool teljesKep = false; // main window fills the desktop work area
    int betumeret = 0;      // font size of every form
    QString adatbazis;      // data folder (or server address) of the chosen Database-list entry
    int bal = 0;            // main window left, top, height, width
    int felul = 0;
    int magas = 0;
    int szeles = 0;
    QString mentesUtvonal;                    // archive folder
    QDate mentesDatum;                        // day of the last successful archive
    QString htmlPath;                         // default HTML export folder
    QString felhasznalo;                      // user name of the run
    bool torzsSzerkeszt = false;              // master-data editing right
    bool rendszergazda = false;               // administrator right
    bool vanBelep = false;                    // login required (beallit.vanbelep)
    int ev = 0;                               // year shown in the main list
    QString elvalaszto = QStringLiteral("/"); // separator of the display identifier (beallit.elvalaszto)
    double vkLeft = 0;                        // barcode label layout
    double vkTop = 0;
    double vkHeight = 0;
    double vkBcLeft = 0;
    int vkColumn = 0;
    int vkHanyadik = 0;
    int vkTipus = 0;
    int vkHova = 0;
};

// The one settings record of the program.
TBeall& beall();

} // namespace ravaru
