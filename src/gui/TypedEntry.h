#pragma once
// What the data-aware widgets and grids share when text typed into them becomes a value: the type
// it is read as (db::parseTyped), the field's name in messages, and the messenger they speak
// through.

#include "common/Messenger.h"

#include <QString>

class QWidget;

namespace orv::db {
class Dataset;
}

namespace orv::gui {

// The declared type that typed text of a field is read as: the column's own, or for a query column
// without one, the type of its values; empty (text as typed) for lookup and calculated fields.
QString typedDeclType(const db::Dataset& dataset, int field);

// The name of a widget's field in messages: the label beside it in its form or grid layout, else
// the column name.
QString fieldLabel(const QWidget* widget, const QString& field);

// The dataset's messenger (the data module's, so the command line and tests answer and record it),
// else message boxes above `parent`.
Messenger& messengerFor(const db::Dataset* dataset, QWidget* parent);

} // namespace orv::gui
