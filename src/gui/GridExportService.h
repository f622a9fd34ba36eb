#pragma once
// The "Excel" and "HTML" buttons of every list screen: asks for a file name, writes the grid on
// screen (its visible columns in view order with their titles, then every row of its model in the
// current order and filter) and opens the written file with the desktop's program for it.
//
// The screen owns the view; the service only reads it for the duration of one export.

#include "common/Messenger.h"
#include "grid/GridExport.h"

#include <QString>
#include <functional>
#include <memory>

class QAbstractItemView;
class QWidget;

namespace orv::gui {

class GridExportService {
public:
    // What the save dialog returns: the chosen name (empty when cancelled) and the chosen filter.
    struct SaveChoice {
        QString fileName;
        QString selectedFilter;
    };
    // Asks for a file name; replaceable so tests and scripts need no modal dialog.
    using SaveDialog = std::function<SaveChoice(QWidget* parent, const QString& title, const QString& directory,
                                                const QStringList& filters)>;

    GridExportService(QAbstractItemView* view, QString caption, Messenger& messenger);

    // A file name offered in the dialog (some screens preset one); a folder to start in.
    void setSuggestedName(const QString& name) { m_suggestedName = name; }
    void setDirectory(const QString& directory) { m_directory = directory; }
    void setSaveDialog(SaveDialog dialog) { m_dialog = std::move(dialog); }
    // Whether the written file is handed to the desktop; off by default on the offscreen platform.
    void setOpenWrittenFile(bool open) { m_openWrittenFile = open; }

    // "Excel": SYLK first, then the workbook and CSV. Returns the written path, empty when nothing
    // was written (cancelled, or a failure that has been reported).
    QString exportExcel();
    // "HTML".
    QString exportHtml();

    // Writes the view's grid without asking: the name gets the format's extension unless it has it.
    grid::ExportResult exportTo(const QString& fileName, grid::ExportFormat format) const;

    // The dialog filters, in the order offered.
    static QStringList excelFilters();
    static QStringList htmlFilters();
    // The grid of a view: visible columns in visual order, rows of its model.
    static std::unique_ptr<grid::GridSource> gridOf(QAbstractItemView* view, const QString& caption);

private:
    QString run(const QString& title, const QStringList& filters, grid::ExportFormat fallback);

    QAbstractItemView* m_view = nullptr;
    QString m_caption;
    Messenger& m_messenger;
    QString m_suggestedName;
    QString m_directory;
    SaveDialog m_dialog;
    bool m_openWrittenFile = true;
};

} // namespace orv::gui
