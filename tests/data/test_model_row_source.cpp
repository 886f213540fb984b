// Reading the rows of a grid's model through the row source.
#include "data/model_row_source.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace ravaru;

namespace {

// A list of numbers that loads ten rows at a time, as the registry list loads what is seen.
class PagedModel : public QAbstractTableModel {
public:
    // Rows become visible only as fetchMore loads them, so the source under test has to fetch the
    // rest itself.
    explicit PagedModel(int total) : m_total(total) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_loaded; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Row r shows r+1, so a full read gives 1 to 25 in order.
        return role == Qt::DisplayRole ? QVariant(index.row() + 1) : QVariant();
    }
    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && m_loaded < m_total;
    }
    void fetchMore(const QModelIndex& parent) override {
        // Ten rows per fetch, and fewer at the end: 25 rows load as 10, 10 and 5.
        const int count = std::min(10, m_total - m_loaded);
        beginInsertRows(parent, m_loaded, m_loaded + count - 1);
        m_loaded += count;
        endInsertRows();
    }

private:
    int m_total;
    int m_loaded = 0;
};

// Returns a new item; appendRow hands it over to the model.
QStandardItem* item(const QVariant& display) {
    auto* it = new QStandardItem;
    it->setData(display, Qt::DisplayRole);
    return it;
}

// Iktatószám, tárgy, beérkezett, összeg; the second row has no date.
void fill(QStandardItemModel& model) {
    model.setHorizontalHeaderLabels({QStringLiteral("Iktatószám"), QStringLiteral("Tárgy"),
                                     QStringLiteral("Beérkezett"), QStringLiteral("Összeg")});
    model.appendRow({item(QStringLiteral("1/2024")), item(QStringLiteral("Árvíztűrő tükörfúrógép")),
                     item(QDate(2024, 3, 15)), item(12.5)});
    model.appendRow(
        {item(QStringLiteral("2/2024")), item(QStringLiteral("Őszi ügyek")), item(QVariant()), item(3.0)});
    // Only the first row's subject has UserRole data; every other cell is empty in that role.
    model.item(0, 1)->setData(QStringLiteral("targy-1"), Qt::UserRole);
}

} // namespace

// ModelRowSource reads a model row by row with next(), value() by index or name, and rewind(), and
// derives field kinds from the values.
class TestModelRowSource : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fieldsFromHeader() {
        QStandardItemModel model;
        fill(model);
        ModelRowSource source(model);
        // Without column names, the header labels serve as both names and titles.
        QCOMPARE(source.fieldNames(), QStringList({QStringLiteral("Iktatószám"), QStringLiteral("Tárgy"),
                                                   QStringLiteral("Beérkezett"), QStringLiteral("Összeg")}));
        QCOMPARE(source.fields().at(3).title, QStringLiteral("Összeg"));
        // Kinds follow the values: strings are Text, a QDate is Date, and 12.5 is Number.
        const QVector<FieldKind> kinds{FieldKind::Text, FieldKind::Text, FieldKind::Date, FieldKind::Number};
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(source.fields().at(i).kind, kinds.at(i));
    }

    void readsRowsTwice() {
        QStandardItemModel model;
        fill(model);
        ModelRowSource source(model);
        // Before the first next() there is no current row, so every value is null.
        QVERIFY(source.value(0).isNull()); // before the first row
        for (int pass = 0; pass < 2; ++pass) {
            QVERIFY(source.next());
            // Names are matched without regard to case, accented capitals included: "tárgy" and
            // "BEÉRKEZETT" both find their columns.
            QCOMPARE(source.value(QStringLiteral("tárgy")).toString(),
                     QStringLiteral("Árvíztűrő tükörfúrógép"));
            QCOMPARE(source.value(QStringLiteral("BEÉRKEZETT")).toDate(), QDate(2024, 3, 15));
            QCOMPARE(source.value(3).toDouble(), 12.5);
            QVERIFY(source.next());
            QCOMPARE(source.value(0).toString(), QStringLiteral("2/2024"));
            // An empty cell, an unknown name, and any value after the last row all give a null
            // value.
            QVERIFY(source.value(2).isNull());
            QVERIFY(source.value(QStringLiteral("nincs")).isNull());
            QVERIFY(!source.next());
            QVERIFY(source.value(0).isNull());
            // rewind() goes back to before the first row, so the second pass reads the same two
            // rows again.
            source.rewind();
        }
    }

    void namedColumnsAndRole() {
        QStandardItemModel model;
        fill(model);
        // Given names map to the model's columns in order, so "iktatoaz" and "targy" name the
        // first two while their titles still come from the header. Values are read in the given
        // role.
        ModelRowSource source(model, {QStringLiteral("iktatoaz"), QStringLiteral("targy")}, Qt::UserRole);
        QCOMPARE(source.fieldCount(), 2);
        QCOMPARE(source.fields().at(1).name, QStringLiteral("targy"));
        QCOMPARE(source.fields().at(1).title, QStringLiteral("Tárgy"));
        QVERIFY(source.next());
        QCOMPARE(source.value(QStringLiteral("TARGY")).toString(), QStringLiteral("targy-1"));
        // The first column has no UserRole data, so its value is null even though the row exists.
        QVERIFY(source.value(QStringLiteral("iktatoaz")).isNull());
    }

    void readsRowsNotLoadedYet() {
        // Only ten of the 25 rows are loaded at first. next() has to fetch more to reach 25.
        PagedModel model(25);
        ModelRowSource source(model, {QStringLiteral("n")});
        int last = 0;
        while (source.next()) {
            QCOMPARE(source.value(0).toInt(), last + 1);
            last = source.value(0).toInt();
        }
        QCOMPARE(last, 25);
        // Row numbers are ints, so the kind is Integer rather than Number.
        QCOMPARE(source.fields().at(0).kind, FieldKind::Integer);
    }

    // The model is destroyed while the source is still on a row. After that it must give nulls and
    // no further rows.
    void modelGone() {
        auto model = std::make_unique<QStandardItemModel>();
        fill(*model);
        ModelRowSource source(*model);
        QVERIFY(source.next());
        model.reset();
        QVERIFY(source.value(0).isNull());
        QVERIFY(!source.next());
    }
};

QTEST_MAIN(TestModelRowSource)
#include "test_model_row_source.moc"
