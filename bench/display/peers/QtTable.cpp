// The start benchmark's Qt5 peer: a QTableView over a model of 9,999 rows.
#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>
#include <QTimer>

#include "PeerTable.h"

namespace {

class Model : public QAbstractTableModel {
public:
    // Only the invalid root index has rows, which keeps the model flat: no cell has rows of its
    // own beneath it.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : peer::kRows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : peer::kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles return an empty value, so the view draws with its default font, alignment
        // and colours.
        if (role != Qt::DisplayRole)
            return {};
        return QString::fromStdString(peer::Value(index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The vertical header and any other role fall to the base class, which numbers the rows.
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        return QString::fromStdString(peer::Header(section));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Model model;
    QTableView view;
    view.setModel(&model);
    view.resize(peer::kWidth, peer::kHeight);
    view.show();
    // A zero single shot runs inside exec, after show, so mapToGlobal gives the viewport's place
    // on the screen. The viewport excludes the headers and scroll bars, so only the cells' area is
    // told.
    QTimer::singleShot(0, [&view] {
        const QPoint at = view.viewport()->mapToGlobal(QPoint(0, 0));
        peer::TellArea(at.x(), at.y(), view.viewport()->width(), view.viewport()->height());
    });
    return application.exec();
}
