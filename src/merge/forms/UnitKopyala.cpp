/*
 * Copies chosen kinds of information from one parcel to another in the open project. Eighteen
 * check boxes, one per CopyItem in kBoxes, sit in a three-column grid under the source and target
 * block and parcel edits. Kopyala saves pending edits, then passes the texts and the checked items
 * to copyInfo over the data module's connection. When anything was copied, it refreshes the active
 * datasets. Enter in an edit or a box moves the focus on.
 */
#include "merge/forms/UnitKopyala.h"

#include "db/Dataset.h"
#include "db/DataModule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::merge {

namespace {

// Ties a CopyItem to its check box's object name and caption; its place in kBoxes fixes its grid
// cell.
struct BoxDef {
    CopyItem item;
    const char* name;
    const char* caption;
};

// Six rows of three, as on the paper form.
const BoxDef kBoxes[] = {
    {CopyItem::Nature, "ParselN", "Parsel Nitelik"},      {CopyItem::Locality, "ParselM", "Parsel Mevkii"},
    {CopyItem::Determination, "ParselT", "Tespit, Edinim"}, {CopyItem::Owners, "Malik", "Malik Bilgileri"},
    {CopyItem::AcquisitionText, "Edinim", "Edinim Sebebi"}, {CopyItem::Decedents, "Mirasci", "Muris Bilgileri"},
    {CopyItem::Title, "Tapu", "Tapu Kaydı"},               {CopyItem::Tax, "Vergi", "Vergi Kaydı"},
    {CopyItem::Declaration, "Emlak", "Emlak Kaydı"},       {CopyItem::Gifts, "Hibe", "Hibe Bilgisi"},
    {CopyItem::Sales, "Satis", "Satış Bilgisi"},           {CopyItem::Inheritance, "Intikal", "İntikal Bilgisi"},
    {CopyItem::Declarations, "Beyan", "Beyan Bilgileri"},  {CopyItem::Annotations, "Serh", "Şerh Bilgileri"},
    {CopyItem::Rights, "Hak", "Hak Bilgileri"},            {CopyItem::Documents, "Belge", "Ekli Belgeler"},
    {CopyItem::Pledges, "Rehin", "Rehin Bilgisi"},         {CopyItem::CommissionText, "kmTut", "Komisyon Tutanağı"},
};

// Every parcel edit is capped at 90 pixels wide.
QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(90);
    return e;
}

// Labels go on row 0, and the block and parcel edits sit beneath them on row 1.
QGroupBox* parcelGroup(const QString& title, QLineEdit* ada, QLineEdit* parsel, QWidget* parent)
{
    auto* g = new QGroupBox(title, parent);
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(QStringLiteral("Ada"), g), 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Parsel"), g), 0, 1);
    l->addWidget(ada, 1, 0);
    l->addWidget(parsel, 1, 1);
    return g;
}

} // namespace

TFrmKopyala::TFrmKopyala(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmKopyala"));
    setWindowTitle(QStringLiteral("Bilgi Kopyala"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_srcAda = edit("SrcADA", this);
    m_srcParsel = edit("SrcPARSEL", this);
    m_desAda = edit("DesAda", this);
    m_desParsel = edit("DesPARSEL", this);

    auto* top = new QHBoxLayout;
    top->addWidget(parcelGroup(QStringLiteral("Bilgi Alınacak Parsel"), m_srcAda, m_srcParsel, this));
    top->addWidget(parcelGroup(QStringLiteral("Bilgi Aktarılacak Parsel"), m_desAda, m_desParsel, this));
    auto* hint = new QLabel(QStringLiteral("(Adadaki Tüm Parseller İçin * işareti giriniz!!!)"), this);
    hint->setWordWrap(true);
    top->addWidget(hint, 1);

    auto* grid = new QGridLayout;
    int i = 0;
    for (const BoxDef& b : kBoxes) {
        // Captions hold Turkish letters, hence fromUtf8; the object names are plain ASCII.
        auto* cb = new QCheckBox(QString::fromUtf8(b.caption), this);
        cb->setObjectName(QString::fromLatin1(b.name));
        m_boxes[b.item] = cb;
        // Index i gives row i/3 and column i%3: the fourth entry, Malik, lands at row 1, column 0.
        grid->addWidget(cb, i / 3, i % 3);
        ++i;
    }

    m_kopyala = new QPushButton(QStringLiteral("Kopyala"), this);
    m_kopyala->setObjectName(QStringLiteral("Kopyala"));
    connect(m_kopyala, &QPushButton::clicked, this, &TFrmKopyala::onKopyalaClicked);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("Kapat"));
    // Inside an MDI sub-window the wrapper is closed, so no empty frame is left; otherwise the
    // form closes itself and is deleted on close.
    connect(kapat, &QPushButton::clicked, this, [this] {
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_kopyala);
    buttons->addWidget(kapat);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Enter in an edit or a check box goes on to the next control.
    for (QWidget* w : std::initializer_list<QWidget*>{m_srcAda, m_srcParsel, m_desAda, m_desParsel})
        w->installEventFilter(this);
    // The push buttons get no filter, so Enter on them keeps its usual effect.
    for (auto& [item, cb] : m_boxes)
        cb->installEventFilter(this);
}

bool TFrmKopyala::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows Return and Enter, so the focused control never sees them; focus then
    // follows the tab order.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmKopyala::onKopyalaClicked()
{
    // Without a connected project nothing is copied and an error is shown.
    db::TFrmDm* dm = m_ctx.dm;
    if (!dm || !dm->isConnected()) {
        m_ctx.messenger.error(QStringLiteral("Açık proje yok."));
        return;
    }
    // Edits pending on the minutes screen are saved first, so the copy never overwrites them.
    if (dm->hasPendingEdits() && !dm->saveAll())
        return;
    // Texts go to copyInfo as typed, with no trimming or checks here; a form with no box checked
    // gives an empty item set.
    CopyOptions o;
    o.sourceBlock = m_srcAda->text();
    o.sourceParcel = m_srcParsel->text();
    o.targetBlock = m_desAda->text();
    o.targetParcel = m_desParsel->text();
    for (const auto& [item, cb] : m_boxes)
        if (cb->isChecked())
            o.items.insert(item);
    // copyInfo runs on the open project's connection and reports through the shared messenger and
    // progress.
    const CopyResult r = copyInfo(dm->Conn(), o, m_ctx.messenger, m_ctx.progress);
    // When nothing was copied, the datasets are left as they were.
    if (r.copied == 0)
        return;
    // The screens read the copied rows again; each dataset keeps its current row.
    for (db::Dataset* d : dm->datasets())
        if (d->isActive())
            d->refresh();
}

} // namespace orv::merge
