/*
 * Builds titled QGroupBox frames with no parent; the widget overload stacks the content and an
 * optional widget below it in a vertical layout.
 */
#include "gui/GroupBox.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace orv::gui {

QGroupBox* groupBox(const QString& title, QLayout* layout)
{
    auto* box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

QGroupBox* groupBox(const QString& title, QWidget* content, QWidget* below)
{
    auto* layout = new QVBoxLayout;
    layout->addWidget(content);
    if (below)
        layout->addWidget(below);
    return groupBox(title, layout);
}

} // namespace orv::gui
