#pragma once
// The single-record entry dialog: one dataset, a navigator and one labelled edit per field. It
// serves every small entry dialog of the program (persons, share ratios, natures, kinships, unit
// values, document kinds, annotations, rights); recordViewSpec() holds their captions, fields,
// labels, layout and modality. Closing posts a changed record and cancels an unchanged one; a
// refused post keeps the dialog open.

#include "db/Dataset.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <vector>

namespace orv::gui {

class DbNavigator;

struct RecordViewField {
    enum class Kind { Auto, Choice, Memo };
    QString field;
    QString label; // empty: the field name
    Kind kind = Kind::Auto;
    QStringList choices; // Kind::Choice
};

struct RecordViewSpec {
    QString caption;
    QString dataset; // the data-module dataset; empty when the caller gives one
    std::vector<RecordViewField> fields;
    bool horizontal = false; // labels beside the edits instead of above them
    bool modal = true;
    bool startNew = true;    // opens on a new empty record
};

// The dialogs by caption ("Kişi Bilgileri Girişi", "Pay Aranı Girişi", …); null when unknown.
const RecordViewSpec* recordViewSpec(const QString& caption);
const std::vector<RecordViewSpec>& recordViewSpecs();

class RecordViewDialog : public QDialog {
    Q_OBJECT
public:
    RecordViewDialog(db::Dataset* dataset, const RecordViewSpec& layout, QWidget* parent = nullptr);
    db::Dataset* dataset() const { return m_ds; }
    DbNavigator* navigator() const { return m_nav; }
    // The edit widget of a field (for tests and callers that focus one).
    QWidget* editorFor(const QString& field) const;
    // Posts a changed record, cancels an unchanged one; false when the post was refused or failed.
    bool finishEdit();

public slots:
    void done(int result) override;

private:
    QPointer<db::Dataset> m_ds;
    DbNavigator* m_nav = nullptr;
    std::vector<std::pair<QString, QWidget*>> m_editors;
};

} // namespace orv::gui
