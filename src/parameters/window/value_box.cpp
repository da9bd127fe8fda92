/*
 * Creates non-editable drop-down lists backed by a QStringListModel and selects in them by text or
 * by index, falling back to no selection (index -1) when a value is not offered. ShowReadValue
 * combines SelectIndex with the placeholder text, so a read value outside the list still shows
 * while nothing is selected.
 */
#include "parameters/window/value_box.h"

#include <QListView>
#include <QStringListModel>

namespace doralix::parameters {

namespace {
// Room for the longest value and the drop-down arrow.
int WidestValue(const QStringList &values)
{
    // Starts at 1, so an empty list still gets a length of 2; a longest value of "10000" gives 6.
    qsizetype widest = 1;
    for (const QString &value : values)
        widest = std::max(widest, value.size());
    return int(widest) + 1;
}
} // namespace

QComboBox *NewValueBox(const QString &name, const QStringList &values, const QString &selected, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    // Sizing by a character count keeps the box from measuring every value
    // in pixels; the popup's rows all have the same height.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(WidestValue(values));
    auto *view = new QListView(box);
    view->setUniformItemSizes(true);
    box->setView(view);
    box->setModel(new QStringListModel(box));
    SetOfferedValues(box, values);
    SelectText(box, selected);
    return box;
}

void SetOfferedValues(QComboBox *box, const QStringList &values)
{
    // A box whose model is not a QStringListModel is refilled item by item instead.
    if (auto *model = qobject_cast<QStringListModel *>(box->model()))
        model->setStringList(values);
    else {
        box->clear();
        box->addItems(values);
    }
    // Runs after either path, so the box never keeps a selection from the old values.
    box->setCurrentIndex(-1);
}

bool SelectText(QComboBox *box, const QString &text)
{
    // A null text selects nothing without searching; an empty but non-null text is looked up like
    // any other.
    const int index = text.isNull() ? -1 : box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(index);
    return index >= 0;
}

bool SelectIndex(QComboBox *box, int index)
{
    const bool offered = index >= 0 && index < box->count();
    box->setCurrentIndex(offered ? index : -1);
    return offered;
}

void ShowReadValue(QComboBox *box, int index, const QByteArray &read)
{
    const bool offered = SelectIndex(box, index);
    // The placeholder shows only while nothing is selected; a read of "17" that matches no item
    // shows "[17]".
    box->setPlaceholderText(offered ? QString() : QStringLiteral("[%1]").arg(QString::fromLatin1(read)));
}

} // namespace doralix::parameters
