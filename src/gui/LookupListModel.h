#pragma once
// The rows of a pick-list dataset as a list model for lookup combo boxes: row 0 is the empty
// choice, row i is the dataset's row i-1, with its text field shown and its key (as text) under
// Qt::UserRole. It reads the dataset's rows in place, so a combo over 30,000 persons costs nothing
// to build, and it keeps a key → row index, built on first use and dropped whenever the rows
// change, so following the current record is not a scan of the list.
// One model per (dataset, key field, text field) is shared by every combo on it; it is a child of
// the dataset and lives as long as it.
// A person list (one with ADSOYAD, BABAAD and TC_KIMLIK_NO beside its text) also gives, under
// ChoiceTextRole, the name with the father's name and the identity number: what a suggestion
// list shows so that namesakes can be told apart.

#include "db/Dataset.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>

namespace orv::gui {

class LookupListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int ChoiceTextRole = Qt::UserRole + 10;

    // The list is read first (before a view asks for its rows), unless the caller reads it itself
    // when it needs the rows.
    static LookupListModel* shared(db::Dataset* list, const QString& keyField, const QString& textField, bool read = true);

    // The model row of a key; 0 (the empty choice) when the key is null or not in the list.
    int rowOf(const QVariant& key) const;
    // The key of a model row as the list holds it (null for the empty choice).
    QVariant keyAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    LookupListModel(db::Dataset* list, const QString& keyField, const QString& textField);
    void bindFields();

    QPointer<db::Dataset> m_list;
    QString m_keyName;
    QString m_textName;
    int m_key = -1;
    int m_text = -1;
    int m_name = -1;
    int m_father = -1;
    int m_tc = -1;
    mutable QHash<QString, int> m_index;
    mutable bool m_indexed = false;
};

} // namespace orv::gui
