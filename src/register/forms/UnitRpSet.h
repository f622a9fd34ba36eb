#pragma once
// "Rapor Kenar Ayarları " (`TFrmRpSet`, action RapSet): printer margins of the pre-printed register
// sides and of the title deed, and type sizes and fonts of the register and minutes prints, in five
// tabs; each tab's "Kaydet" writes only that tab's keys into the settings file.

#include "common/AppContext.h"

#include <QWidget>
#include <vector>

class QCheckBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace orv::reg::forms {

class TFrmRpSet : public QWidget {
    Q_OBJECT
public:
    explicit TFrmRpSet(AppContext& ctx, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    // The boxes of the first four tabs, in the order of reg::settingBoxes(tab).
    const std::vector<QWidget*>& boxes(int tab) const { return m_boxes[std::size_t(tab)]; }
    QSpinBox* largeSize() const { return m_largeSize; }
    QSpinBox* smallSize() const { return m_smallSize; }
    const std::vector<QCheckBox*>& fontItems() const { return m_items; }

public slots:
    void save(int tab);

private:
    AppContext& m_ctx;
    QTabWidget* m_tabs = nullptr;
    std::vector<QWidget*> m_boxes[4];
    QSpinBox* m_largeSize = nullptr;
    QSpinBox* m_smallSize = nullptr;
    QFontComboBox* m_largeFont = nullptr;
    QFontComboBox* m_smallFont = nullptr;
    std::vector<QCheckBox*> m_items;
};

} // namespace orv::reg::forms
