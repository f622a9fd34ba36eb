/*
 * Lets the user pick two projects and the merged file, then passes them to runMerge. Both trees
 * share one model showing .tkdb files, and each tree is paired with a path edit that is kept in
 * step with it both ways. Choosing in the first picker proposes the output until the user types or
 * chooses an output, which sets m_ciktiByUser.
 */
#include "merge/forms/UnitBirlestir.h"

#include "merge/ProjectMerge.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace orv::merge {

TFrmBirlestir::TFrmBirlestir(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmBirlestir"));
    setWindowTitle(QStringLiteral("Proje Birleştir"));
    setAttribute(Qt::WA_DeleteOnClose);
    // One model feeds both trees; with filter disables off, files not matching *.tkdb are hidden
    // rather than greyed.
    m_model = new QFileSystemModel(this);
    m_model->setNameFilters({QStringLiteral("*.tkdb")});
    m_model->setNameFilterDisables(false);
    m_model->setRootPath(QDir::rootPath());

    auto* pickers = new QHBoxLayout;
    pickers->addWidget(picker(QStringLiteral("Birleştirilecek Birinci Proje Veritabanı"), m_kaynak, m_kaynakYol));
    pickers->addWidget(picker(QStringLiteral("Birleştirilecek İkinci Proje Veritabanı"), m_hedef, m_hedefYol));
    m_kaynak->setObjectName(QStringLiteral("Kaynak"));
    m_hedef->setObjectName(QStringLiteral("Hedef"));

    auto* out = new QHBoxLayout;
    out->addWidget(new QLabel(QStringLiteral("Birleştirilmiş Dosya"), this));
    m_cikti = new QLineEdit(this);
    m_cikti->setObjectName(QStringLiteral("Cikti"));
    // textEdited fires only for typing, not for setText, so the proposals written by chosen and
    // the edit handler never set this flag.
    connect(m_cikti, &QLineEdit::textEdited, this, [this] { m_ciktiByUser = true; });
    out->addWidget(m_cikti, 1);
    auto* sec = new QToolButton(this);
    sec->setText(QStringLiteral("..."));
    connect(sec, &QToolButton::clicked, this, &TFrmBirlestir::onCiktiSecClicked);
    out->addWidget(sec);
    m_birlestir = new QPushButton(QStringLiteral("Birleştir"), this);
    m_birlestir->setObjectName(QStringLiteral("Birlestir"));
    connect(m_birlestir, &QPushButton::clicked, this, &TFrmBirlestir::onBirlestirClicked);
    out->addWidget(m_birlestir);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pickers, 1);
    layout->addLayout(out);
    resize(900, 520);
}

QWidget* TFrmBirlestir::picker(const QString& title, QTreeView*& view, QLineEdit*& path)
{
    auto* box = new QGroupBox(title, this);
    view = new QTreeView(box);
    view->setModel(m_model);
    view->setRootIndex(m_model->index(QDir::rootPath()));
    view->setCurrentIndex(m_model->index(QDir::currentPath()));
    view->scrollTo(view->currentIndex());
    for (int c = 1; c < m_model->columnCount(); ++c)
        view->hideColumn(c);
    view->header()->hide();
    path = new QLineEdit(box);
    // Copied to locals because the lambdas outlive this call and must not capture the reference
    // parameters.
    QTreeView* v = view;
    QLineEdit* p = path;
    // Fires for folders too; chosen ignores those.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, v, p] { chosen(v, p); });
    connect(path, &QLineEdit::editingFinished, this, [this, v, p] {
        // A typed path moves the tree's selection, which runs chosen for a file; the output is
        // also proposed here, only from the first picker and never from an empty path.
        v->setCurrentIndex(m_model->index(p->text()));
        if (v == m_kaynak && !m_ciktiByUser && !p->text().isEmpty())
            m_cikti->setText(QDir::toNativeSeparators(proposedOutput(p->text())));
    });
    auto* l = new QVBoxLayout(box);
    l->addWidget(view, 1);
    l->addWidget(path);
    return box;
}

void TFrmBirlestir::chosen(QTreeView* view, QLineEdit* path)
{
    const QModelIndex i = view->currentIndex();
    // An invalid index or a folder leaves the path edit unchanged.
    if (!i.isValid() || m_model->isDir(i))
        return;
    path->setText(QDir::toNativeSeparators(m_model->filePath(i)));
    // For example, picking /data/a.tkdb in the first tree proposes /data/birles.tkdb, shown with
    // native separators.
    if (view == m_kaynak && !m_ciktiByUser)
        m_cikti->setText(QDir::toNativeSeparators(proposedOutput(m_model->filePath(i))));
}

void TFrmBirlestir::onCiktiSecClicked()
{
    const QString start = m_cikti->text().isEmpty() ? QDir::currentPath() : m_cikti->text();
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Birleştirilmiş Dosya"), start,
                                                   QStringLiteral("Proje (*.tkdb)"));
    if (f.isEmpty())
        return;
    // The extension is added only when missing, ignoring case: out becomes out.tkdb, OUT.TKDB
    // stays; the flag then stops later picks from overwriting it.
    m_cikti->setText(QDir::toNativeSeparators(f.endsWith(QStringLiteral(".tkdb"), Qt::CaseInsensitive) ? f : f + QStringLiteral(".tkdb")));
    m_ciktiByUser = true;
}

void TFrmBirlestir::onBirlestirClicked()
{
    MergeOptions options;
    // The edits show native separators, so the paths are converted back and trimmed before use.
    options.first = QDir::fromNativeSeparators(m_kaynakYol->text().trimmed());
    options.second = QDir::fromNativeSeparators(m_hedefYol->text().trimmed());
    options.output = QDir::fromNativeSeparators(m_cikti->text().trimmed());
    // The button stays disabled while runMerge works, blocking a second start; the result is not
    // read here because runMerge shows its own messages.
    m_birlestir->setEnabled(false);
    runMerge(options, m_ctx.messenger, m_ctx.progress);
    m_birlestir->setEnabled(true);
}

} // namespace orv::merge
