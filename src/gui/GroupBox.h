#pragma once
// A titled frame around a part of a screen: around a layout, or around one widget with, below it,
// the navigator that goes with it.

#include <QString>

class QGroupBox;
class QLayout;
class QWidget;

namespace orv::gui {

QGroupBox* groupBox(const QString& title, QLayout* layout);
QGroupBox* groupBox(const QString& title, QWidget* content, QWidget* below = nullptr);

} // namespace orv::gui
