#pragma once
// Data-aware edit widgets: each shows one field of a dataset's current row and writes what the
// user types back into the dataset (which starts an edit). They follow the dataset's signals, so
// a change made elsewhere (another window, a rule) shows at once. None owns its dataset.

#include "db/Dataset.h"
#include "gui/LookupListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

class QAbstractItemView;
class QToolButton;

namespace orv::gui {

// Connects a widget to one field; calls refresh() whenever the shown value may have changed.
class DbFieldLink : public QObject {
    Q_OBJECT
public:
    DbFieldLink(QWidget* widget, db::Dataset* dataset, const QString& field, std::function<void()> refresh);
    db::Dataset* dataset() const { return m_ds; }
    const QString& field() const { return m_field; }
    QVariant value() const;
    // Writes a value; false (and the shown value restored) when the dataset refused it.
    bool write(const QVariant& value);
    bool editable() const;
    bool updating() const { return m_updating; }
    void refreshNow();

private:
    QPointer<db::Dataset> m_ds;
    QString m_field;
    std::function<void()> m_refresh;
    bool m_updating = false;
};

class DbLineEdit : public QLineEdit {
    Q_OBJECT
public:
    DbLineEdit(db::Dataset* dataset, const QString& field, QWidget* parent = nullptr);
    DbFieldLink& link() { return *m_link; }

private:
    void show_();
    DbFieldLink* m_link;
};

class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    DbMemo(db::Dataset* dataset, const QString& field, QWidget* parent = nullptr);
    DbFieldLink& link() { return *m_link; }

private:
    DbFieldLink* m_link;
};

class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    DbCheckBox(db::Dataset* dataset, const QString& field, const QString& text, QWidget* parent = nullptr);
    DbFieldLink& link() { return *m_link; }

private:
    DbFieldLink* m_link;
};

// A drop-down of fixed texts ("ERKEK", "KADIN") stored as they are.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    DbComboBox(db::Dataset* dataset, const QString& field, const QStringList& items, QWidget* parent = nullptr);
    DbFieldLink& link() { return *m_link; }

private:
    DbFieldLink* m_link;
};

// A searchable drop-down that stores the key of the picked row of a list dataset (a person by
// KISI_ID through `KisiSec`, a nature by NITELIK through `Kod_Nitelik`). Typing filters the list
// by any part of the text, without regard to Turkish case.
class DbLookupCombo : public QComboBox {
    Q_OBJECT
public:
    DbLookupCombo(db::Dataset* dataset, const QString& keyField, db::Dataset* listDataset, const QString& listKeyField,
                  const QString& listTextField, QWidget* parent = nullptr);
    DbFieldLink& link() { return *m_link; }
    void reloadItems();
    // Puts the whole list in the box: on its first focus, key, click or opening, and when the
    // list is read by anyone. Until then a list not read yet is not read for the box.
    void loadList();

protected:
    void showPopup() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showList();
    void showCurrent();
    void showStartOfText();
    DbFieldLink* m_link;
    QPointer<db::Dataset> m_list;
    QPointer<LookupListModel> m_model;
    QString m_listKey;
    QString m_listText;
    bool m_listShown = true;
    bool m_loadingList = false;
};

// A date typed as dd/MM/yyyy (two-digit years from 1950) with a calendar to pick from.
class DbDateEdit : public QWidget {
    Q_OBJECT
public:
    DbDateEdit(db::Dataset* dataset, const QString& field, QWidget* parent = nullptr);
    DbFieldLink& link() { return *m_link; }
    QLineEdit* lineEdit() const { return m_edit; }

private:
    void commit();
    void pickFromCalendar();
    QLineEdit* m_edit;
    QToolButton* m_button;
    DbFieldLink* m_link;
};

// Makes Enter move to the next control, as Tab does, in every child of root (memos keep Enter).
void installEnterAsTab(QWidget* root);

// Makes a searchable completer (any part of the text, Turkish case) for an editable combo box; its
// drop-down and completer lists lay out with uniform rows (setUniformRows).
void makeSearchable(QComboBox* combo);
// A list view of one-line texts lays out by one measured row, not by measuring every row.
void setUniformRows(QAbstractItemView* view);

} // namespace orv::gui
