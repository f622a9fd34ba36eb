/*
 * Helpers shared by typed entry. typedDeclType picks the type name db::parseTyped reads a field's
 * text as. fieldLabel finds the caption a user sees beside the widget. messengerFor picks the
 * dataset's messenger or a message-box fallback.
 */
#include "gui/TypedEntry.h"

#include "db/Dataset.h"
#include "db/DatasetMessenger.h"
#include "gui/GuiMessenger.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace orv::gui {

using db::Dataset;

QString typedDeclType(const Dataset& dataset, int field)
{
    // A negative index (no field) gives an empty type.
    if (field < 0)
        return {};
    const Dataset::Field& f = dataset.field(field);
    if (f.kind != Dataset::FieldKind::Data)
        return {};
    if (!f.declType.isEmpty())
        return f.declType;
    // Only Integer, Double, Date and Bool map to a name; any other value type reads as text.
    switch (f.type) {
    case Dataset::ValueType::Integer: return QStringLiteral("INTEGER");
    case Dataset::ValueType::Double: return QStringLiteral("DOUBLE");
    case Dataset::ValueType::Date: return QStringLiteral("DATETIME");
    case Dataset::ValueType::Bool: return QStringLiteral("LOGICAL");
    default: return {};
    }
}

QString fieldLabel(const QWidget* widget, const QString& field)
{
    const QWidget* holder = widget ? widget->parentWidget() : nullptr;
    // A widget inside a composite (the date edit's line) is labelled as the composite.
    for (int depth = 0; holder && depth < 2; ++depth, widget = holder, holder = holder->parentWidget()) {
        // findChildren is recursive, so nested layouts of the holder are searched too.
        for (QLayout* layout : holder->findChildren<QLayout*>()) {
            auto* w = const_cast<QWidget*>(widget);
            const int at = layout->indexOf(w);
            if (at < 0)
                continue;
            QWidget* beside = nullptr;
            if (auto* form = qobject_cast<QFormLayout*>(layout)) {
                beside = form->labelForField(w);
            } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                // In a grid, the label is the cell just left of the widget in the same row; column
                // 0 has none.
                if (QLayoutItem* item = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr)
                    beside = item->widget();
            }
            if (auto* text = qobject_cast<QLabel*>(beside)) {
                // Ampersands and trailing colons are removed: "&Ada No::" gives "Ada No".
                QString t = text->text().remove(QLatin1Char('&')).simplified();
                while (t.endsWith(QLatin1Char(':')))
                    t.chop(1);
                if (!t.trimmed().isEmpty())
                    return t.trimmed();
            }
        }
    }
    return field;
}

Messenger& messengerFor(const Dataset* dataset, QWidget* parent)
{
    if (Messenger* m = db::datasetMessenger(dataset))
        return *m;
    // One static fallback is shared by every call. Each call resets its parent to the window of
    // the given widget, or to none.
    static GuiMessenger fallback;
    fallback.setParentWidget(parent ? parent->window() : nullptr);
    return fallback;
}

} // namespace orv::gui
