#pragma once
// "Çoklu Tutanak Baskısı" (`TFrmCokTutanak`, action `Tumtutanak2`): bulk printing of the duplex
// minutes of all parcels, of a range of sequence numbers in the ticked blocks or over all parcels,
// or of the ticked blocks; one print job per parcel, without the print dialog.

#include "app/ScreenRegistry.h"
#include "common/AppContext.h"
#include "minutes/MinutesPrinter.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace orv::reports {
class ReportRegistry;
}

namespace orv::minutes {

class TFrmCokTutanak : public QDialog {
    Q_OBJECT
public:
    TFrmCokTutanak(AppContext& ctx, const reports::ReportRegistry& layouts, QWidget* parent = nullptr);

    // Where the jobs go: the printer unless a test or caller gives another output.
    void setOutput(JobOutput* output) { m_output = output; }

    // The four commands (the buttons call them).
    BulkResult printAll();
    BulkResult printRangeInBlocks();
    BulkResult printRangeOverAll();
    BulkResult printBlocks();

    QListWidget* blockList() const { return m_blocks; }
    QLineEdit* startEdit() const { return m_start; }
    QLineEdit* endEdit() const { return m_end; }
    QCheckBox* verticalBox() const { return m_vertical; }
    QStatusBar* statusBar() const { return m_status; }

private:
    QList<int> tickedBlocks() const;
    std::optional<std::pair<int, int>> range();
    BulkResult print(const std::vector<BulkJob>& jobs);

    AppContext& m_ctx;
    const reports::ReportRegistry& m_layouts;
    JobOutput* m_output = nullptr;
    QListWidget* m_blocks = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QCheckBox* m_horizontal = nullptr;
    QCheckBox* m_vertical = nullptr;
    QStatusBar* m_status = nullptr;
};

// The actions `Tumtutanak2` (the screen, after the notice) and `TumTutanak` (every single-page
// minutes with the print dialog for each parcel, long-edge duplex).
void registerCokTutanakScreens(app::ScreenRegistry& registry);

// `TumTutanak` on a given output (the printer in the program).
BulkResult printAllWithDialog(AppContext& ctx, const reports::ReportRegistry& layouts, JobOutput& output);

} // namespace orv::minutes
