#pragma once
// "Fen Klasörü" (`TFrmFen`, action `RPFEN`): the blocks to tick, "Seçilenleri Göster" (the survey
// folder pages of the ticked blocks) and "Tümü" (the whole folder, turned sideways on portrait
// paper), with the rows exportable as a spreadsheet or HTML.

#include "app/ScreenRegistry.h"

#include <QWidget>

class QListWidget;

namespace orv::deeds::forms {

class TFrmFen : public QWidget {
    Q_OBJECT
public:
    explicit TFrmFen(app::ScreenEnv& env, QWidget* parent = nullptr);

    QListWidget* blockList() const { return m_blocks; }
    QList<int> tickedBlocks() const;
    void showSelected(); // "Seçilenleri Göster"
    void showAll();      // "Tümü"
    // "Excel"/"HTML": the rows of the whole folder through the grid export.
    QString exportRows(bool excel);

private:
    app::ScreenEnv m_env;
    QListWidget* m_blocks = nullptr;
};

} // namespace orv::deeds::forms
