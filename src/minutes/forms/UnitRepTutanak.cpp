#include "minutes/forms/UnitRepTutanak.h"

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/UnitDM.h"
#include "gui/MdiChild.h"
#include "gui/ReportPreview.h"
#include "gui/ScreenRegistry.h"
#include "minutes/DbMinutesData.h"
#include "minutes/MinutesStore.h"
#include "minutes/MinutesTemplates.h"
#include "reports/Layout.h"
#include "reports/ReportRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orv::minutes {

TFrmTutanakRep::TFrmTutanakRep(AppContext& ctx, const QVariant& parcelId, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_parcelId(parcelId)
{
    setObjectName(QStringLiteral("TFrmTutanakRep"));
    setWindowTitle(QStringLiteral("Tutanak Raporu"));
    auto* root = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    root->addWidget(m_tabs);

    // Tab "Edinme Sebebi".
    auto* textTab = new QWidget;
    auto* textLayout = new QVBoxLayout(textTab);
    m_parcelLabel = new QLabel(textTab);
    textLayout->addWidget(m_parcelLabel);
    m_editor = new QPlainTextEdit(textTab);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    m_editor->setFont(arial);
    textLayout->addWidget(m_editor, 1);
    auto* boxes = new QHBoxLayout;
    m_commission = new QCheckBox(QStringLiteral("Komisyon Tutanağı"), textTab);
    m_officials = new QCheckBox(QStringLiteral("Görevli Adlarını Edinme Sebebine Ekle"), textTab);
    m_tcKimlik = new QCheckBox(QStringLiteral("TC Kimlik No' sunu tutanağa ekle"), textTab);
    m_senet = new QCheckBox(QStringLiteral("Senetsiz/Bulunamadı Ekle"), textTab);
    for (QCheckBox* b : {m_commission, m_officials, m_tcKimlik, m_senet})
        boxes->addWidget(b);
    textLayout->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    auto* pick = new QPushButton(QStringLiteral("Yeni Döküman Seç"), textTab);
    auto* clear = new QPushButton(QStringLiteral("Edinme Sebebi Temizle"), textTab);
    auto* save = new QPushButton(QStringLiteral("Edinme Sebebi Kaydet (F9)"), textTab);
    save->setToolTip(QStringLiteral("Tutanağı kaydetmek için tıklayınız.\nKaydetmediğinizde tutanaktaki EDİNİM SEBEBİ gelmeyecektir.!!!"));
    for (QPushButton* b : {pick, clear, save})
        buttons->addWidget(b);
    textLayout->addLayout(buttons);
    m_tabs->addTab(textTab, QStringLiteral("Edinme Sebebi"));
    connect(pick, &QPushButton::clicked, this, &TFrmTutanakRep::pickTemplate);
    connect(clear, &QPushButton::clicked, this, [this] {
        if (clearText())
            close();
    });
    connect(save, &QPushButton::clicked, this, [this] { saveText(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] {
        if (saveText())
            close();
    });

    // Tab "Tutanak Görünümü".
    auto* viewTab = new QWidget;
    auto* viewLayout = new QVBoxLayout(viewTab);
    auto* viewButtons = new QHBoxLayout;
    const QList<QPair<QString, QString>> layouts = {
        {QStringLiteral("Ön Yüz"), QStringLiteral("TUTANAK_ON")},
        {QStringLiteral("Arka Yüz"), QStringLiteral("TUTANAK_ARKA")},
        {QStringLiteral("Dublex Baskı"), QStringLiteral("TUTANAK_DUBLEX")},
        {QStringLiteral("Komisyon Ön"), QStringLiteral("KOMISYON_ON")},
        {QStringLiteral("Komisyon Arka"), QStringLiteral("KOMISYON_ARKA")},
        {QStringLiteral("Komisyon Dublex"), QStringLiteral("KOMISYON_DUBLEX")}};
    for (const auto& [caption, layout] : layouts) {
        auto* b = new QPushButton(caption, viewTab);
        const QString name = layout;
        connect(b, &QPushButton::clicked, this, [this, name] { showLayout(name); });
        viewButtons->addWidget(b);
    }
    auto* closeButton = new QPushButton(QStringLiteral("Kapat"), viewTab);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    viewButtons->addWidget(closeButton);
    viewButtons->addWidget(new QLabel(QStringLiteral("Edinme Sebebi Yazı Büyüklüğü"), viewTab));
    m_fontSize = new QComboBox(viewTab);
    for (int size = 7; size <= 14; ++size)
        m_fontSize->addItem(QString::number(size));
    m_fontSize->setCurrentText(QStringLiteral("9"));
    viewButtons->addWidget(m_fontSize);
    viewLayout->addLayout(viewButtons);
    m_preview = new gui::ReportPreview(viewTab);
    m_preview->setMessenger(&m_ctx.messenger);
    viewLayout->addWidget(m_preview, 1);
    m_tabs->addTab(viewTab, QStringLiteral("Tutanak Görünümü"));
    // Showing the preview shows the back and then the front side, so the front is on screen.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && showLayout(QStringLiteral("TUTANAK_ARKA")))
            showLayout(QStringLiteral("TUTANAK_ON"));
    });

    openParcel();
}

void TFrmTutanakRep::openParcel()
{
    db::Connection& c = m_ctx.dm->Conn();
    const QVariant ada = c.scalar(QStringLiteral("SELECT ADA FROM PARSEL WHERE ID = ?"), {m_parcelId});
    const QVariant parsel = c.scalar(QStringLiteral("SELECT PARSEL FROM PARSEL WHERE ID = ?"), {m_parcelId});
    m_parcelLabel->setText(QStringLiteral("Tutanak Bilgileri — Ada: %1  Parsel: %2").arg(ada.toString(), parsel.toString()));
    if (const std::optional<QString> stored = storedMinutesText(c, m_parcelId)) {
        m_editor->setPlainText(*stored);
        return;
    }
    // No saved text: start it from the template of the parcel's kind.
    QTextDocument doc;
    const DbMinutesData source(c, m_parcelId);
    ExpandOptions options;
    options.withIdentityNumber = m_tcKimlik->isChecked();
    const TemplateResult r = startText(doc, templateFolderForProject(c.path()), source, options);
    if (!r.ok)
        m_ctx.messenger.warning(r.error);
    m_editor->setPlainText(doc.toPlainText());
}

void TFrmTutanakRep::pickTemplate()
{
    const QString folder = otherTemplatesFolder(templateFolderForProject(m_ctx.dm->Conn().path()));
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Tutanak Örneği Aç"), folder,
                                                      QStringLiteral("Tutanak Örneği (*.rtf)"));
    if (file.isEmpty())
        return;
    QTextDocument doc;
    const DbMinutesData source(m_ctx.dm->Conn(), m_parcelId);
    ExpandOptions options;
    options.withIdentityNumber = m_tcKimlik->isChecked();
    const TemplateResult r = minutes::pickTemplate(doc, file, source, options);
    if (!r.ok) {
        m_ctx.messenger.error(r.error);
        return;
    }
    m_editor->setPlainText(doc.toPlainText());
}

bool TFrmTutanakRep::saveText()
{
    db::Connection& c = m_ctx.dm->Conn();
    StoreResult r;
    try {
        if (m_commission->isChecked()) {
            r = saveCommissionText(c, m_parcelId, m_editor->toPlainText(), QString(),
                                   fontWrapper(m_editor->font(), 663));
        } else {
            SaveOptions options;
            options.wrap = fontWrapper(m_editor->font(), 663);
            r = saveMinutesText(c, m_parcelId, m_editor->toPlainText(), options);
        }
    } catch (const std::exception& e) {
        m_ctx.messenger.error(QString::fromUtf8(e.what()));
        return false;
    }
    if (!r.ok)
        m_ctx.messenger.error(r.message);
    return r.ok;
}

bool TFrmTutanakRep::clearText()
{
    const StoreResult r = clearMinutesText(m_ctx.dm->Conn(), m_parcelId);
    if (!r.ok)
        m_ctx.messenger.error(r.message);
    return r.ok;
}

bool TFrmTutanakRep::showLayout(const QString& layoutName)
{
    const reports::ReportRegistry::Entry* entry = reports::ReportRegistry::instance().find(layoutName);
    if (!entry)
        return false;
    QMap<QString, QString> options{{QStringLiteral("PARCEL"), m_parcelId.toString()},
                                   {QStringLiteral("SENET"), m_senet->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
                                   {QStringLiteral("TCKIMLIK"), m_tcKimlik->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
                                   {QStringLiteral("FONT"), m_fontSize->currentText()}};
    try {
        reports::ReportEnv env{m_ctx.dm->Conn(), &m_ctx, options};
        std::unique_ptr<reports::Report> report = entry->build(env);
        return m_preview->generate(*report);
    } catch (const std::exception& e) {
        m_ctx.messenger.error(QString::fromUtf8(e.what()));
        return false;
    }
}

namespace {

void openMinutesReport(gui::ScreenEnv& env)
{
    db::Dataset* parsel = env.ctx.dm && env.ctx.dm->isConnected() ? env.ctx.dm->dataset(QStringLiteral("Parsel")) : nullptr;
    if (!parsel || !parsel->isActive() || parsel->isEmpty()) {
        env.ctx.messenger.error(TFrmTutanakRep::noParcelMessage());
        return;
    }
    gui::showMdiChild(env, new TFrmTutanakRep(env.ctx, parsel->value(QStringLiteral("ID"))));
}

const gui::ScreenRegistrar regGor(QStringLiteral("TutanakGor"), openMinutesReport);
const gui::ScreenRegistrar regRp(QStringLiteral("RpTutanak"), openMinutesReport);

} // namespace
} // namespace orv::minutes
