/*
 * A print window with a side bar and a report preview. The four buttons pick the book and side,
 * the radio group picks the page selection, and each change rebuilds the report through
 * showReport. The choices live in m_options, so a new selection reprints the book and side last
 * shown, with the paper box read through bigPaper. After each build, and on every page change in
 * the preview, onPageChanged looks up the row ID behind the shown page and sets the page box
 * "current/N".
 */
#include "register/forms/RegisterPrintWindow.h"

#include "common/IniFile.h"
#include "db/DataModule.h"
#include "db/DbError.h"
#include "gui/ReportPreview.h"
#include "reports/Layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::reg::forms {

RegisterPrintWindow::RegisterPrintWindow(AppContext& ctx, bool ruled, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Kütük Baskı Sürekli Form"));
    setAttribute(Qt::WA_DeleteOnClose);
    // ruled is fixed at construction; book, side, selection and paper are set again by each
    // showReport.
    m_options.ruled = ruled;

    m_sideBar = new QVBoxLayout;
    for (RegisterKind book : {RegisterKind::Large, RegisterKind::Small}) {
        auto* group = new QGroupBox(book == RegisterKind::Large ? QStringLiteral("Tapu Kütüğü (Büyük)")
                                                                : QStringLiteral("Tapu Kütüğü (Küçük)"),
                                    this);
        auto* l = new QVBoxLayout(group);
        for (RegisterSide side : {RegisterSide::Left, RegisterSide::Right}) {
            auto* b = new QPushButton(layouts::registerSideCaption(side), group);
            // Names such as "BtnBSol" for the large book's left side or "BtnKSag" for the small
            // book's right side.
            b->setObjectName(QStringLiteral("Btn%1%2")
                                 .arg(book == RegisterKind::Large ? QStringLiteral("B") : QStringLiteral("K"),
                                      side == RegisterSide::Left ? QStringLiteral("Sol") : QStringLiteral("Sag")));
            connect(b, &QPushButton::clicked, this, [this, book, side] { showReport(book, side); });
            l->addWidget(b);
        }
        m_sideBar->addWidget(group);
    }
    auto* selection = new QGroupBox(QStringLiteral("Sayfa Seçimi"), this);
    auto* sl = new QVBoxLayout(selection);
    m_selections = new QButtonGroup(this);
    for (PageSelection s : {PageSelection::Declarations, PageSelection::FirstPages, PageSelection::BlankPages,
                            PageSelection::All, PageSelection::TitlesOnly, PageSelection::AllButFirstAndLast}) {
        auto* r = new QRadioButton(pageSelectionCaption(s), selection);
        r->setObjectName(QStringLiteral("Secim_") + pageSelectionWord(s));
        r->setChecked(s == PageSelection::All);
        // Each button's id is its PageSelection value, which idClicked hands back to setSelection.
        m_selections->addButton(r, int(s));
        sl->addWidget(r);
    }
    connect(m_selections, &QButtonGroup::idClicked, this,
            [this](int id) { setSelection(static_cast<PageSelection>(id)); });
    m_sideBar->addWidget(selection);

    auto* pages = new QGroupBox(QStringLiteral("Sayfa"), this);
    auto* pl = new QVBoxLayout(pages);
    m_pageBox = new QLabel(pages);
    m_pageBox->setObjectName(QStringLiteral("SayfaNo"));
    m_rowLabel = new QLabel(pages);
    m_rowLabel->setObjectName(QStringLiteral("SayfaID"));
    pl->addWidget(m_pageBox);
    pl->addWidget(m_rowLabel);
    m_sideBar->addWidget(pages);
    m_sideBar->addStretch();
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("BtnKapat"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    m_sideBar->addWidget(close);

    m_preview = new gui::ReportPreview(this);
    m_preview->setMessenger(&ctx.messenger);
    connect(m_preview, &gui::ReportPreview::pageChanged, this, &RegisterPrintWindow::onPageChanged);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(m_sideBar);
    layout->addWidget(m_preview, 1);
}

RegisterPrintWindow::~RegisterPrintWindow() = default;

// The ruled window creates no paper box, so m_bigPaper stays null there and this reads false.
bool RegisterPrintWindow::bigPaper() const { return m_bigPaper && m_bigPaper->isChecked(); }

void RegisterPrintWindow::setSelection(PageSelection selection)
{
    // Checks the matching radio, so a call from code moves the group just as a click does.
    if (auto* b = m_selections->button(int(selection)))
        b->setChecked(true);
    m_options.selection = selection;
    showReport(m_options.book, m_options.side);
}

void RegisterPrintWindow::showReport(RegisterKind book, RegisterSide side)
{
    m_options.book = book;
    m_options.side = side;
    m_options.bigPaper = bigPaper();
    db::Connection& conn = m_ctx.dm->Conn();
    try {
        // Both books take the same selection; a failing statement shows both texts.
        countSelectedPages(conn, RegisterKind::Large, m_options.selection);
        countSelectedPages(conn, RegisterKind::Small, m_options.selection);
    } catch (const db::DbError&) {
        m_ctx.messenger.error(pageSelectionSql(RegisterKind::Large, m_options.selection));
        m_ctx.messenger.error(pageSelectionSql(RegisterKind::Small, m_options.selection));
        return;
    }
    try {
        // The settings file is read at every print, so a saved margin takes effect at once.
        const RegisterPrintSettings settings = readRegisterPrintSettings(IniFile(settingsFilePath()));
        m_report = layouts::buildRegisterReport(conn, m_options, settings);
        // m_rows counts the shown book's pages only and is the N of the page box.
        m_rows = countSelectedPages(conn, book, m_options.selection);
        m_preview->generate(*m_report);
    } catch (const db::DbError& e) {
        m_ctx.messenger.error(e.message());
    }
    // Runs even after a failed build, so the page box and row label follow whatever the preview
    // now shows.
    onPageChanged(m_preview->currentPage());
}

void RegisterPrintWindow::onPageChanged(int page)
{
    m_rowId = 0;
    if (page > 0 && m_ctx.dm) {
        try {
            // Preview page p (counting from 1) is row p-1 of the same selection query; for
            // example, page 3 reads the row at offset 2. Page 0, no data module, or a failing
            // query leaves 0 and an empty label.
            m_rowId = m_ctx.dm->Conn()
                          .scalar(QStringLiteral("SELECT ID FROM (%1) LIMIT 1 OFFSET ?")
                                      .arg(pageSelectionSql(m_options.book, m_options.selection,
                                                            QStringLiteral("R.ID"))),
                                  {page - 1})
                          .toLongLong();
        } catch (const db::DbError&) {
            m_rowId = 0;
        }
    }
    m_pageBox->setText(QStringLiteral("%1/%2").arg(page).arg(m_rows));
    m_rowLabel->setText(m_rowId > 0 ? QString::number(m_rowId) : QString());
}

} // namespace orv::reg::forms
