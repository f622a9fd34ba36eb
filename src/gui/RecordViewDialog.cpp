/*
 * Builds single-record entry dialogs from a table of layouts and writes or drops the edited record
 * when the dialog closes. recordViewSpecs() holds the layouts and recordViewSpec() finds one by
 * caption. The dialog constructor turns each field into a data-aware editor chosen from its kind
 * and the dataset's column type. done() runs finishEdit() first, so every way of closing goes
 * through posting or cancelling the record.
 */
#include "gui/RecordViewDialog.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/PersonFields.h"
#include "gui/DbNavigator.h"
#include "gui/DbWidgets.h"
#include "gui/TypedEntry.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::gui {

using db::Dataset;
using K = RecordViewField::Kind;

namespace {

// An empty label shows the field name instead; Auto lets the column type pick the editor.
RecordViewField fld(const QString& field, const QString& label = {}, K kind = K::Auto, const QStringList& choices = {})
{
    RecordViewField f;
    f.field = field;
    f.label = label;
    f.kind = kind;
    f.choices = choices;
    return f;
}

// The person dialog shows the fields with the labels of the constants screen's person tab.
std::vector<RecordViewField> personFields()
{
    std::vector<RecordViewField> fields;
    // Only CINSIYET gets a fixed choice list; every other person field takes its editor from its
    // column type.
    for (const auto& [field, label] : db::personFieldLabels()) {
        if (field == QLatin1String("CINSIYET"))
            fields.push_back(fld(field, label, K::Choice, {QStringLiteral("ERKEK"), QStringLiteral("KADIN")}));
        else
            fields.push_back(fld(field, label));
    }
    return fields;
}

} // namespace

const std::vector<RecordViewSpec>& recordViewSpecs()
{
    // Built once, on the first call. The three flags after the fields are horizontal, modal and
    // startNew, in that order. The last two entries name no dataset and do not open on a new
    // record.
    static const std::vector<RecordViewSpec> layouts = {
        {QStringLiteral("Kişi Bilgileri Girişi"), QStringLiteral("Kisi"), personFields(), true, false, true},
        {QStringLiteral("Pay Aranı Girişi"), QStringLiteral("Kod_Pay"), {fld(QStringLiteral("ADI"), QStringLiteral("PAY ORANI"))}, false, true, true},
        {QStringLiteral("Nitelik Girişi"),
         QStringLiteral("Kod_Nitelik"),
         {fld(QStringLiteral("ADI"), QStringLiteral("NİTELİK ADI")), fld(QStringLiteral("BIRIM_DEGER"), QStringLiteral("Birim Değer"))},
         true,
         true,
         true},
        {QStringLiteral("Yakınlık Derecesi"), QStringLiteral("Kod_YAKINLIK"), {fld(QStringLiteral("ADI"))}, false, true, true},
        {QStringLiteral("Birim Metrekare Değeri"),
         QStringLiteral("Kod_Birimdeger"),
         {fld(QStringLiteral("BIRIM_DEGER"), QStringLiteral("Birim Metrekare Değeri"))},
         false,
         true,
         true},
        {QStringLiteral("Belge Çeşidi"), QStringLiteral("Kod_Belge"), {fld(QStringLiteral("ADI"), QStringLiteral("Çeşidi"))}, false, true, true},
        {QStringLiteral("Sokak/Mevki Girişi"), QStringLiteral("Sokak_Mevki"), {fld(QStringLiteral("ADI"), QStringLiteral("Sokak/Mevki"))}, false, true, true},
        {QStringLiteral("Serh Bilgisi"), {}, {fld(QStringLiteral("ADI"))}, false, true, false},
        {QStringLiteral("Hak ve Mükellefiyet Bilgisi"), {}, {fld(QStringLiteral("ADI"))}, false, true, false},
    };
    return layouts;
}

const RecordViewSpec* recordViewSpec(const QString& caption)
{
    // Captions match exactly, case included. The returned pointer points into the static table and
    // stays valid for the life of the program.
    for (const auto& s : recordViewSpecs())
        if (s.caption == caption)
            return &s;
    return nullptr;
}

RecordViewDialog::RecordViewDialog(Dataset* dataset, const RecordViewSpec& layout, QWidget* parent)
    : QDialog(parent), m_ds(dataset)
{
    setWindowTitle(layout.caption);
    setModal(layout.modal);
    // The dialog is not deleted on close, so the caller keeps it and can still read its dataset
    // after exec() returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The dataset is put into insert mode while the dialog builds its controls.
    if (layout.startNew && m_ds && m_ds->isActive()) {
        try {
            // A failed append is reported, and the dialog is still built over the dataset's
            // current record.
            m_ds->append();
        } catch (const db::DbError& e) {
            messengerFor(m_ds, this).error(e.message());
        }
    }

    auto* lay = new QVBoxLayout(this);
    m_nav = new DbNavigator(m_ds, this);
    lay->addWidget(m_nav);

    QFormLayout* form = nullptr;
    QVBoxLayout* column = nullptr;
    if (layout.horizontal) {
        form = new QFormLayout;
        lay->addLayout(form);
    } else {
        column = new QVBoxLayout;
        lay->addLayout(column);
    }
    for (const auto& f : layout.fields) {
        QWidget* editor = nullptr;
        // A field missing from the dataset (index -1) is treated as text and gets a line edit.
        const int fi = m_ds ? m_ds->fieldIndex(f.field) : -1;
        const auto type = fi >= 0 ? m_ds->field(fi).type : Dataset::ValueType::Text;
        const bool memo = f.kind == K::Memo || (fi >= 0 && db::Connection::isMemoType(m_ds->field(fi).declType));
        // The order of the tests decides overlaps: a Choice kind wins over a memo column, a memo
        // over a date, and a date over a boolean.
        if (f.kind == K::Choice)
            editor = new DbComboBox(m_ds, f.field, f.choices, this);
        else if (memo)
            editor = new DbMemo(m_ds, f.field, this);
        else if (type == Dataset::ValueType::Date)
            editor = new DbDateEdit(m_ds, f.field, this);
        else if (type == Dataset::ValueType::Bool)
            editor = new DbCheckBox(m_ds, f.field, QString(), this);
        else
            editor = new DbLineEdit(m_ds, f.field, this);
        // The object name is the field name, so the editor can also be found with findChild.
        editor->setObjectName(f.field);
        const QString label = f.label.isEmpty() ? f.field : f.label;
        if (form) {
            form->addRow(label, editor);
        } else {
            column->addWidget(new QLabel(label, this));
            column->addWidget(editor);
        }
        // Pairs are kept in layout order, and the first one receives focus below.
        m_editors.emplace_back(f.field, editor);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::AcceptRole);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(buttons);
    installEnterAsTab(this);
    if (!m_editors.empty())
        m_editors.front().second->setFocus();
}

QWidget* RecordViewDialog::editorFor(const QString& field) const
{
    // Field names match without regard to case.
    for (const auto& [name, w] : m_editors)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool RecordViewDialog::finishEdit()
{
    // When nothing is being edited there is nothing to write, so the dialog may close.
    if (!m_ds || !m_ds->isEditing())
        return true;
    // A date typed but not yet confirmed is taken before the record is written.
    if (auto* w = focusWidget())
        w->clearFocus();
    if (!m_ds->isModified()) {
        // An untouched record, such as the empty one opened by startNew, is cancelled rather than
        // posted.
        m_ds->cancel();
        return true;
    }
    try {
        // Only a Refused result keeps the dialog open; every other post result counts as written.
        return m_ds->post() != db::PostResult::Refused;
    } catch (const db::DbError& e) {
        messengerFor(m_ds, this).error(e.message());
        return false;
    }
}

void RecordViewDialog::done(int result)
{
    // Returning without calling the base keeps the dialog open for correction, whether the close
    // came from Kapat, Escape or the window frame.
    if (!finishEdit())
        return;
    QDialog::done(result);
}

} // namespace orv::gui
