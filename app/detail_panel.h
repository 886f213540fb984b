#pragma once

#include <QSqlRecord>
#include <QWidget>

class QLabel;

namespace ravaru {

struct DisplayFields;

// The panel under the registry list: more fields of the current row, with the three
// attachment names that open their files when clicked.
class DetailPanel : public QWidget {
    Q_OBJECT

public:
    explicit DetailPanel(QWidget* parent = nullptr);

    void show(const QSqlRecord& record, const DisplayFields& display);
    void clear();
    // The identifier follows the font size of the program.
    void setIdentifierPointSize(int size);
    // True when the open picture is shown (the first attachment names an existing file).
    bool showsOpenPicture() const { return m_openShown; }

Q_SIGNALS:
    void attachRequested();                  // the attach picture was clicked
    void openRequested(const QString& path); // the open picture or an attachment name

private:
    QLabel* value(const char* objectName);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QSqlRecord m_record;
    bool m_openShown = false;
    QLabel* m_picture = nullptr;
    QLabel* m_files[3] = {};
    QLabel* m_iktatoaz = nullptr;
    QLabel* m_csoport = nullptr;
    QLabel* m_kiadva = nullptr;
    QLabel* m_kinek = nullptr;
    QLabel* m_datKiadva = nullptr;
    QLabel* m_targy = nullptr;
    QLabel* m_datErk = nullptr;
    QLabel* m_datHatid = nullptr;
    QLabel* m_datMegorzes = nullptr;
    QLabel* m_projekt = nullptr;
    QLabel* m_hivszam = nullptr;
    QLabel* m_tetelszam = nullptr;
    QLabel* m_datFigy = nullptr;
    QLabel* m_figySzoveg = nullptr;
};

} // namespace ravaru
